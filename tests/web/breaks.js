// Breaks on purpose, for the tests that show they fail when the page (or
// another file of the site) is broken. A break is a list of changes, each of
// one of these forms:
// - { module: 'run.js', replace: 'name', by: 'function name(...) { ... }' }:
//   a declaration at the top level of one of the page's modules (web/page/),
//   a function, a class or a const, replaced whole by another of the same
//   name (an export stays an export). The module is parsed to find it, and
//   the page's script is bundled again with the change (a bundler plugin),
//   so only the name ties the break to the code: however the module is
//   written, and whatever its functions call their own variables.
// - { module: 'page.js', add: 'code' }: code at the end of a module. In the
//   entry module, page.js, it runs after all of the page's start-up.
// A change to a module goes into every script of the page that bundles it
// (the small scripts around the screen share some with the page's own).
// - { replace: 'name', by: '...' } with no module: the same, in a plain
//   script given as text (the app's worker).
// - [from, to]: text to replace in the page's markup and styles, never in its
//   script, or in another file of the site. `from` is matched as code is
//   read: any run of blanks and line breaks stands for any other (none
//   included, beside punctuation), and a trailing comma before a closing
//   bracket is optional, so that reformatting changes no break.
// Each must match exactly once, so that a break that no longer matches fails
// loudly rather than testing nothing.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const acorn = require('acorn');
const { resealPage } = require('../../web/content-policy');
const { bundlePage, entries, inlined, pageDir } = require('../../web/bundle');

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const word = /[\w$]/;
// Strings and template literals whole, words, and each other character.
const tokens = /'(?:\\.|[^'\\])*'|"(?:\\.|[^"\\])*"|`(?:\\.|[^`\\])*`|[\w$]+|\S/g;

function codePattern(from) {
  let source = '';
  let previous = '';
  for (const token of from.match(tokens) || []) {
    if (previous) {
      // Between two words a blank is needed; beside anything else it may go.
      source += word.test(previous.slice(-1)) && word.test(token[0]) ? '\\s+' : '\\s*';
      // A trailing comma before a closing bracket, as a formatter may add.
      if (/^[)\]}]$/.test(token)) source += ',?\\s*';
    }
    source += escape(token);
    previous = token;
  }
  return new RegExp(source, 'g');
}

function replaceText(text, [from, to], where) {
  const pattern = codePattern(from);
  const found = text.match(pattern) || [];
  assert.strictEqual(found.length, 1, `the break ${JSON.stringify(from)} is not in ${where} once`);
  return text.replace(pattern, () => to);
}

// Whether a top-level statement declares name, and nothing else.
function declares(node, name) {
  if (node.type === 'FunctionDeclaration' || node.type === 'ClassDeclaration') return node.id.name === name;
  return (
    node.type === 'VariableDeclaration' &&
    node.declarations.length === 1 &&
    node.declarations[0].id.type === 'Identifier' &&
    node.declarations[0].id.name === name
  );
}
const parse = (source, sourceType) => acorn.parse(source, { ecmaVersion: 'latest', sourceType });

// The source with its top-level declaration of name replaced by `by`.
function replaceDeclaration(source, { replace: name, by }, sourceType, where) {
  const found = parse(source, sourceType)
    .body.map((node) => (node.type === 'ExportNamedDeclaration' && node.declaration) || node)
    .filter((node) => declares(node, name));
  assert.strictEqual(found.length, 1, `${where} does not declare ${name} once at its top level`);
  const replacement = parse(by, sourceType).body;
  assert.ok(
    replacement.length === 1 && declares(replacement[0], name),
    `the break for ${name} declares another`,
  );
  return `${source.slice(0, found[0].start)}${by}${source.slice(found[0].end)}`;
}

// A page module's source with its changes.
function changedModule(source, changes, where) {
  let changed = source;
  for (const change of changes) {
    changed = change.add
      ? `${changed}\n${change.add}\n`
      : replaceDeclaration(changed, change, 'module', where);
  }
  return changed;
}

// The bundler plugin that loads the page's modules with their changes, and
// notes each module it loaded.
function changesPlugin(byModule, loaded) {
  return {
    name: 'breaks',
    setup(build) {
      build.onLoad({ filter: /\.js$/ }, (args) => {
        const module = path.relative(pageDir, args.path);
        loaded.add(module);
        if (!byModule.has(module)) return undefined;
        const source = fs.readFileSync(args.path, 'utf8');
        return { contents: changedModule(source, byModule.get(module), `web/page/${module}`), loader: 'js' };
      });
    },
  };
}

