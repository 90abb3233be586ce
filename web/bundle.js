// The page's scripts: each entry module of page/ and every module it imports,
// bundled by esbuild (pinned in package-lock.json) into one script that runs
// inside a function of its own, so nothing is global and the content policy
// names one hash for each. The modules are named relative to page/, so the
// bytes do not depend on where the checkout is. build-page.js puts the
// scripts into the page; the tests bundle them again with a plugin of their
// own (a break on purpose).
'use strict';
const path = require('path');
const esbuild = require('esbuild');

const pageDir = path.join(__dirname, 'page');

// Resolves to { script, inputs, metafile }: the script's text, the absolute
// paths of the files it was made from, and esbuild's account of them (each
// module's imports).
async function bundlePage(plugins = [], entry = 'page.js') {
  const result = await esbuild.build({
    absWorkingDir: pageDir,
    entryPoints: [entry],
    bundle: true,
    format: 'iife',
    // Modules are strict; the one script they become must be too.
    banner: { js: "'use strict';" },
    target: 'es2022',
    charset: 'utf8',
    legalComments: 'none',
    metafile: true,
    write: false,
    logLevel: 'silent',
    plugins,
  });
  const inputs = Object.keys(result.metafile.inputs).map((file) => path.resolve(pageDir, file));
  return { script: result.outputFiles[0].text, inputs, metafile: result.metafile };
}

// The page's scripts, each bundled from its entry module with what it
// imports, and the marker in page.html that each stands at: the small script
// before the screen, the one right after it, and the page's own.
const entries = [
  { marker: '/*EARLY_JS*/', entry: 'early.js' },
  { marker: '/*KEPT_JS*/', entry: 'kept-screen.js' },
  { marker: '/*PAGE_JS*/', entry: 'page.js' },
];

// Text as it can stand inside a <script> element: nothing in it ends the
// element.
const inlined = (text) => text.replace(/<\/script/gi, '<\\/script');

module.exports = { bundlePage, entries, inlined, pageDir };
