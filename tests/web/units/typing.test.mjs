// Text typed, pasted or edited into the answer: the lines it completes, what
// stays, and where the caret stands after it.
import test from 'node:test';
import assert from 'node:assert';
import { browsersEdit, editedText, typedInto, withoutCaretHolder } from '../../../web/page/core/typing.js';

test('typed text goes where the caret is, and the caret after it', () => {
  const cases = [
    // answer, typed, selection start and end -> lines handed over, rest, caret
    ['', '4', 0, 0, [], '4', 1],
    ['40', '7', 1, 1, [], '470', 2],
    ['40', '\x017', 1, 1, [], '470', 2], // a dropped control moves the caret by nothing
    ['4000', '7', 1, 3, [], '470', 2], // over a selection
    ['4000', '72', 0, 4, [], '72', 2],
    ['470', '2\n1', 2, 2, ['472'], '10', 1], // a line break inside: 472 goes, 10 stays
    ['', 'c\ny\n40\n', 0, 0, ['c', 'y', '40'], '', 0],
    ['', 'c\r\ny\rn\n', 0, 0, ['c', 'y', 'n'], '', 0],
    ['ab', 'é\u{1F680}', 2, 2, [], 'abé?', 4],
    ['12', '\n', 2, 2, ['12'], '', 0],
    ['12', '\n', 0, 0, [''], '12', 0],
  ];
  for (const [current, text, start, end, lines, rest, caret] of cases) {
    const got = typedInto(current, text, start, end);
    assert.deepStrictEqual({ ...got }, { lines, rest, caret }, JSON.stringify([current, text, start, end]));
  }
});

test("an edit of the browser's is waited on, cleared, taken as Enter, fitted, or left", () => {
  const cases = [
    // [raw, caret, shown, running] -> what becomes of it
    ['4\ud83d', 2, '4', true, { wait: true }], // half of an emoji: the rest is coming
    ['4\ud83d\ude80', 3, '4', true, { answer: '4?', caret: 2 }],
    ['x', 1, '', false, { clear: true }], // no run takes it
    ['', 0, 'x', false, { answer: '', caret: 0 }], // emptied
    ['40\n', 3, '40', true, { typed: '40\n', kept: '' }],
    ['4\n0', 2, '40', true, { typed: '4\n', kept: '0' }], // as if typed before what is after the caret
    ['e\u0301x', 2, 'e\u0301x', true, { answer: 'éx', caret: 1 }], // composed: the caret counts in what is kept
    ['a\x01b', 3, 'ab', true, { answer: 'ab', caret: 2 }],
    ['40', 2, '40', true, {}],
    ['40', 2, '4<br>0', true, { answer: '40', caret: 2 }], // the box's own text differs: set again
  ];
  for (const [raw, at, shown, running, want] of cases) {
    assert.deepStrictEqual(
      browsersEdit(raw, at, shown, running),
      want,
      JSON.stringify([raw, at, shown, running]),
    );
  }
});

test('rubbing out never makes a line break; typing keeps one', () => {
  assert.strictEqual(editedText('40\n', 'deleteContentBackward'), '40');
  assert.strictEqual(editedText('4\r\n0', 'deleteWordBackward'), '40');
  assert.strictEqual(editedText('40\n', 'insertText'), '40\n');
  assert.strictEqual(editedText('40\n'), '40\n');
});

test('the browser’s own last line break is no Enter', () => {
  assert.strictEqual(withoutCaretHolder('c\ny\n\n'), 'c\ny\n');
  assert.strictEqual(withoutCaretHolder('c\ny\n'), 'c\ny\n');
  assert.strictEqual(withoutCaretHolder('c\ny'), 'c\ny');
});
