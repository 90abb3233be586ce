// The tests' breaks on purpose: each change lands where it says, or fails
// loudly, however the page's code is written.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const vm = require('vm');
const { breakText, expectBreaksToFail } = require('../breaks');

// A page as the build makes it: the module's script, then the page's own,
// whose files share one scope.
const page = (body) =>
  `<script>function other() { return 'module'; }</script>\n` +
  `<script>'use strict';\n(() => {\n${body}\n})();\n</script>`;
const run = (html) => {
  const calls = [];
  for (const [, script] of html.matchAll(/<script>([^]*?)<\/script>/g)) vm.runInNewContext(script, { calls });
  return calls;
};

test('a function replaced by name is the one every call finds, wherever it stands', () => {
  const bodies = [
    'function named(x) { return x + 1; }\ncalls.push(named(1));',
    // called before it is declared, in a later file, written otherwise
    'calls.push(named(1));\nfunction   named (\n    x,\n) {\n    const y = x;\n    return y + 1;\n}',
  ];
  for (const body of bodies) {
    assert.deepStrictEqual(run(page(body)), [2]);
    const broken = breakText(
      page(body),
      [{ replace: 'named', by: 'function named() { return 0; }' }],
      'the page',
    );
    assert.deepStrictEqual(run(broken), [0], body);
  }
});

test('in a plain script, as in a page, the replacement is the one called', () => {
  const script = "'use strict';\ncalls.push(named());\nfunction named() { return 1; }\n";
  const broken = breakText(
    script,
    [{ replace: 'named', by: 'function named() { return 0; }' }],
    'the worker',
  );
  const calls = [];
  vm.runInNewContext(broken, { calls });
  assert.deepStrictEqual(calls, [0]);
});

test("added code runs last, in the page script's own scope", () => {
  const body = "const mine = 'page';\ncalls.push(1);";
  const broken = breakText(page(body), [{ add: 'calls.push(mine);' }], 'the page');
  assert.deepStrictEqual(run(broken), [1, 'page']);
});

test('a break that names no function of the page, or one twice, fails at once', () => {
  const twice = page('function named() {}\nfunction named() {}');
  for (const [html, name] of [
    [page('function named() {}'), 'renamed'],
    [twice, 'named'],
  ]) {
    assert.throws(
      () => breakText(html, [{ replace: name, by: `function ${name}() {}` }], 'the page'),
      /once/,
    );
  }
  assert.throws(
    () =>
      breakText(page('function named() {}'), [{ replace: 'named', by: 'function other() {}' }], 'the page'),
    /declares another/,
  );
});

test('text to replace is matched however the code is laid out, and only once', () => {
  const changes = [['if (a && b) go(a, b);', 'stop();']];
  for (const code of ['if (a && b) go(a, b);', 'if (\n  a &&\n  b\n)\n  go(\n    a,\n    b,\n  );']) {
    assert.strictEqual(breakText(`x();\n${code}\n`, changes, 'the page'), 'x();\nstop();\n');
  }
  assert.throws(() => breakText('if (a && b) go(a, b); if (a && b) go(a, b);', changes, 'the page'), /once/);
  assert.throws(() => breakText('if (a || b) go(a, b);', changes, 'the page'), /once/);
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
