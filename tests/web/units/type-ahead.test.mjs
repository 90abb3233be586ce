// What a run hands the program, read by read, as a terminal in cooked mode.
import test from 'node:test';
import assert from 'node:assert';
import { endOfLine, enterLine, pause, read, typeAhead } from '../../../web/page/core/type-ahead.js';

const bytes = (text) => Array.from(text, (c) => c.charCodeAt(0));
const got = (value) => (value === null ? null : [...value]);

test('lines are read as typed, in pieces as small as the reads, and a read waits for more', () => {
  const ahead = typeAhead();
  assert.strictEqual(read(ahead, 10), null, 'nothing typed: the read waits');
  enterLine(ahead, 'c');
  enterLine(ahead, '40');
  assert.deepStrictEqual(got(read(ahead, 3)), bytes('c\n4'));
  assert.deepStrictEqual(got(read(ahead, 3)), bytes('0\n'));
  assert.strictEqual(read(ahead, 3), null);
  enterLine(ahead, 'é™');
  assert.deepStrictEqual(got(read(ahead, 10)), [0x8e, 0xaa, 0x0a], 'as Mac OS Roman');
  assert.strictEqual(ahead.answered, false, 'no pause yet: nothing read answers it');
});

test('Ctrl-D hands over the line so far, or on an empty line ends input once', () => {
  const ahead = typeAhead();
  endOfLine(ahead, '4');
  assert.deepStrictEqual(got(read(ahead, 10)), bytes('4'), 'no line break');
  endOfLine(ahead, '');
  assert.deepStrictEqual(got(read(ahead, 10)), [], 'the end of input');
  assert.strictEqual(read(ahead, 10), null, 'after which reads wait again');
  enterLine(ahead, 'x');
  endOfLine(ahead, '');
  assert.deepStrictEqual(got(read(ahead, 10)), bytes('x\n'), 'what was typed before it comes first');
  assert.deepStrictEqual(got(read(ahead, 10)), []);
});

test('the pause drops what was typed ahead, and only a line read in it answers it', () => {
  const ahead = typeAhead();
  enterLine(ahead, 'y');
  pause(ahead);
  assert.strictEqual(read(ahead, 10), null, 'typed ahead: dropped');
  endOfLine(ahead, '');
  assert.deepStrictEqual(got(read(ahead, 10)), []);
  assert.strictEqual(ahead.answered, false, 'the end of input is no answer');
  enterLine(ahead, '');
  assert.deepStrictEqual(got(read(ahead, 10)), [0x0a]);
  assert.strictEqual(ahead.answered, true);
});
