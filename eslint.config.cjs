// The JavaScript's linter (ESLint, from the web build's packages: run it with
// NODE_PATH at them, as the javascript_style test does). The page's files
// share one scope when the page is built (web/page-script.js), so each is
// read as a script beside the others, not as a module of its own.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

const pageFiles = [
  'web/charset.js',
  'web/transcript.js',
  'web/spoken.js',
  'web/answer.js',
  'web/run.js',
  'web/page.js',
];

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
    files: pageFiles,
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, createQuillora: 'readonly' } },
    // Each file uses what the others declare, and declares what they use,
    // inside the one function that holds them all (so `screen` is the
    // page's own, not the window's).
    rules: {
      'no-undef': 'off',
      'no-unused-vars': 'off',
      'no-redeclare': ['error', { builtinGlobals: false }],
    },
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
