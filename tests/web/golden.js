// The session the README shows, from tests/golden (the same pair of files the
// C++ and package tests read): the lines a user types, and the screen a
// terminal shows for them: the program's output read as Mac OS Roman, each
// answer echoed after the prompt it answers, the bell showing nothing.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const folder = path.join(__dirname, '..', 'golden');
const input = fs.readFileSync(path.join(folder, 'one-rocket.input'), 'latin1');
const output = new TextDecoder('macintosh').decode(fs.readFileSync(path.join(folder, 'one-rocket.output')));

const answers = input.split('\n').slice(0, -1);
const afterPrompts = output.replace(/\x07/g, '').split('-> ');
assert.strictEqual(afterPrompts.length, answers.length + 1, 'one answer for each prompt');
const screen = afterPrompts
  .map((text, i) => (i < answers.length ? `${text}-> ${answers[i]}\n` : text))
  .join('');

// The banner's first line, as the program writes it: the dialogue's own text.
const banner = screen.slice(0, screen.indexOf('\n'));

module.exports = { answers, banner, screen };