// What a change is called in a test's report.
function describeChange(change) {
  if (Array.isArray(change)) return change[0].slice(0, 50);
  const where = change.module ? `${change.module}: ` : '';
  return change.add ? `${where}added ${change.add.slice(0, 40)}` : `${where}${change.replace} replaced`;
}

// A plain script or another file of the site, broken: its declarations
// replaced, its text changed.
function breakText(text, changes, where) {
  let broken = text;
  for (const change of changes) {
    assert.ok(!change.module, `${where} is not the page: it has no modules`);
    broken = change.replace
      ? replaceDeclaration(broken, change, 'script', where)
      : replaceText(broken, change, where);
  }
  return broken;
}

// The page's scripts as bundled from web/page/, once a run: the modules do
// not change while a test runs.
let unbroken = null;
const unbrokenScripts = () =>
  (unbroken ??= Promise.all(entries.map(({ entry }) => bundlePage([], entry).then(({ script }) => script))));

// The page split around its scripts (one part more than there are), with
// the scripts as bundled now from web/page/, or fails if the page does not
// hold each once.
async function splitAtScripts(html) {
  const scripts = await unbrokenScripts();
  let parts = [html];
  for (const [i, script] of scripts.entries()) {
    const last = parts.pop().split(inlined(script));
    assert.strictEqual(
      last.length,
      2,
      `the page holds no script bundled from web/page/${entries[i].entry} as it is now, after the one before`,
    );
    parts = [...parts, ...last];
  }
  return { scripts, parts };
}
const joinScripts = (parts, scripts) =>
  parts.slice(1).reduce((html, part, i) => html + inlined(scripts[i]) + part, parts[0]);

// The page with its own script changed by edit (text to text) and its
// policy left as it was: the script no longer has the hash the policy names.
async function withScriptChanged(html, edit) {
  const { scripts, parts } = await splitAtScripts(html);
  const page = entries.findIndex(({ entry }) => entry === 'page.js');
  return joinScripts(
    parts,
    scripts.map((script, i) => (i === page ? edit(script) : script)),
  );
}

// The page broken on purpose, with its policy naming its scripts as they now
// are: they run, and the break is what is tested. A change to a module
// breaks every script that bundles it. Resolves to its text.
async function breakPage(html, changes) {
  const { scripts, parts } = await splitAtScripts(html);
  const byModule = new Map();
  for (const change of changes.filter((each) => each.module)) {
    byModule.set(change.module, [...(byModule.get(change.module) || []), change]);
  }
  let brokenScripts = scripts;
  if (byModule.size) {
    const loaded = new Set();
    brokenScripts = await Promise.all(
      entries.map(async ({ entry }) => (await bundlePage([changesPlugin(byModule, loaded)], entry)).script),
    );
    for (const module of byModule.keys())
      assert.ok(loaded.has(module), `no script of the page bundles a module ${module}`);
  }
  // Markup and styles only: the scripts are left out while they change.
  const marker = '\u0000a script of the page\u0000';
  let rest = parts.join(marker);
  for (const change of changes.filter(Array.isArray))
    rest = replaceText(rest, change, "the page's markup and styles");
  return resealPage(joinScripts(rest.split(marker), brokenScripts));
}

// For each break [name, changes, engines] that applies to engine:
// build(changes) makes the broken thing (or a promise of it), and
// check(broken) must then fail. A break that no longer matches fails the test
// at build, never counting as caught; and only a check that fails counts (an
// AssertionError, which a wait that runs out throws too): an error of the
// harness, a browser gone or a script of the test's that threw, shows nothing
// about what was broken. Says how each went, and returns one line for each
// break not caught.
async function expectBreaksToFail(engine, breaks, build, check) {
  const passed = [];
  for (const [name, changes, engines] of breaks) {
    if (engines && !engines.includes(engine)) continue;
    const broken = await build(changes);
    try {
      await check(broken);
      passed.push(`${engine}: passed with ${name}`);
      console.log(`FAIL  ${engine}: passed with ${name}`);
    } catch (error) {
      if (!(error instanceof assert.AssertionError)) {
        passed.push(`${engine}: broken with ${name}, failed for another reason: ${error.message}`);
        console.log(`FAIL  ${engine}: broken with ${name}, failed for another reason\n${error.stack}`);
        continue;
      }
      console.log(`ok    ${engine}: fails with ${name} (${error.message.split('\n')[0].slice(0, 120)})`);
    }
  }
  return passed;
}

module.exports = {
  breakText,
  breakPage,
  describeChange,
  expectBreaksToFail,
  replaceDeclaration,
  withScriptChanged,
};
