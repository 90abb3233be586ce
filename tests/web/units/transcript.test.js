// The first screen written into the page, taken as the program writes it;
// and finished lines cut into blocks.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { pageParts } = require('../../../web/page-script');

const { takenAsWritten, blockPieces } = pageParts('takenAsWritten', 'blockPieces');

test('what the program writes is taken as the first screen while it is the same', () => {
  const cases = [
    ['Banner\n-> ', 'Banner\n-> ', 10],
    ['Banner\n-> ', 'Ban', 3],
    ['Banner\n-> ', 'Banner\n-> more', 10], // all of the first screen, then what follows
    ['Banner\n-> ', 'Other', null],
    ['Banner\n-> ', 'c\n', null], // typed ahead: echoed before the banner
    ['', 'anything', 0],
  ];
  for (const [unwritten, written, taken] of cases) {
    assert.strictEqual(takenAsWritten(unwritten, written), taken, JSON.stringify([unwritten, written]));
  }
});

test('finished lines are cut where a block fills, however many one frame brings', () => {
  const lines = (n, from = 0) => Array.from({ length: n }, (_, i) => `${from + i}\n`).join('');
  const cases = [
    // [text, lines the open block holds, lines a block holds, the pieces' line counts]
    ['', 0, 4, []],
    [lines(3), 0, 4, [3]],
    [lines(4), 0, 4, [4]],
    [lines(5), 0, 4, [4, 1]],
    [lines(3), 2, 4, [2, 1]],
    [lines(3), 3, 4, [1, 2]],
    [lines(10), 0, 4, [4, 4, 2]],
    [lines(12), 1, 4, [3, 4, 4, 1]],
    [lines(2), 9, 4, [1, 1]], // an open block already over: sealed at its next line
    [lines(1000), 0, 32, [...Array(31).fill(32), 8]],
  ];
  for (const [text, open, perBlock, want] of cases) {
    const pieces = blockPieces(text, open, perBlock);
    const why = JSON.stringify([text.slice(0, 20), open, perBlock]);
    assert.strictEqual(pieces.join(''), text, `nothing lost or doubled, ${why}`);
    assert.deepStrictEqual(
      pieces.map((piece) => piece.split('\n').length - 1),
      want,
      `pieces, ${why}`,
    );
    assert.ok(
      pieces.every((piece) => piece.endsWith('\n')),
      `a piece ends inside a line, ${why}`,
    );
  }
});
