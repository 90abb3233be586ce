// The session the README shows, from tests/golden (the same pair of files the
// C++ and package tests read): the lines a user types, and the screen a
// terminal shows for them: the program's output read as Mac OS Roman, each
// answer echoed after the prompt it answers, the bell showing nothing.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const folder = path.join(__dirname, '..', 'golden');
// The files name the version as @QUILLORA_VERSION@: a release changes it in
// src/version.h alone.
const version = fs
  .readFileSync(path.join(__dirname, '..', '..', 'src', 'version.h'), 'latin1')
  .match(/^#define QUILLORA_VERSION "([^"]+)"/m)[1];
const input = fs.readFileSync(path.join(folder, 'one-rocket.input'), 'latin1');
const output = new TextDecoder('macintosh')
  .decode(fs.readFileSync(path.join(folder, 'one-rocket.output')))
  .replace('@QUILLORA_VERSION@', version);

const answers = input.split('\n').slice(0, -1);
const afterPrompts = output.replace(/\x07/g, '').split('-> ');
assert.strictEqual(afterPrompts.length, answers.length + 1, 'one answer for each prompt');
const screen = afterPrompts
  .map((text, i) => (i < answers.length ? `${text}-> ${answers[i]}\n` : text))
  .join('');

module.exports = { answers, screen };
