// Puts the page together as one file that works straight from disk: the
// module's binary (as base64, for the page to compile itself), its JavaScript,
// and the page's own script and styles, with a content policy that lets
// those and nothing else run. The program's first screen (its banner and
// first question) is written into the page as text, as the node command
// prints it, so that it shows as soon as the page does: the page's script
// takes the program's own output as the same text (page/transcript.js).
// Beside the page it writes a depfile (OUTPUT_HTML.d) naming the modules the
// script was bundled from, so the build follows the imports.
// Usage: node build-page.js WEB_DIR MODULE_JS MODULE_WASM NODE_COMMAND OUTPUT_HTML
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { sealPage } = require('./content-policy');
const { bundlePage, entries, inlined } = require('./bundle');

const [webDir, moduleJs, moduleWasm, nodeCommand, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');

// Everything the program writes before it first reads: up to its first
// prompt, with no input at all.
const written = new TextDecoder('macintosh').decode(
  execFileSync(process.execPath, [nodeCommand], { input: '' }),
);
const prompt = written.indexOf('-> ');
if (prompt < 0) throw new Error(`the program asks nothing: ${JSON.stringify(written)}`);
const html = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

async function main() {
  const parts = {
    '/*FIRST_SCREEN*/': html(written.slice(0, prompt + 3)),
    '/*PAGE_CSS*/': read(path.join(webDir, 'page.css')),
    '/*MODULE_WASM*/': fs.readFileSync(moduleWasm).toString('base64'),
    '/*MODULE_JS*/': inlined(read(moduleJs)),
  };
  const inputs = new Set();
  for (const { marker, entry } of entries) {
    const bundled = await bundlePage([], entry);
    parts[marker] = inlined(bundled.script);
    for (const input of bundled.inputs) inputs.add(input);
  }
  let page = read(path.join(webDir, 'page.html'));
  for (const [marker, text] of Object.entries(parts)) {
    page = page.split(marker).join(text); // split/join: no $ patterns as in replace()
  }
  page = sealPage(page);
  fs.writeFileSync(output, page);
  const escapeMake = (file) => file.replace(/([ #$])/g, '\\$1');
  fs.writeFileSync(`${output}.d`, `${escapeMake(output)}: ${[...inputs].map(escapeMake).join(' ')}\n`);
  console.log(`${output}: ${fs.statSync(output).size} bytes`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
