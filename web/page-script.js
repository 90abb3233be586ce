// The page's script: its files, in this order, put together inside one
// function of their own, in which they share one scope and nothing is
// global; the content policy then names one hash. build-page.js puts it into
// the page; the unit tests load the same script's pure parts into node.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const files = ['charset.js', 'transcript.js', 'spoken.js', 'answer.js', 'run.js', 'page.js'];

const bodies = (names) =>
  names.map((file) => fs.readFileSync(path.join(__dirname, file), 'utf8').replace(/^'use strict';\n/m, ''));

function pageScript() {
  return `'use strict';\n(() => {\n${bodies(files).join('\n')}})();\n`;
}

// The script's declarations without the files that act on the page (run.js
// and page.js): each name asked for, from a scope of their own, as the page
// has them.
function pageParts(...names) {
  const code = `(() => {\n'use strict';\n${bodies(files.slice(0, -2)).join('\n')}\nreturn { ${names.join(', ')} };\n})()`;
  return vm.runInThisContext(code, { filename: 'page-script' });
}

module.exports = { files, pageScript, pageParts };
