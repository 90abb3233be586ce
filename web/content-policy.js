// The page's content policy names its own inline scripts and styles by their
// hashes: only what the build put there runs. Used by build-page.js to write
// the hashes, and by the tests and benchmarks to give a copy of the page that
// they changed (a break on purpose, a script of their own) hashes of its own.
'use strict';
const crypto = require('crypto');

const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// The hashes of the page's scripts and styles, in the page's order. (The
// module's bytes are in a <script> of a type of data, not script: the policy
// leaves them be, and so does this.)
function hashesOf(html) {
  return {
    scripts: [...html.matchAll(/<script>([^]*?)<\/script>/g)].map((match) => hash(match[1])),
    styles: [...html.matchAll(/<style>([^]*?)<\/style>/g)].map((match) => hash(match[1])),
  };
}

// The page with its policy's placeholders filled in.
function sealPage(html) {
  const { scripts, styles } = hashesOf(html);
  return html
    .split('/*SCRIPT_HASHES*/')
    .join(scripts.join(' '))
    .split('/*STYLE_HASHES*/')
    .join(styles.join(' '));
}

// A sealed page after a change to its scripts or styles (one added, one
// changed), with its policy naming them as they now are.
function resealPage(html) {
  const { scripts, styles } = hashesOf(html);
  return html
    .replace(/script-src (?:'sha256-[^']+' )+/, () => `script-src ${scripts.join(' ')} `)
    .replace(/style-src (?:'sha256-[^']+' ?)+;/, () => `style-src ${styles.join(' ')};`);
}

module.exports = { sealPage, resealPage };
