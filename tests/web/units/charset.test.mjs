// Bytes and characters through Mac OS Roman, as the page hands them to the
// program and shows what it writes.
import test from 'node:test';
import assert from 'node:assert';
import { decodeOutput, encode, fitToProgram, macRoman } from '../../../web/page/core/charset.js';

test('every byte is one character, and back', () => {
  assert.strictEqual(macRoman.length, 256);
  const bytes = Array.from({ length: 256 }, (_, i) => i);
  assert.deepStrictEqual(encode(macRoman), bytes);
  assert.strictEqual(new Set(macRoman).size, 256);
});

test("the program's own marks are single bytes", () => {
  for (const [character, byte] of [
    ['™', 0xaa],
    ['é', 0x8e],
    ['©', 0xa9],
    ['A', 0x41],
  ]) {
    assert.deepStrictEqual(encode(character), [byte], character);
  }
  assert.deepStrictEqual(encode('€'), [0xdb]);
  assert.deepStrictEqual(encode('ĉ'), [0x3f], 'a character without a byte is ?');
});

test('output shows printing characters, line feeds and tabs; the bell rings', () => {
  const cases = [
    [[0x48, 0x69, 0x0a], 'Hi\n', 0],
    [[0x41, 0x09, 0x42], 'A\tB', 0],
    [[0x07, 0x41, 0x07], 'A', 2],
    [[0x0d, 0x00, 0x1b, 0x08, 0x41], 'A', 0],
    [[0x34, 0x20, 0x30], '4 0', 0], // a blank is shown
    [[0xaa, 0x8e], '™é', 0],
    [[0x7f], '\x7f', 0], // DEL is a printing byte of Mac OS Roman: shown as it is
  ];
  for (const [bytes, shown, bells] of cases) {
    let rung = 0;
    assert.strictEqual(
      decodeOutput(Uint8Array.from(bytes), () => rung++),
      shown,
      JSON.stringify(bytes),
    );
    assert.strictEqual(rung, bells, JSON.stringify(bytes));
  }
});

test('typed text is fitted to what the program can be given', () => {
  const cases = [
    ['40', '40'],
    ['e\u0301', 'é'], // composed first
    ['ĉ', '?'], // no byte for it
    ['\u{1F680}', '?'], // beyond 16 bits: one ?, not two
    ['a\u{1F680}b', 'a?b'],
    ['1\t2', '1\t2'], // a tab as a terminal hands it over
    ['4 0', '4 0'], // a blank reaches it
    ['\x01\x03\x1b4\x7f', '4'], // other controls and DEL never reach it
    ['\u2028', '?'],
    ['', ''],
  ];
  for (const [typed, given] of cases) assert.strictEqual(fitToProgram(typed), given, JSON.stringify(typed));
});
