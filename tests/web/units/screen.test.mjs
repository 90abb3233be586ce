// The screen's model: the first screen taken as written, blocks sealed and
// dropped past the scrollback, runs marked, and the screen following.
import test from 'node:test';
import assert from 'node:assert';
import {
  adoptFirstScreen,
  atEnd,
  beginRun,
  createScreen,
  followAgain,
  frame,
  letGo,
  prompted,
  scrolled,
  write,
} from '../../../web/page/core/screen.js';

// The screen's text as its ops build it: each block's text, marks as '|'.
function shown(list, blocks = []) {
  for (const op of list) {
    if (op.type === 'clear') blocks.length = 0;
    else if (op.type === 'open') blocks.push('');
    else if (op.type === 'append') blocks[blocks.length - 1] += op.text;
    else if (op.type === 'trim') blocks[blocks.length - 1] = op.text;
    else if (op.type === 'mark') blocks.push('|');
  }
  return blocks;
}
const types = (list) => list.map((op) => op.type);
const first = 'Banner\n\n\nKind? -> ';

test('the first screen is taken as the program writes it, in any pieces, and said', () => {
  const screen = createScreen();
  adoptFirstScreen(screen, first);
  assert.deepStrictEqual(write(screen, 'Banner\n'), [{ type: 'frame' }], 'nothing new to show, once a frame');
  write(screen, '\n\nKind? -');
  write(screen, '> ');
  const ops = frame(screen);
  assert.deepStrictEqual(ops[0], { type: 'say', text: first }, 'a screen reader hears the first screen');
  assert.ok(!ops.some((op) => op.type === 'append'), 'nothing shown twice');
  assert.strictEqual(prompted(screen), first);
  const echo = write(screen, 'c\n', false);
  assert.deepStrictEqual(types(echo), ['frame']);
  assert.deepStrictEqual(frame(screen)[0], { type: 'say', text: '' }, 'the echo is not said');
});

test('text that is not the first screen replaces it, with what of it the program wrote', () => {
  const screen = createScreen();
  adoptFirstScreen(screen, first);
  write(screen, 'Ban');
  const ops = write(screen, 'quet\n');
  assert.strictEqual(ops[0].type, 'clear');
  assert.deepStrictEqual(shown(ops), ['Banquet\n'], 'shown at once, on a screen emptied');
});

test('finished lines are sealed in blocks of 32, and past the scrollback the oldest go', () => {
  const screen = createScreen();
  write(screen, 'x\n'.repeat(10));
  const ops = [...write(screen, 'x\n'.repeat(30)), ...frame(screen)];
  assert.strictEqual(types(ops).filter((type) => type === 'seal').length, 1);
  assert.deepStrictEqual(screen.sealed, [32]);
  assert.strictEqual(screen.openLines, 8);
  write(screen, 'x\n'.repeat(10000));
  const drops = frame(screen).filter((op) => op.type === 'drop');
  assert.ok(drops.length > 0 && drops.every((op) => op.start === 0), 'the oldest, first');
  assert.ok(screen.sealed.reduce((sum, lines) => sum + lines, 0) <= 10000);
});

test('a new run shows what was written, keeps the first screen as far as written, and marks itself', () => {
  const screen = createScreen();
  adoptFirstScreen(screen, first);
  write(screen, 'Banner\n');
  const blocks = [first];
  const ops = beginRun(screen);
  assert.deepStrictEqual(shown(ops, blocks), ['Banner\n', '|']);
  assert.ok(types(ops).includes('seal'));
  assert.deepStrictEqual(ops.at(-1), { type: 'toEnd', all: true });
  assert.deepStrictEqual(
    ops.find((op) => op.type === 'mark'),
    { type: 'mark', run: 2 },
  );
  assert.deepStrictEqual(screen.sealed, [1, 1], 'the first screen as written, one line, and the mark');
});

