// Puts the page together as one file that works straight from disk: the
// terminal (xterm.js and its fit add-on), the WebAssembly module (which
// carries its own binary inline) and the page's own script and styles.
// Usage: node build-page.js WEB_DIR MODULE_JS NODE_MODULES OUTPUT_HTML
'use strict';
const fs = require('fs');
const path = require('path');

const [webDir, moduleJs, nodeModules, output] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');
// Nothing inlined may end the <script> element that holds it.
const script = (text) => text.replace(/<\/script/gi, '<\\/script');
// Source map comments would point at files that are not there.
const noMap = (text) => text.replace(/\/\/# sourceMappingURL=\S+/g, '');

const parts = {
  '/*XTERM_CSS*/': read(path.join(nodeModules, '@xterm/xterm/css/xterm.css')),
  '/*PAGE_CSS*/': read(path.join(webDir, 'page.css')),
  '/*XTERM_JS*/': script(noMap(read(path.join(nodeModules, '@xterm/xterm/lib/xterm.js')))),
  '/*FIT_JS*/': script(noMap(read(path.join(nodeModules, '@xterm/addon-fit/lib/addon-fit.js')))),
  '/*MODULE_JS*/': script(read(moduleJs)),
  '/*PAGE_JS*/': script(read(path.join(webDir, 'page.js'))),
};
let html = read(path.join(webDir, 'page.html'));
for (const [marker, text] of Object.entries(parts)) {
  html = html.split(marker).join(text);  // split/join: no $ patterns as in replace()
}
fs.writeFileSync(output, html);
console.log(`${output}: ${fs.statSync(output).size} bytes`);
