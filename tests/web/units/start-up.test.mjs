// How the page starts: what was kept comes back, the lines it kept typed
// ahead as they were, and what was typed before the page's script on top.
import test from 'node:test';
import assert from 'node:assert';
import { earlyText } from '../../../web/page/core/machine.js';
import { aheadText } from '../../../web/page/core/lines.js';
import { startUp } from '../../../web/page/core/start-up.js';

// A run kept at its second question, with two lines typed ahead (the second
// ended with Ctrl-D) and half an answer.
const kept = {
  screen: ['Q1? '],
  run: null,
  life: 'loading',
  early: [
    { line: 'c', newline: true },
    { line: 'y', newline: false },
  ],
  answer: '4',
};
const shownText = (effects) =>
  effects
    .filter((effect) => effect.type === 'append')
    .map((effect) => effect.text)
    .join('');

test('the kept lines typed ahead come back as they were, and what was typed since after them', () => {
  const cases = [
    // what the page shows ahead of the box, and in it -> the lines, the answer
    [aheadText(kept.early), '4', ['c\n', 'y'], '4'],
    [`${aheadText(kept.early)}n\n`, '40', ['c\n', 'y', 'n\n'], '40'],
    // the small script did not put them back: only what the page shows
    ['', '', [], ''],
    ['x\n', '4', ['x\n'], '4'],
  ];
  for (const [ahead, answer, lines, rest] of cases) {
    const { machine, effects } = startUp({ kept, typed: { ahead, answer } });
    const why = JSON.stringify([ahead, answer]);
    assert.deepStrictEqual(
      machine.early.map(({ line, newline }) => (newline ? `${line}\n` : line)),
      lines,
      why,
    );
    assert.strictEqual(earlyText(machine), lines.join(''), why);
    assert.strictEqual(machine.answer, rest, why);
    assert.ok(
      effects.every((effect) => effect && typeof effect.type === 'string'),
      `effects the page can apply: ${why}`,
    );
  }
});

test('with nothing kept, the first screen is the screen, and what was typed is taken as typed', () => {
  const { machine, effects } = startUp({
    kept: null,
    firstScreen: 'Q1? ',
    typed: { ahead: 'c\n', answer: 'y' },
  });
  assert.strictEqual(earlyText(machine), 'c\n');
  assert.strictEqual(machine.answer, 'y');
  assert.strictEqual(shownText(effects), '', 'the first screen is on the page already');
  assert.ok(effects.every((effect) => effect && typeof effect.type === 'string'));
});
