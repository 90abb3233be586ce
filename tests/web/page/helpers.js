// What the page's scenarios share (tests/web/page/*.js): the prompts, the
// screen as the test reads it, the answer box's caret, waits, the README's
// rockets typed as a person types them, where things lie on the page, and
// the settings the harness gives every scenario.
'use strict';
const assert = require('assert');
const { currentRunText } = require('../current-run');
const { startWatchedRun } = require('../watched-run');
const { pollUntil } = require('../poll');

const prompts = {
  kind: "circular 'chute?(x/c) -> ",
  drogue: "drogue 'chute? (y/n) -> ",
  weight: 'weight in ounces? -> ',
  note: 'sizes?(y/n) -> ',
  another: 'another rocket?\n(y/n) -> ',
  pause: 'Press Enter to continue',
  ended: 'for a new run',
};
const macRoman = (text) => Array.from(Buffer.from(text, 'latin1')); // ASCII here
const bytes = (...parts) => parts.flatMap((part) => (typeof part === 'string' ? macRoman(part) : part));

// What the screen shows: the program's output and the answer being typed.
// What the current run shows (earlier runs stay above it).
const screenText = (page) => page.evaluate(currentRunText);

// The answer's text, and the caret's offset in it where the answer is one
// text node and the selection a caret in it (null otherwise).
const caretAt = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('answer');
    const selection = getSelection();
    const inText =
      box.childNodes.length === 1 && selection.anchorNode === box.firstChild && selection.isCollapsed;
    return [box.textContent, inText ? selection.anchorOffset : null];
  });
// Selects from start to end in the answer's one text node: a caret at start
// without end.
const selectInAnswer = (page, start, end = start) =>
  page.evaluate(
    (from, to) => {
      const text = document.getElementById('answer').firstChild;
      if (from === to) getSelection().collapse(text, from);
      else getSelection().setBaseAndExtent(text, from, text, to);
    },
    start,
    end,
  );

// How long to wait for the screen before calling it a failure. A wait ends
// as soon as what it waits for is there, so a passing run costs no more for
// it; the bound is for a machine with two cores and another build beside
// the browser. A page broken on purpose is expected to fail, so it gets less.
// The harness sets it, with the engine.
const settings = { engine: null, patience: 120000 };

// Waits until the screen's text includes test (a string) or passes it (a
// function), and returns that text.
function waitFor(page, test, what, timeout = settings.patience) {
  return pollUntil(
    async () => {
      const shown = await screenText(page);
      return (typeof test === 'string' ? shown.includes(test) : test(shown)) && shown;
    },
    {
      timeout,
      interval: 30,
      failure: async () =>
        `waited ${timeout} ms for ${what || JSON.stringify(test)}; ` +
        `the screen shows:\n${await screenText(page)}`,
    },
  );
}

// The screen shows the prompt of answer `asked` (counting from 0), followed
// by what stands in the answer box (typed).
const promptCount =
  (asked, typed = '') =>
  (shown) =>
    shown.endsWith(`-> ${typed}`) && shown.split('-> ').length === asked + 2;

async function answer(page, keys, next) {
  await page.type(keys);
  await page.press('Enter');
  if (next) await waitFor(page, next);
}

// An X-form rocket without a drogue, up to the weight prompt.
async function upToWeight(page) {
  await answer(page, 'x', prompts.drogue);
  await answer(page, 'n', prompts.weight);
}

// A circular rocket with a drogue, 40 ounces, up to the note question.
async function circular40(page) {
  await answer(page, 'c', prompts.drogue);
  await answer(page, 'y', prompts.weight);
  await answer(page, '40', prompts.note);
}

// A fresh run whose reads are watched (watched-run.js): the bytes the
// program is handed collect in window.handed.
async function freshRun(page) {
  await waitFor(page, prompts.kind);
  await startWatchedRun(page);
  await pollUntil(
    async () =>
      (await page.evaluate(() => window.runs)) === 1 && (await screenText(page)).endsWith(prompts.kind),
    {
      timeout: settings.patience,
      interval: 30,
      failure: async () => `no new run: the screen shows\n${await screenText(page)}`,
    },
  );
}
const handed = (page) => page.evaluate(() => window.handed);

const resultLine = 'Your 2.50 pound rocket needs a 42.19 inch circular parachute.';

// A rectangle inside another (the viewport, the screen's visible part).
const inside = (inner, outer) =>
  inner.top >= outer.top - 1 &&
  inner.bottom <= outer.bottom + 1 &&
  inner.left >= outer.left - 1 &&
  inner.right <= outer.right + 1;

// Where the screen, the answer box and New run lie, and whether the page
// itself scrolls.
const layoutOf = (page) =>
  page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    return {
      view: { top: 0, left: 0, bottom: innerHeight, right: innerWidth },
      pageScrolls:
        document.scrollingElement.scrollHeight > innerHeight + 1 ||
        document.scrollingElement.scrollWidth > innerWidth + 1,
      screen: box(document.getElementById('screen')),
      newRun: box(document.getElementById('new-run')),
      answer: box(document.getElementById('answer')),
    };
  });
const answerInView = (layout) => inside(layout.answer, layout.screen) && inside(layout.answer, layout.view);

// Answers a rocket of `ounces` through to the question of another, and says
// yes to it, or no (then the run ends at its pause).
async function rocket(page, ounces, another = 'y') {
  await answer(page, 'c', prompts.drogue);
  await answer(page, 'n', prompts.weight);
  await answer(page, String(ounces), prompts.note);
  await answer(page, 'n', prompts.another);
  await answer(page, another, another === 'y' ? (s) => s.endsWith(prompts.kind) : prompts.pause);
}

// WCAG's contrast ratio of two CSS colours, rgb() or rgba() as computed.
function contrast(foreground, background) {
  const luminance = (colour) => {
    const [r, g, b] = colour
      .match(/[\d.]+/g)
      .slice(0, 3)
      .map(Number)
      .map((c) => {
        const v = c / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(foreground), luminance(background)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// Each generated case run in turn (run(case) checks it), every failing one
// named by describe(case); then none may have failed. An error of the
// harness stops at once: only an assertion is a case that failed.
async function everyCase(cases, describe, run, what) {
  const failed = [];
  for (const each of cases) {
    try {
      await run(each);
    } catch (error) {
      if (!(error instanceof assert.AssertionError)) throw error;
      failed.push(`${describe(each)}: ${error.message}`);
      console.log(`      ${settings.engine}: ${describe(each)}: FAILED`);
    }
  }
  assert.deepStrictEqual(failed, [], what);
}

module.exports = {
  everyCase,
  prompts,
  macRoman,
  bytes,
  screenText,
  caretAt,
  selectInAnswer,
  settings,
  waitFor,
  promptCount,
  answer,
  upToWeight,
  circular40,
  freshRun,
  handed,
  resultLine,
  inside,
  layoutOf,
  answerInView,
  rocket,
  contrast,
};
