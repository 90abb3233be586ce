// The tests' breaks on purpose: each change lands where it says, or fails
// loudly, however the page's code is written.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const vm = require('vm');
const { breakPage, breakText, expectBreaksToFail } = require('../breaks');
const { bundlePage, entries, inlined } = require('../../../web/bundle');

const run = (script) => {
  const calls = [];
  vm.runInNewContext(script, { calls });
  return calls;
};

test('a declaration replaced by name is the one every call finds, however it is written', () => {
  const scripts = [
    'function named(x) { return x + 1; }\ncalls.push(named(1));',
    // called before it is declared, written otherwise
    'calls.push(named(1));\nfunction   named (\n    x,\n) {\n    const y = x;\n    return y + 1;\n}',
    'const named = (x) => x + 1;\ncalls.push(named(1));',
  ];
  for (const script of scripts) {
    assert.deepStrictEqual(run(script), [2]);
    const by = script.startsWith('const') ? 'const named = () => 0;' : 'function named() { return 0; }';
    assert.deepStrictEqual(run(breakText(script, [{ replace: 'named', by }], 'the worker')), [0], script);
  }
});

test('a break that names no declaration, or one declared twice or only inside a function, fails at once', () => {
  const cases = [
    ['function named() {}', 'renamed'],
    ['function named() {}\nfunction named() {}', 'named'],
    ['function outer() { function named() {} }', 'named'],
  ];
  for (const [script, name] of cases) {
    assert.throws(
      () => breakText(script, [{ replace: name, by: `function ${name}() {}` }], 'the worker'),
      /once/,
    );
  }
  assert.throws(
    () => breakText('function named() {}', [{ replace: 'named', by: 'function other() {}' }], 'the worker'),
    /declares another/,
  );
});

// A page as the build makes it, but for its markup: each of the page's
// scripts in turn, the last one (the page's own) given.
const pageWith = async (last) => {
  const scripts = await Promise.all(entries.map(({ entry }) => bundlePage([], entry)));
  const own = last ?? scripts.at(-1).script;
  return [...scripts.slice(0, -1).map(({ script }) => script), own]
    .map((script) => `<script>${inlined(script)}</script>`)
    .join('<p>between</p>')
    .replace(/^/, '<p class="x">markup</p>');
};
const scriptsOf = (html) => [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((found) => found[1]);

test("a break of a page module is bundled into the page's script, and nothing else changes", async () => {
  const page = await pageWith();
  const broken = await breakPage(page, [
    {
      module: 'core/speech.js',
      replace: 'differingFrom',
      by: 'function differingFrom(last, text) { return text; }',
    },
    { module: 'page.js', add: 'window.addedByTheBreak = true;' },
    ['<p class="x">', '<p class="y">'],
  ]);
  assert.notStrictEqual(broken, page);
  assert.ok(broken.startsWith('<p class="y">markup</p><script>'));
  assert.match(broken, /function differingFrom\(last, text\) \{\s*return text;\s*\}/);
  assert.match(
    broken,
    /window\.addedByTheBreak = true;\s*\}\)\(\);\s*<\/script>$/,
    'added last, inside the script',
  );
  assert.strictEqual(await breakPage(page, []), page, 'no break: the same page');
});

test('a break of a module the small scripts share with the page lands in every script that bundles it', async () => {
  const page = await pageWith();
  const broken = scriptsOf(
    await breakPage(page, [
      { module: 'core/lines.js', replace: 'linesOf', by: "function linesOf(text) { return ['broken']; }" },
    ]),
  );
  assert.strictEqual(broken.length, entries.length);
  const unbroken = scriptsOf(page);
  const using = unbroken.map((script) => /function linesOf\(/.test(script));
  assert.ok(using.filter(Boolean).length >= 2, 'linesOf is in the page script and one before it');
  for (const [i, { entry }] of entries.entries()) {
    assert.strictEqual(
      /return \["broken"\]/.test(broken[i]),
      using[i],
      `${entry}: the break wherever linesOf is`,
    );
    if (!using[i]) assert.strictEqual(broken[i], unbroken[i], `${entry} changed`);
  }
});

test('a break of the page fails at once when it cannot land as it says', async () => {
  const page = await pageWith();
  const cases = [
    [
      [{ module: 'nowhere.js', replace: 'x', by: 'function x() {}' }],
      /no script of the page bundles a module nowhere\.js/,
    ],
    [
      [{ module: 'core/speech.js', replace: 'nothing', by: 'function nothing() {}' }],
      /does not declare nothing once/,
    ],
    [[['function differingFrom', 'function other']], /not in the page's markup and styles once/], // text never changes the script
  ];
  for (const [changes, why] of cases) await assert.rejects(breakPage(page, changes), why);
  await assert.rejects(
    breakPage(await pageWith('stale();'), []),
    /no script bundled from web\/page\/page\.js/,
  );
});

test('text to replace is matched however the code is laid out, and only once', () => {
  const changes = [['if (a && b) go(a, b);', 'stop();']];
  for (const code of ['if (a && b) go(a, b);', 'if (\n  a &&\n  b\n)\n  go(\n    a,\n    b,\n  );']) {
    assert.strictEqual(breakText(`x();\n${code}\n`, changes, 'the markup'), 'x();\nstop();\n');
  }
  assert.throws(
    () => breakText('if (a && b) go(a, b); if (a && b) go(a, b);', changes, 'the markup'),
    /once/,
  );
  assert.throws(() => breakText('if (a || b) go(a, b);', changes, 'the markup'), /once/);
});

test('only a check that fails counts as a break caught, never an error of the harness', async () => {
  const checks = [
    ['passes', async () => {}, false],
    ['fails its check', async () => assert.fail('the screen is wrong'), true],
    ['a wait that ran out', async () => assert.ok(false, 'waited 4000 ms'), true],
    ['a script of the test that threw', async () => null.map(), false],
    ['a browser gone', async () => Promise.reject(new Error('Target closed')), false],
  ];
  const log = console.log;
  console.log = () => {};
  try {
    for (const [name, check, caught] of checks) {
      const notCaught = await expectBreaksToFail('engine', [[name, []]], () => null, check);
      assert.strictEqual(notCaught.length === 0, caught, name);
    }
  } finally {
    console.log = log;
  }
});
