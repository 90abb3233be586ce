// The first screen written into the page, taken as the program writes it;
// finished lines cut into blocks, and the oldest dropped past the scrollback.
import test from 'node:test';
import assert from 'node:assert';
import {
  blockPieces,
  isFull,
  lineCount,
  linesPerBlock,
  oldestToDrop,
  splitFinished,
  takenAsWritten,
} from '../../../web/page/core/blocks.js';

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

test('past the scrollback the oldest blocks go, and only as many as must', () => {
  const cases = [
    // [lines of each sealed block, oldest first; the scrollback; how many go]
    [[], 10, 0],
    [[4, 4], 10, 0],
    [[4, 4, 2], 10, 0], // exactly full
    [[4, 4, 4], 10, 1],
    [[4, 4, 4], 4, 2],
    [[1, 9, 4], 10, 2], // the oldest's one line is not enough
    [[4, 1, 9], 10, 1],
    [[9, 1, 4], 10, 1],
    [Array(400).fill(32), 10000, 88],
  ];
  for (const [sealed, scrollback, gone] of cases) {
    assert.strictEqual(
      oldestToDrop(sealed, scrollback),
      gone,
      JSON.stringify([sealed.slice(0, 5), scrollback]),
    );
  }
});

test('a frame of output is its finished lines and the unfinished one after them', () => {
  const cases = [
    ['', ['', '']],
    ['-> ', ['', '-> ']],
    ['a\nb\n', ['a\nb\n', '']],
    ['a\nb\n-> ', ['a\nb\n', '-> ']],
  ];
  for (const [text, parts] of cases) assert.deepStrictEqual(splitFinished(text), parts, JSON.stringify(text));
});

test('a block is full at its lines, not a line before or after', () => {
  assert.strictEqual(isFull(linesPerBlock - 1), false);
  assert.strictEqual(isFull(linesPerBlock), true);
  assert.strictEqual(isFull(linesPerBlock + 1), true, 'an open block already over');
});

test("a text's lines are its line breaks: an unfinished line is not yet one", () => {
  const cases = [
    ['', 0],
    ['-> ', 0],
    ['a\n', 1],
    ['a\nb', 1],
    ['\n\n', 2],
    ['Banner\n\n\n(x/c) -> ', 3],
  ];
  for (const [text, lines] of cases) assert.strictEqual(lineCount(text), lines, JSON.stringify(text));
});