test('the screen follows only while the reader is at its end, and again after typing', () => {
  const screen = createScreen();
  const place = (top, selected = false) => ({ top, height: 100, scrollHeight: 500, selected });
  assert.strictEqual(scrolled(screen, place(400)), true);
  assert.strictEqual(scrolled(screen, place(100)), false, 'scrolled back');
  assert.strictEqual(scrolled(screen, place(100)), false, 'the same place is judged once');
  followAgain(screen);
  atEnd(screen, 100);
  assert.strictEqual(scrolled(screen, place(100)), true, "the page's own scroll is not the reader's");
  assert.strictEqual(scrolled(screen, place(400, true)), false, 'output selected');
  followAgain(screen);
  letGo(screen);
  assert.strictEqual(screen.view.follow, false);
});

test('a new screen is empty and follows: what is written first shows at once', () => {
  const screen = createScreen();
  assert.strictEqual(prompted(screen), '');
  assert.deepStrictEqual(write(screen, ''), [], 'nothing written, nothing done');
  adoptFirstScreen(screen, '');
  const ops = write(screen, 'Hi? ');
  assert.deepStrictEqual(
    ops.filter((op) => op.type !== 'say'),
    [
      { type: 'open' },
      { type: 'append', text: 'Hi? ' },
      { type: 'toEnd' },
      { type: 'name', prompted: 'Hi? ' },
    ],
  );
  assert.deepStrictEqual(ops[0], { type: 'say', text: 'Hi? ' });
  assert.deepStrictEqual(
    [write(screen, 'a'), write(screen, 'b')],
    [[{ type: 'frame' }], []],
    'one frame asked for, however many writes',
  );
  // Judged from the first scroll on, wherever it is.
  assert.strictEqual(scrolled(createScreen(), { top: 1, height: 100, scrollHeight: 500 }), false);
});

test('what the screen reader hears of the first screen is what the program wrote of it', () => {
  const screen = createScreen();
  adoptFirstScreen(screen, first);
  write(screen, 'Banner\n', false);
  write(screen, `\n\nKind? -> c`);
  assert.deepStrictEqual(frame(screen)[0], { type: 'say', text: '\n\nKind? -> c' });
  // What follows it is never taken for it.
  const after = createScreen();
  adoptFirstScreen(after, first);
  write(after, 'Ban');
  write(after, 'quet\n');
  assert.ok(!write(after, 'Banner\n').some((op) => op.type === 'clear'));
  assert.strictEqual(prompted(after), 'Banquet\n', 'the open block alone, as shown so far');
});

test('a block begins empty after a seal; the prompt is the open block alone', () => {
  const screen = createScreen();
  write(screen, 'x\n'.repeat(32));
  write(screen, 'Q? ');
  frame(screen);
  assert.strictEqual(prompted(screen), 'Q? ');
  assert.deepStrictEqual(screen.sealed, [32]);
});

test('a new run cancels only a frame asked for, and seals only an open block', () => {
  const screen = createScreen();
  write(screen, 'done\n');
  const ops = beginRun(screen);
  assert.deepStrictEqual(types(ops), ['seal', 'mark', 'toEnd']);
  assert.deepStrictEqual(types(beginRun(screen)), ['mark', 'toEnd'], 'nothing open');
  assert.strictEqual(prompted(screen), '', 'no prompt once sealed');
  write(screen, 'a');
  write(screen, 'b');
  assert.deepStrictEqual(types(beginRun(screen)).slice(0, 2), ['cancelFrame', 'say']);
  // The first screen cut to what was written is all written.
  const cut = createScreen();
  adoptFirstScreen(cut, first);
  write(cut, 'Ban');
  beginRun(cut);
  assert.ok(!write(cut, 'Other').some((op) => op.type === 'clear'));
});

test('the page taking the screen to its end is not the reader scrolling', () => {
  const screen = createScreen();
  const place = (top) => ({ top, height: 100, scrollHeight: 500 });
  atEnd(screen, 300);
  assert.strictEqual(scrolled(screen, place(300)), true);
});
