// The answer box's name, from what the screen shows before it; a line said
// again told apart.
import test from 'node:test';
import assert from 'node:assert';
import { answerName, differingFrom } from '../../../web/page/core/speech.js';

test('the answer box is named after the question it answers', () => {
  const cases = [
    [
      "Banner\n\n\nDo you want an X-form or circular 'chute?(x/c) -> ",
      "Do you want an X-form or circular 'chute?(x/c) ->",
    ],
    [
      'Your 2.50 pound rocket needs ...\n\nCalculate a parachute size for another rocket?\n(y/n) -> ',
      'Calculate a parachute size for another rocket? (y/n) ->',
    ],
    ['No question here\n(y/n) -> ', '(y/n) ->'],
    ['The end of a line\n', ''],
    // the question nearest the prompt, up to its question mark
    ['First?\nSecond?\n(y/n) -> ', 'Second? (y/n) ->'],
    [
      'Calculate a parachute size for another rocket?(y/n) -> x\n(y/n) -> ',
      'Calculate a parachute size for another rocket? (y/n) ->',
    ],
    // a prompt that says its own question stands alone
    [
      "Do you want an X-form or circular 'chute?(x/c) -> c\nDo you want a drogue 'chute? (y/n) -> ",
      "Do you want a drogue 'chute? (y/n) ->",
    ],
    ['', ''],
  ];
  for (const [shown, name] of cases) assert.strictEqual(answerName(shown), name, JSON.stringify(shown));
});

test('a question asked again and again is told apart from the last each time', () => {
  const question = "Do you want an X-form or circular 'chute?(x/c) -> ";
  let last = null;
  for (let time = 1; time <= 5; time++) {
    const said = differingFrom(last, question);
    assert.notStrictEqual(said, last, `the question the ${time}th time`);
    assert.strictEqual(said.trim(), question.trim());
    last = said;
  }
  assert.strictEqual(differingFrom('Other text', 'New text'), 'New text');
});
