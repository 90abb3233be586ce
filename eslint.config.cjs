// The JavaScript's linter (ESLint, from tests/web/package.json's packages:
// run it with NODE_PATH at them, as the javascript_lint test does).
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022, sourceType: 'commonjs', globals: { ...globals.node } },
    rules: {
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
      'no-empty': ['error', { allowEmptyCatch: true }],
      // The program's bytes include control characters, and so do tests of them.
      'no-control-regex': 'off',
    },
  },
  {
    // The page's script: ES modules, each importing what it uses. The one
    // global of the page's own is the module's factory, from the script
    // before it in the page.
    files: ['web/page/*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser, createQuillora: 'readonly' } },
  },
  {
    // The page's pure modules: plain state and functions, run in node by their
    // tests as much as in the page, so no DOM or browser global at all. (Text
    // decoding is the language's own, in both.)
    files: ['web/page/core/*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.es2021, TextDecoder: 'readonly' } },
  },
  {
    files: ['tests/web/units/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node } },
  },
  {
    // Emscripten's module object, which this file is put in front of.
    files: ['web/node-console.js'],
    languageOptions: { globals: { ...globals.node, Module: 'writable' } },
  },
  {
    files: ['web/service-worker.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.serviceworker } },
  },
  {
    // Functions that run in the browser, handed to it by the tests and the bench.
    files: ['tests/web/**/*.js', 'bench/**/*.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
