// A picture of the page's modules, drawn from their imports: which module uses
// which, for each of the page's scripts, as a Mermaid graph (GitHub and most
// Markdown viewers draw it).
// doc/page.md holds it between its markers; with --check DOC, says whether
// the picture there is this one. Usage: node module-picture.js [--check DOC]
'use strict';
const fs = require('fs');
const path = require('path');
const { bundlePage, entries } = require('./bundle');

// Every module of every script of the page, with its imports.
async function allModules() {
  const inputs = {};
  for (const { entry } of entries) Object.assign(inputs, (await bundlePage([], entry)).metafile.inputs);
  return { inputs };
}

async function picture() {
  const metafile = await allModules();
  const lines = ['```mermaid', 'graph TD'];
  // A node's id has no hyphen, which Mermaid would read as an edge.
  const node = (file) => `${path.basename(file, '.js').replace(/-/g, '_')}["${path.basename(file)}"]`;
  // The pure modules, in core/, drawn as a group of their own.
  const pure = Object.keys(metafile.inputs)
    .filter((file) => file.startsWith('core/'))
    .sort();
  lines.push('  subgraph core["core/: plain state and functions, no DOM"]');
  for (const file of pure) lines.push(`    ${node(file)}`);
  lines.push('  end');
  for (const [file, { imports }] of Object.entries(metafile.inputs).sort()) {
    for (const imported of imports.map((each) => each.path).sort()) {
      lines.push(`  ${node(file)} --> ${node(imported)}`);
    }
  }
  lines.push('```');
  return `${lines.join('\n')}\n`;
}

const begin = '<!-- modules: drawn by web/module-picture.js -->\n';
const end = '<!-- end of modules -->';

picture().then((drawn) => {
  const at = process.argv.indexOf('--check');
  if (at < 0) {
    process.stdout.write(drawn);
    return;
  }
  const doc = process.argv[at + 1];
  const text = fs.readFileSync(doc, 'utf8');
  const start = text.indexOf(begin);
  const stop = text.indexOf(end, start);
  if (start < 0 || stop < 0) throw new Error(`${doc} has no picture of the modules between its markers`);
  if (text.slice(start + begin.length, stop) !== drawn) {
    console.error(`${doc}: the picture of the modules is not their imports as they are now. Draw it again:`);
    console.error(`node web/module-picture.js, between the markers\n${drawn}`);
    process.exit(1);
  }
  console.log(`${doc}: the picture of the modules is current`);
});
