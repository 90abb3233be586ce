// The page's content policy names its own inline scripts and styles by their
// hashes: only what the build put there runs. Used by build-page.js to write
// the hashes, and by the page's test to give a copy of the page that it
// broke on purpose hashes of its own, so that the break is what is tested.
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
  return html.split('/*SCRIPT_HASHES*/').join(scripts.join(' '))
    .split('/*STYLE_HASHES*/').join(styles.join(' '));
}

// A sealed page after a change to its scripts or styles, with each hash of
// the original in its policy replaced by the hash of the changed page's
// script or style in the same place.
function resealPage(original, changed) {
  const before = hashesOf(original);
  const after = hashesOf(changed);
  let html = changed;
  for (const kind of ['scripts', 'styles']) {
    before[kind].forEach((old, i) => { html = html.split(old).join(after[kind][i]); });
  }
  return html;
}

module.exports = { sealPage, resealPage };
