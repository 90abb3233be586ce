// Puts the page together as one file that works straight from disk: the
// module's binary (as base64, for the page to compile itself), its JavaScript,
// and the page's own script and styles, with a content policy that lets
// those and nothing else run.
// Usage: node build-page.js WEB_DIR MODULE_JS MODULE_WASM OUTPUT_HTML
'use strict';
const fs = require('fs');
const path = require('path');
const { sealPage } = require('./content-policy');

const [webDir, moduleJs, moduleWasm, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');
// Nothing inlined may end the <script> element that holds it.
const script = (text) => text.replace(/<\/script/gi, '<\\/script');

const parts = {
  '/*PAGE_CSS*/': read(path.join(webDir, 'page.css')),
  '/*MODULE_WASM*/': fs.readFileSync(moduleWasm).toString('base64'),
  '/*MODULE_JS*/': script(read(moduleJs)),
  '/*PAGE_JS*/': script(read(path.join(webDir, 'page.js'))),
};
let html = read(path.join(webDir, 'page.html'));
for (const [marker, text] of Object.entries(parts)) {
  html = html.split(marker).join(text);  // split/join: no $ patterns as in replace()
}
html = sealPage(html);
fs.writeFileSync(output, html);
console.log(`${output}: ${fs.statSync(output).size} bytes`);
