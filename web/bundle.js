// The page's script: page/page.js and every module it imports, bundled by
// esbuild (pinned in package-lock.json) into one script that runs inside a
// function of its own, so nothing is global and the content policy names one
// hash. The modules are named relative to page/, so the bytes do not depend
// on where the checkout is. build-page.js puts the script into the page; the
// tests bundle it again with a plugin of their own (a break on purpose).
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

// The small script that stands before the screen (page/early.js), bundled
// the same way.
const bundleEarly = () => bundlePage([], 'early.js');

// Text as it can stand inside a <script> element: nothing in it ends the
// element.
const inlined = (text) => text.replace(/<\/script/gi, '<\\/script');

module.exports = { bundleEarly, bundlePage, inlined, pageDir };
