// The app's worker's decisions, from its own file run in node with a stand-in
// for the worker's global scope: which caches are its copy's, which requests
// it answers, and what a request is kept as.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const scope = 'https://example.org/rockets/';
// (process: the mutation tester's copy of the worker reads which fault is on
// from the environment; the worker itself never uses it.)
const worker = vm.createContext({ self: { registration: { scope }, addEventListener() {} }, URL, process });
vm.runInContext(fs.readFileSync(path.join(__dirname, '../../../web/service-worker.js'), 'utf8'), worker, {
  filename: 'service-worker.js',
});
const { ours, answers, keyFor } = worker;

test('a copy of the app takes only its own caches for its own, at any release', () => {
  const cases = [
    [`quillora ${scope} 6e61be9aa5f2a953`, true],
    [`quillora ${scope} 0000000000000000`, true], // an old release of this copy
    ['quillora https://example.org/rockets/other/ 6e61be9aa5f2a953', false], // a copy in a folder inside it
    ['quillora https://example.org/ 6e61be9aa5f2a953', false], // a copy above it
    ['quillora https://example.org/rocket/ 6e61', false],
    ['another app', false],
  ];
  for (const [name, own] of cases) assert.strictEqual(ours(name), own, name);
});

test('the worker answers reads of its own folder, and nothing else', () => {
  const cases = [
    [{ method: 'GET', url: `${scope}index.html` }, true],
    [{ method: 'GET', url: `${scope}icon-192.png?v=2` }, true],
    [{ method: 'GET', url: scope }, true],
    [{ method: 'POST', url: `${scope}index.html` }, false],
    [{ method: 'HEAD', url: `${scope}index.html` }, false],
    [{ method: 'GET', url: 'https://example.org/rockets' }, false], // the folder's name without its slash
    [{ method: 'GET', url: 'https://example.org/other/index.html' }, false],
    [{ method: 'GET', url: 'https://elsewhere.example/rockets/index.html' }, false],
  ];
  for (const [request, answered] of cases)
    assert.strictEqual(answers(request), answered, JSON.stringify(request));
});

test('a visit to any page of the folder is kept as the app; a file as itself', () => {
  const cases = [
    [{ mode: 'navigate', url: scope }, `${scope}index.html`],
    [{ mode: 'navigate', url: `${scope}anything.html?x=1` }, `${scope}index.html`],
    [{ mode: 'no-cors', url: `${scope}icon-512.png` }, `${scope}icon-512.png`],
    [{ mode: 'cors', url: `${scope}manifest.webmanifest` }, `${scope}manifest.webmanifest`],
  ];
  for (const [request, key] of cases) assert.strictEqual(keyFor(request), key, JSON.stringify(request));
});
