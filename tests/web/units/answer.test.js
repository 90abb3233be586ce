// Text typed or pasted into the answer: the lines it completes, what stays,
// and where the caret stands after it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { pageParts } = require('../../../web/page-script');

const { typedInto } = pageParts('typedInto');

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
