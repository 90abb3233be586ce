// The page, opened from disk alone in an empty folder, in one browser engine
// at desktop, phone and narrow phone sizes and at 200 % zoom (some scenarios
// at 400 %, or a phone on its side with large text), driven through a table of
// scenarios as its users meet it: typing, editing, input methods, keyboards,
// screen readers, small screens. Each scenario also names a deliberate break
// of the page; with --breaks, each break is built into a copy of the page and
// the scenario must then fail, which shows that it tests what it says.
// Usage: node page-test.js PAGE VERSION ENGINE BINARY [BROWSER] [--breaks]
//        node page-test.js --list   (each scenario's name, sizes and engines)
//   ENGINE is chromium or firefox (BINARY: the browser), or webkit (BINARY:
//   WebKitWebDriver, BROWSER: WebKitGTK's MiniBrowser).
'use strict';
const assert = require('assert');
const fs = require('fs');
const { fileURLToPath } = require('url');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const drivers = require('./page-drivers');
const { breakPage, describeChange, withScriptChanged } = require('./breaks');
const golden = require('./golden');
const { currentRunText } = require('./current-run');
const { forgetKept } = require('./kept-storage');
const keptScenarios = require('./kept-scenarios');
const { startWatchedRun } = require('./watched-run');
const { pollUntil } = require('./poll');
const { Host } = require('./static-host');
const { describe: describeLoad, loadCases, stalledServer, stalls } = require('./load-cases');

const args = process.argv.slice(2);
const checkBreaks = args.includes('--breaks');
const [pagePath, version, engine, binary, browserBinary] = args.filter((a) => a !== '--breaks');
const screenshots = process.env.QUILLORA_SCREENSHOTS;
// QUILLORA_SCENARIO=<words>[|<words>...]: only the scenarios whose names
// include them.
const only = process.env.QUILLORA_SCENARIO;

const sizes = {
  desktop: { width: 1280, height: 800 },
  phone: { width: 390, height: 844, scale: 3, touch: true },
  narrow: { width: 320, height: 568, scale: 2, touch: true },
  zoomed: { width: 640, height: 400, scale: 2 }, // 1280 x 800 at 200 %
  zoomed400: { width: 320, height: 200, scale: 4 }, // 1280 x 800 at 400 %: only where asked for
  // A phone on its side with its keyboard open and its text at 200 %: only
  // where asked for.
  landscape: { width: 844, height: 170, scale: 3, touch: true, text: '200%' },
};
const usualSizes = ['desktop', 'phone', 'narrow', 'zoomed'];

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
let patience = 120000;

// Waits until the screen's text includes test (a string) or passes it (a
// function), and returns that text.
function waitFor(page, test, what, timeout = patience) {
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

// The generated load timings (load-cases.js): CI's are these; QUILLORA_LOAD_SEED
// and QUILLORA_LOAD_CASES choose others.
const loadOptions = {
  seed: Number(process.env.QUILLORA_LOAD_SEED || 1),
  count: Number(process.env.QUILLORA_LOAD_CASES || 8),
};

// Where a tap lands on the page as it has loaded so far.
const tapPoint = (page, where) =>
  page.evaluate((target) => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    if (target === 'on the text') {
      const line = document.getElementById('output').getClientRects()[0];
      return [line.left + 5, line.top + line.height / 2];
    }
    if (target === 'on the answer') {
      const box = document.getElementById('answer').getBoundingClientRect();
      return [box.left + 1, box.top + box.height / 2];
    }
    return [screen.left + screen.width / 2, screen.bottom - 5];
  }, where);

// One generated case: the page served with a stall, the tap and the answers
// typed during it, the rest typed once each question shows; the screen at
// the pause must be typedLater.
async function typedWhileLoading(browser, text, loadCase, typedLater) {
  const { whole, half, tap } = loadCase;
  const server = await stalledServer(text, stalls[loadCase.stall](text));
  const early = await browser.newPage();
  try {
    const loading = early.goto(server.url).catch(() => {});
    await pollUntil(
      () =>
        early.evaluate(
          () =>
            document.getElementById('answer') &&
            document.getElementById('output').textContent.endsWith('-> '),
        ),
      { timeout: patience, interval: 30, what: 'the first question to show' },
    );
    if (tap !== 'none') {
      const [x, y] = await tapPoint(early, tap);
      await early.mouse.click(x, y);
    }
    // The caret in the answer box, tapped or not: on a phone, that is what
    // opens the keyboard.
    await pollUntil(
      () => early.evaluate(() => document.activeElement === document.getElementById('answer')),
      {
        timeout: patience,
        interval: 30,
        what: `the answer box to have the keyboard (tap: ${tap})`,
      },
    );
    for (const line of golden.answers.slice(0, whole)) {
      await early.keyboard.type(line);
      await early.keyboard.press('Enter');
    }
    if (half) await early.keyboard.type(half);
    server.release();
    await loading;
    const now = () => early.evaluate(currentRunText);
    for (let asked = whole; asked < golden.answers.length; asked++) {
      const typed = asked === whole ? half : '';
      await pollUntil(async () => promptCount(asked, typed)(await now()), {
        timeout: patience,
        interval: 30,
        failure: async () =>
          `waited for prompt ${asked + 1} after ${JSON.stringify(typed)}; the screen shows:\n${await now()}`,
      });
      await early.keyboard.type(golden.answers[asked].slice(typed.length));
      await early.keyboard.press('Enter');
    }
    const shown = await pollUntil(async () => (await now()).includes(prompts.pause) && now(), {
      timeout: patience,
      interval: 30,
      failure: async () => `the answers did not reach the pause; the screen shows:\n${await now()}`,
    });
    assert.strictEqual(shown, typedLater, 'the screen reads otherwise than for the same answers typed later');
  } finally {
    await early.close();
    await server.close();
  }
}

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
      timeout: patience,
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

const scenarios = [
  {
    name: 'a whole session; one Enter at the pause starts the next run',
    async run(page) {
      let shown = await waitFor(page, prompts.kind);
      assert.ok(shown.startsWith(`Quillora\u2122 Brellisto v${version} `), `the banner:\n${shown}`);
      // The session the README shows, screen and all, as a terminal shows it.
      for (const [asked, line] of golden.answers.entries()) {
        const promptShown = (s) => s.endsWith('-> ') && s.split('-> ').length === asked + 2;
        await waitFor(page, promptShown, `prompt ${asked + 1}`);
        await answer(page, line);
      }
      shown = await waitFor(page, prompts.pause);
      assert.strictEqual(shown.slice(0, golden.screen.length), golden.screen, 'the screen, as on a terminal');
      await page.press('Enter');
      shown = await waitFor(page, (s) => !s.includes('Thanks') && s.endsWith(prompts.kind), 'a new run');
      assert.ok(!shown.includes(prompts.ended), `no second Enter asked for:\n${shown}`);
      await answer(page, 'q', '-> q\n(x/c) -> '); // a wrong letter: the prompt again
      await answer(page, 'C', prompts.drogue); // either case
    },
    // The Enter at the pause not taken as the next run.
    breaks: [
      {
        module: 'core/machine.js',
        replace: 'afterRun',
        by: 'function afterRun(machine, effects) { endRun(machine, effects, true); }',
      },
    ],
  },
  {
    name: 'Backspace rubs out across a wrapped row',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      const long = '1234567890'.repeat(10);
      await page.type(long);
      const rows = await page.evaluate(() => {
        const tops = [...document.getElementById('answer').getClientRects()].map((r) => r.top);
        return new Set(tops).size;
      });
      assert.ok(rows > 1, `the answer of ${long.length} digits is on ${rows} row(s): it should wrap`);
      await page.press('Backspace', long.length);
      await answer(page, '40', prompts.note);
      const shown = await screenText(page);
      assert.ok(
        shown.includes(`${prompts.weight}40\n`) && !shown.includes('1234'),
        `what the screen shows after rubbing out:\n${shown}`,
      );
      assert.ok(shown.includes('Your 2.50 pound rocket'), `the program was handed 40:\n${shown}`);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n40\n'));
    },
    breakSize: 'desktop',
    breaks: [['white-space: pre-wrap; overflow-wrap: anywhere;', 'white-space: pre;']],
  },
  {
    name: 'Backspace on an empty answer leaves the prompt alone',
    async run(page) {
      await freshRun(page);
      await page.press('Backspace', 3);
      const shown = await screenText(page);
      assert.ok(shown.endsWith(prompts.kind), `the prompt after three Backspaces:\n${shown}`);
      await answer(page, 'x', prompts.drogue);
      assert.deepStrictEqual(await handed(page), bytes('x\n'));
    },
    breaks: [
      // Backspace on an empty answer rubs out the output.
      {
        module: 'page.js',
        add:
          "answer.addEventListener('keydown', (event) => { if (event.key === 'Backspace' && answer.textContent === '') " +
          "{ const last = document.getElementById('output').lastChild; last.textContent = last.textContent.slice(0, -1); } });",
      },
    ],
  },
  {
    name: 'line breaks in typed text count as Enter (LF, CR LF, CR, mixed)',
    async run(page) {
      await freshRun(page);
      await page.insertText('c\r\ny\r40\r\nn\nn\r');
      const shown = await waitFor(page, prompts.pause);
      // Echoed as typed ahead, as a terminal echoes it: all at the first prompt.
      assert.ok(
        shown.includes(`${prompts.kind}c\ny\n40\nn\nn\n`) && shown.includes(resultLine),
        `a whole session typed at once:\n${shown}`,
      );
      assert.deepStrictEqual(await handed(page), bytes('c\ny\n40\nn\nn\n'));
    },
    // No line break seen in typed text, and CR alone not one.
    breaks: [
      { module: 'core/typing.js', replace: 'hasLineBreak', by: 'function hasLineBreak() { return false; }' },
      {
        module: 'core/typing.js',
        replace: 'linesOf',
        by: 'function linesOf(text) { return text.split(/\\r\\n|\\n/); }',
      },
    ],
  },
  {
    name: 'rubbing out a whole answer hands nothing over',
    async run(page) {
      await freshRun(page);
      await answer(page, 'x', prompts.drogue);
      await page.type('y');
      await page.press('Control+d');
      await page.press('Enter');
      await page.type('123');
      await page.press('Backspace', 4);
      await answer(page, '16', prompts.note);
      const shown = await screenText(page);
      assert.ok(shown.includes(`${prompts.weight}\n16\n`), `the weight's line:\n${shown}`);
      assert.deepStrictEqual(await handed(page), bytes('x\ny\n16\n'));
    },
    // Only Firefox leaves a line feed of its own when the last character goes.
    breakEngines: ['firefox'],
    // A rub-out's own line feed taken as Enter.
    breaks: [
      { module: 'core/typing.js', replace: 'editedText', by: 'function editedText(raw) { return raw; }' },
    ],
  },
  {
    name: 'Ctrl-D hands over a partial answer; on an empty answer it ends input',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('4');
      await page.press('Control+d');
      await answer(page, '0', prompts.note);
      let shown = await screenText(page);
      assert.ok(
        shown.includes(`${prompts.weight}40\n`) && shown.includes('Your 2.50 pound rocket'),
        `4, Ctrl-D, 0, Enter:\n${shown}`,
      );
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n40\n'));
      await page.press('Control+d');
      shown = await waitFor(page, prompts.ended);
      assert.ok(shown.includes('Thanks for using Quillora\u00ae'), `end of input:\n${shown}`);
    },
    // Ctrl-D ends input even after a partial answer.
    breaks: [
      {
        // Ctrl-D after a word ends input, the word dropped.
        module: 'core/type-ahead.js',
        replace: 'endOfLine',
        by: 'function endOfLine(ahead) { ahead.endOfInput = true; }',
      },
    ],
  },
  {
    name: 'é and ™ echo as themselves and reach the program as Mac OS Roman',
    async run(page) {
      await freshRun(page);
      await answer(page, '\u00e9\u2122', '-> \u00e9\u2122\n(x/c) -> ');
      await page.insertText('e\u0301'); // e and a combining accent: é once composed
      await page.press('Enter');
      await waitFor(page, '-> \u00e9\n(x/c) -> ');
      await page.insertText('\u{1f680}'); // no byte for it in Mac OS Roman
      await answer(page, '', '-> ?\n(x/c) -> ');
      assert.deepStrictEqual(await handed(page), bytes([0x8e, 0xaa], '\n', [0x8e], '\n?\n'));
    },
    breaks: [
      {
        module: 'core/charset.js',
        replace: 'fitToProgram',
        by:
          'function fitToProgram(text) { return Array.from(text, (c) => ' +
          "(reachesProgram(c) ? (byteOf.has(c) ? c : '?') : '')).join(''); }", // not composed first
      },
    ],
  },
  {
    name: 'the output reaches the accessibility tree; the answer box is named after its question',
    async run(page) {
      await freshRun(page);
      await circular40(page);
      // What a screen reader says goes to a log of its own, unnamed (a screen
      // reader would say its name before every line it reads out), holding
      // the newest output alone, without the echo of the answer: the
      // screen reader said the answer's keys as they were typed.
      const check = async (question) => {
        const names = await page.accessibleNames();
        if (names) {
          assert.ok(
            names.some((name) => name.includes(resultLine)),
            `the result line is not in the accessibility tree: ${JSON.stringify(names.slice(-20))}`,
          );
          assert.ok(
            names.includes(question),
            `no text box named ${JSON.stringify(question)}: ` + JSON.stringify(names.slice(-5)),
          );
        }
        // Where the driver cannot read the accessibility tree, the markup
        // that builds it stands in (and is checked everywhere).
        const markup = await page.evaluate(() => {
          const log = document.getElementById('spoken');
          const box = document.getElementById('answer');
          return [
            log.getAttribute('role'),
            log.closest('[aria-hidden]') === null,
            log.hasAttribute('aria-label'),
            log.children.length,
            log.textContent,
            box.getAttribute('role'),
            box.getAttribute('aria-label'),
            document.querySelectorAll('[role=log], [aria-live]').length,
          ];
        });
        assert.deepStrictEqual(markup, ['log', true, false, 1, said, 'textbox', question, 1]);
      };
      let said = await page.evaluate(() => document.getElementById('spoken').textContent);
      assert.ok(
        said.startsWith('\n') && said.includes(resultLine) && said.endsWith(prompts.note),
        `the log holds ${JSON.stringify(said)}`,
      );
      await check('See note about rocket parachute sizes?(y/n) ->');
      await answer(page, 'n', prompts.another);
      said = '\nCalculate a parachute size for another rocket?\n(y/n) -> ';
      await check('Calculate a parachute size for another rocket? (y/n) ->');
    },
    breaks: [
      ['<div id="spoken" role="log">', '<div id="spoken" role="log" aria-hidden="true">'],
      // The answer box named the same whatever it asks.
      {
        module: 'spoken.js',
        replace: 'nameAnswer',
        by: "function nameAnswer() { answer.setAttribute('aria-label', 'Your answer'); }",
      },
    ],
  },
  {
    name: 'keys typed after a click on the heading or a selection of output reach the answer',
    async run(page) {
      await freshRun(page);
      await page.click('h1');
      await answer(page, 'x', prompts.drogue);
      await page.evaluate(() => {
        document.activeElement.blur();
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('output'));
        getSelection().removeAllRanges();
        getSelection().addRange(range);
      });
      await answer(page, 'n', prompts.weight);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n'));
    },
    sizes: ['desktop', 'phone'],
    // Keys typed with nothing focused lost.
    breaks: [{ module: 'page.js', replace: 'keysToAnswer', by: 'function keysToAnswer() {}' }],
  },
  {
    name: 'an insertion that cannot be stopped hands over its lines once',
    async run(page) {
      await freshRun(page);
      // As Chromium commits an input method's text: a beforeinput that
      // cannot be cancelled, the text put in with a line break of its own to
      // hold the caret, then the input event.
      await page.evaluate(() => {
        const box = document.getElementById('answer');
        box.focus();
        box.dispatchEvent(
          new InputEvent('beforeinput', {
            inputType: 'insertText',
            data: 'x\n',
            bubbles: true,
            cancelable: false,
          }),
        );
        box.textContent = 'x\n\n';
        getSelection().collapse(box.firstChild, 2);
        box.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: 'x\n', bubbles: true }));
      });
      await waitFor(page, prompts.drogue);
      await answer(page, 'n', prompts.weight);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n'));
      const shown = await screenText(page);
      assert.ok(shown.includes(`${prompts.kind}x\n\nWill`), `the echo:\n${shown}`);
    },
    sizes: ['desktop'],
    // An insertion that cannot be stopped not remembered for its input event.
    breaks: [
      { module: 'core/machine.js', replace: 'rememberUncancelled', by: 'function rememberUncancelled() {}' },
    ],
  },
  {
    name: 'a line break an input method composes and then commits is one Enter',
    async run(page) {
      await freshRun(page);
      // The events as the engines send them, Chromium's and Firefox's orders
      // both: the composition shown in the answer with a line break of the
      // browser's own, then committed, then (Firefox) an input event after.
      await page.evaluate(() => {
        const box = document.getElementById('answer');
        box.focus();
        box.dispatchEvent(new CompositionEvent('compositionstart', { data: '', bubbles: true }));
        box.dispatchEvent(
          new InputEvent('beforeinput', {
            inputType: 'insertCompositionText',
            data: 'c\n',
            isComposing: true,
            bubbles: true,
            cancelable: false,
          }),
        );
        box.textContent = 'c\n\n';
        getSelection().collapse(box.firstChild, 2);
        box.dispatchEvent(
          new InputEvent('input', {
            inputType: 'insertCompositionText',
            data: 'c\n',
            isComposing: true,
            bubbles: true,
          }),
        );
        box.dispatchEvent(new CompositionEvent('compositionend', { data: 'c\n', bubbles: true }));
        box.dispatchEvent(
          new InputEvent('input', { inputType: 'insertCompositionText', data: 'c\n', bubbles: true }),
        );
      });
      await waitFor(page, prompts.drogue);
      await answer(page, 'n', prompts.weight);
      assert.deepStrictEqual(await handed(page), bytes('c\nn\n'));
      const shown = await screenText(page);
      // The echo, then the program's own blank line, as on a terminal.
      assert.ok(shown.includes(`${prompts.kind}c\n\nWill`), `the echo:\n${shown}`);
    },
    sizes: ['desktop'],
    // What the browser made of the composition taken as the answer.
    breaks: [
      {
        module: 'core/machine.js',
        replace: 'takeComposed',
        by: 'function takeComposed(machine, event, effects) { machine.composing = null; fitAnswer(machine, event, effects); }',
      },
    ],
  },
  {
    name: 'Tab goes from the answer to New run and Shift+Tab back; New run works from the keyboard (Enter and Space)',
    async run(page) {
      await freshRun(page);
      const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
      for (const key of ['Enter', ' ']) {
        await page.click('#screen');
        assert.strictEqual(await focused(), 'answer', 'a tap on the screen does not reach the answer');
        await answer(page, 'x', prompts.drogue);
        await page.press('Tab');
        assert.strictEqual(await focused(), 'new-run', 'Tab from the answer did not reach New run');
        await page.press('Shift+Tab');
        assert.strictEqual(
          await focused(),
          'answer',
          'Shift+Tab from New run did not come back to the answer',
        );
        await page.press('Tab');
        await page.press(key);
        await waitFor(
          page,
          (s) => !s.includes(prompts.drogue) && s.endsWith(prompts.kind),
          `a new run from New run and ${JSON.stringify(key)}`,
        );
      }
      // Last: once focus has left the page, a headless Firefox does not give
      // it back to a click. Tab from New run is the browser's: where it goes
      // next (out of the page, round to its start, or nowhere, as Chromium
      // does at a phone's size) the page does not hold it back.
      await page.evaluate(() => {
        window.tabHeld = null;
        window.addEventListener('keydown', (event) => {
          if (event.key === 'Tab') window.tabHeld = event.defaultPrevented;
        });
      });
      await page.click('#screen');
      await page.press('Tab');
      await page.press('Tab');
      assert.strictEqual(await page.evaluate(() => window.tabHeld), false, 'Tab from New run was held back');
    },
    breaks: [
      {
        // Tab kept in the answer box
        module: 'page.js',
        add: "answer.addEventListener('keydown', (event) => { if (event.key === 'Tab') event.preventDefault(); });",
      },
      // New run out of the Tab order
      ['<button id="new-run" type="button">', '<button id="new-run" type="button" tabindex="-1">'],
    ],
    separateBreaks: true,
  },
  {
    name: 'typed while the page loads, whenever it stalls and wherever it is tapped, the answers read as if typed after each question',
    engines: ['chromium', 'firefox'],
    why: "WebKit's WebDriver waits for a page to load before it types",
    async run(page, browser) {
      // The same answers typed as the program asks them: what the screen must read.
      for (const [asked, line] of golden.answers.entries()) {
        await waitFor(page, promptCount(asked), `prompt ${asked + 1}`);
        await answer(page, line);
      }
      const typedLater = await waitFor(page, prompts.pause);
      const text = fs.readFileSync(fileURLToPath(await page.evaluate(() => location.href)), 'utf8');
      const failed = [];
      for (const loadCase of loadCases(golden.answers, loadOptions)) {
        try {
          await typedWhileLoading(browser, text, loadCase, typedLater);
        } catch (error) {
          if (!(error instanceof assert.AssertionError)) throw error;
          failed.push(`${describeLoad(loadCase)}: ${error.message}`);
          console.log(`      ${engine}: ${describeLoad(loadCase)}: FAILED`);
        }
      }
      assert.deepStrictEqual(failed, [], 'cases whose screen differs from the answers typed later');
    },
    sizes: ['desktop'],
    breaks: [
      // what was typed early never handed over
      {
        module: 'core/machine.js',
        replace: 'takeEarly',
        by: 'function takeEarly(machine) { machine.waits = false; return false; }',
      },
      // the answer box without the keyboard until the script comes
      ['enterkeyhint="send" autofocus>', 'enterkeyhint="send">'],
      // a tap before the page's script has come takes the keyboard away
      ['["click", toAnswer],', ''],
    ],
    separateBreaks: true,
  },
  {
    name: 'at every prompt and at the pause the answer box has a line of its own height, inside the screen',
    async run(page) {
      await freshRun(page);
      const box = () =>
        page.evaluate(() => {
          const answer = document.getElementById('answer').getBoundingClientRect();
          const screen = document.getElementById('screen');
          const visible = screen.getBoundingClientRect();
          return {
            answer: answer.toJSON(),
            screen: visible.toJSON(),
            line: parseFloat(getComputedStyle(screen).lineHeight),
          };
        });
      const check = async (where) => {
        const at = await box();
        const why = `${where}: ${JSON.stringify(at)}`;
        assert.ok(at.answer.height >= 0.8 * at.line, `the answer box has no line's height, ${why}`);
        assert.ok(inside(at.answer, at.screen), `the answer box is outside the screen, ${why}`);
      };
      await check('the first question');
      for (const [keys, next] of [
        ['c', prompts.drogue],
        ['y', prompts.weight],
        ['40', prompts.note],
        ['n', prompts.another],
        ['n', prompts.pause],
      ]) {
        await answer(page, keys, next);
        // The pause's line is written with the pause: its answer's line is the one after it.
        if (next === prompts.pause)
          await pollUntil(() => page.evaluate(() => window.waiting), { timeout: patience });
        await check(`after ${keys}`);
      }
    },
    sizes: ['desktop', 'phone'],
    breaks: [
      [
        '#answer:empty::before { content: ""; display: inline-block; height: 1.3em; vertical-align: top; }',
        '',
      ],
    ],
  },
  {
    name: 'runs follow each other on one screen, each marked where it begins, whatever starts it',
    async run(page) {
      await freshRun(page);
      const whole = () => page.evaluate(() => document.getElementById('screen').textContent);
      const marks = () =>
        page.evaluate(() =>
          [...document.querySelectorAll('#screen .run-start')].map((mark) => [
            mark.getAttribute('role'),
            mark.getAttribute('aria-label'),
            mark.textContent,
          ]),
        );
      // A rocket to the pause, and the Enter the page asks for there.
      await circular40(page);
      await answer(page, 'n', prompts.another);
      await answer(page, 'n', prompts.pause);
      await page.press('Enter');
      await waitFor(page, (s) => s.endsWith(prompts.kind) && !s.includes(resultLine), 'the next run');
      const afterPause = await whole();
      assert.ok(afterPause.includes(resultLine), `Enter at the pause wiped the result:\n${afterPause}`);
      assert.ok(afterPause.includes(prompts.pause), `the pause's line went:\n${afterPause}`);
      // New run in the middle of a run; then Ctrl-C and Enter.
      await answer(page, 'x', prompts.drogue);
      await page.click('#new-run');
      await waitFor(
        page,
        (s) => s.endsWith(prompts.kind) && !s.includes(prompts.drogue),
        'a run from New run',
      );
      await page.click('#screen');
      await page.type('c');
      await page.press('Control+c');
      await waitFor(page, prompts.ended, 'the run ended by Ctrl-C');
      await page.press('Enter');
      await waitFor(page, (s) => s.endsWith(prompts.kind) && !s.includes('^C'), 'a run after Ctrl-C');
      const all = await whole();
      assert.ok(
        all.includes(resultLine) && all.includes(`${prompts.drogue}`) && all.includes('(x/c) -> c^C'),
        `an earlier run's output went:\n${all}`,
      );
      // The first run (the page's own), the watched one, and three more.
      assert.deepStrictEqual(
        await marks(),
        [2, 3, 4, 5].map((run) => ['separator', `Run ${run}`, '']),
        'each run after the first is marked where it begins, with no text on the screen',
      );
    },
    sizes: ['desktop', 'phone'],
    breaks: [
      {
        // each run on an empty screen
        module: 'core/screen.js',
        replace: 'beginRun',
        by:
          'function beginRun(screen) { const runs = screen.runs + 1; Object.assign(screen, createScreen(), { runs }); ' +
          "return [{ type: 'cancelFrame' }, { type: 'clear' }, { type: 'toEnd', all: true }]; }",
      },
    ],
  },
  {
    name: 'with scripts off the page explains itself, and asks for no key or tap',
    engines: ['chromium'],
    why: 'only Chromium turns scripts off for one page from the test',
    async run(page, browser) {
      const url = await page.evaluate(() => location.href);
      const raw = await browser.newPage();
      try {
        await raw.setJavaScriptEnabled(false);
        await raw.goto(url);
        const shown = await raw.evaluate(() => {
          const visible = (selector) => {
            const element = document.querySelector(selector);
            return !!element && element.getClientRects().length > 0;
          };
          return {
            heading: visible('h1'),
            explained: visible('.trouble'),
            screen: visible('#screen'),
            newRun: visible('#new-run'),
            text: document.body.innerText,
          };
        });
        const why = JSON.stringify(shown);
        assert.ok(shown.heading && shown.explained, `the heading or the explanation is not shown: ${why}`);
        assert.ok(!shown.screen, `an empty screen is shown: ${why}`);
        assert.ok(!shown.newRun, `New run is shown: ${why}`);
        assert.ok(!/press Enter|Send/.test(shown.text), `the page asks for a key: ${why}`);
      } finally {
        await raw.close();
      }
    },
    sizes: ['desktop'],
    breaks: [['#screen, #new-run, #how .keys { display: none; }', '#output { display: none; }']],
  },
  {
    name: 'after every answer the answer box and New run are in view, and the page itself never scrolls',
    async run(page) {
      await freshRun(page);
      // Enough rockets to seal several blocks of the transcript, each answer
      // waited for and then looked at: in view within a few frames, and
      // staying there with nothing typed. Emptying a long answer moves the
      // screen back a row, which a browser may report after the output it
      // brings.
      const session = [];
      for (let i = 0; i < 8; i++)
        session.push(
          // refused, and long enough to wrap onto a row of its own at a phone's width
          ['q'.repeat(60), '(x/c) -> '],
          ['c', prompts.drogue],
          ['n', prompts.weight],
          [String(20 + i), prompts.note],
          ['n', prompts.another],
          ['y', prompts.kind],
        );
      for (const [index, [keys, next]] of session.entries()) {
        const count = (await screenText(page)).split(next).length;
        await answer(page, keys);
        await waitFor(
          page,
          (s) => s.endsWith(next) && s.split(next).length > count,
          `answer ${index + 1}'s prompt`,
        );
        await pollUntil(async () => answerInView(await layoutOf(page)), {
          timeout: 3000,
          interval: 50,
          failure: async () =>
            `after answer ${index + 1} (${keys}) the answer box is out of view: ` +
            JSON.stringify(await layoutOf(page)),
        });
        const layout = await layoutOf(page);
        assert.ok(!layout.pageScrolls, `after answer ${index + 1} the page itself scrolls`);
        assert.ok(inside(layout.newRun, layout.view), `New run is out of view: ${JSON.stringify(layout)}`);
      }
    },
    breakSize: 'phone',
    // Firefox and WebKit scroll the caret into view by themselves at times,
    // when it moves in the frame the output comes in: a page that does not
    // follow the output is out of view in them only sometimes. Chromium
    // never does, so the break fails there every time.
    breakEngines: ['chromium'],
    breaks: [
      // never following
      {
        module: 'transcript.js',
        replace: 'toEnd',
        by: 'function toEnd() { screen.scrollTop = 0; model.atEnd(transcript, 0); }',
      },
    ],
  },
  {
    name: 'after a block is sealed the answer box stands right after its prompt, named after it',
    async run(page) {
      await freshRun(page);
      // Where the output's last character and the answer box stand, and the
      // box's name beside the screen's last line.
      const where = () =>
        page.evaluate(() => {
          const output = document.getElementById('output');
          const box = document.getElementById('answer');
          const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
          let last = null;
          for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.data) last = node;
          const range = document.createRange();
          range.setStart(last, last.data.length - 1);
          range.setEnd(last, last.data.length);
          const rects = box.getClientRects();
          const lines = output.textContent.split('\n');
          return {
            prompt: range.getBoundingClientRect().toJSON(),
            box: rects.length ? rects[0].toJSON() : null,
            name: box.getAttribute('aria-label'),
            lastLine: lines[lines.length - 1],
          };
        });
      const check = async (after) => {
        const at = await where();
        const why = `${after}: ${JSON.stringify(at)}`;
        assert.ok(
          at.box && Math.abs(at.box.top - at.prompt.top) <= 2,
          `the answer box is not on its prompt's line, ${why}`,
        );
        assert.ok(at.box.left >= at.prompt.right - 1, `the answer box is not after its prompt, ${why}`);
        assert.ok(
          at.name.endsWith(at.lastLine.trim()),
          `the answer box is not named after its prompt, ${why}`,
        );
      };
      // Three rockets pasted: their output comes in one frame, prompt and
      // all, and seals a block of it.
      // (The screen is drawn a frame after the program writes, so it may
      // end with an earlier rocket's question while the program has read
      // the last: what tells that all three came through is three more
      // questions on it.)
      const asked = (shown) => shown.split(prompts.kind).length - 1;
      const askedBefore = asked(await screenText(page));
      const until = (await handed(page)).length + 'c\nn\n30\nn\ny\n'.length * 3;
      await page.insertText('c\nn\n30\nn\ny\n'.repeat(3));
      await pollUntil(
        async () => {
          const shown = await screenText(page);
          return (
            (await handed(page)).length >= until &&
            shown.endsWith(prompts.kind) &&
            asked(shown) === askedBefore + 3
          );
        },
        { timeout: patience, interval: 30, what: 'the pasted rockets to come through' },
      );
      await check('after three rockets pasted');
      // And answer by answer.
      for (let i = 0; i < 2; i++) {
        for (const [keys, next] of [
          ['c', prompts.drogue],
          ['n', prompts.weight],
          [String(30 + i), prompts.note],
          ['n', prompts.another],
          ['y', prompts.kind],
        ]) {
          await answer(page, keys, next);
          await check(`after the answer ${keys}`);
        }
      }
    },
    sizes: ['desktop', 'phone'],
    // The prompt sealed into a block with the lines before it, in every frame
    // (a paste's output may come in more than one, under load).
    breaks: [
      // a frame's lines as one piece, however many blocks they fill
      {
        module: 'core/blocks.js',
        replace: 'blockPieces',
        by: 'function blockPieces(text) { return text ? [text] : []; }',
      },
      { module: 'core/blocks.js', replace: 'isFull', by: 'const isFull = () => true;' }, // sealed at every frame
      // the unfinished line (the prompt) never shown
      {
        module: 'core/blocks.js',
        replace: 'splitFinished',
        by: "function splitFinished(text) { return [text.slice(0, text.lastIndexOf('\\n') + 1), '']; }",
      },
    ],
  },
  {
    name: 'with output selected and nothing focused, Ctrl-C copies it and leaves the focus alone',
    async run(page) {
      await freshRun(page);
      await page.evaluate(() => {
        document.activeElement.blur();
        window.copyPrevented = null;
        window.addEventListener('keydown', (event) => {
          window.copyPrevented = event.defaultPrevented;
        });
        const text =
          document.getElementById('output').firstChild.firstChild ||
          document.getElementById('output').firstChild;
        const range = document.createRange();
        range.setStart(text, 0);
        range.setEnd(text, 8);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
      });
      await page.press('Control+c');
      const after = await page.evaluate(() => ({
        focused: document.activeElement === document.getElementById('answer'),
        selected: getSelection().toString(),
        prevented: window.copyPrevented,
      }));
      assert.deepStrictEqual(
        after,
        { focused: false, selected: 'Quillora', prevented: false },
        'Ctrl-C on selected output did not copy it',
      );
      const shown = await screenText(page);
      assert.ok(!shown.includes('^C') && !shown.includes(prompts.ended), `the run ended:\n${shown}`);
    },
    sizes: ['desktop'],
    // Ctrl with nothing focused taken for typing into the answer.
    breaks: [
      {
        module: 'page.js',
        add: "document.addEventListener('keydown', (event) => { if (event.ctrlKey) giveAnswerTheKeyboard(); }, true);",
      },
    ],
  },
  {
    name: 'at the pause, Ctrl-D ends the run and keeps its results on the screen',
    async run(page) {
      await freshRun(page);
      for (const line of golden.answers) await answer(page, line);
      await waitFor(page, prompts.pause);
      await page.press('Control+d');
      const shown = await waitFor(page, prompts.ended);
      assert.ok(
        shown.includes(resultLine) && shown.includes('Thanks for using'),
        `the results went:\n${shown}`,
      );
      assert.strictEqual(await page.evaluate(() => window.runs), 1, 'a new run began');
    },
    sizes: ['desktop'],
    breaks: [
      {
        // the end of input taken as the pause's answer
        module: 'core/type-ahead.js',
        replace: 'read',
        by:
          'function read(ahead, size) { if (ahead.paused) ahead.answered = true; ' +
          'if (ahead.ready.length) return Uint8Array.from(ahead.ready.splice(0, size)); ' +
          'if (!ahead.endOfInput) return null; ahead.endOfInput = false; return new Uint8Array(0); }',
      },
    ],
  },
  {
    name: 'a paste that runs on past the last answer leaves the pause waiting for a fresh Enter',
    async run(page) {
      await freshRun(page);
      await page.insertText(`${golden.answers.join('\n')}\n\n`);
      // The pause shown, and the program waiting at it with the results on
      // the screen: the line typed ahead of it did not answer it.
      await pollUntil(
        () =>
          page.evaluate(
            (pause) => window.waiting && document.getElementById('screen').textContent.includes(pause),
            prompts.pause,
          ),
        { timeout: patience, interval: 50, what: 'the pause to wait for an Enter' },
      );
      const shown = await screenText(page);
      assert.ok(shown.includes(resultLine), `the results went:\n${shown}`);
      assert.strictEqual(
        await page.evaluate(() => window.runs),
        1,
        'the line typed ahead answered the pause',
      );
      await page.press('Enter');
      await waitFor(
        page,
        (text) => !text.includes(prompts.pause) && text.endsWith(prompts.kind),
        'a new run',
      );
    },
    sizes: ['desktop'],
    // The program reads a paste whole and drops what it read ahead itself;
    // the page must drop what it holds, which it holds when reads come a
    // line at a time (as a terminal's do): both made so, the line answers.
    breaks: [
      // what was typed ahead kept at the pause
      {
        module: 'core/type-ahead.js',
        replace: 'pause',
        by: 'function pause(ahead) { ahead.paused = true; }',
      },
      {
        // a line at a time, whatever the read asks for
        module: 'core/type-ahead.js',
        replace: 'read',
        by:
          'function read(ahead, size) { if (ahead.ready.length) { if (ahead.paused) ahead.answered = true; ' +
          'return Uint8Array.from(ahead.ready.splice(0, ahead.ready.indexOf(0x0a) + 1 || size)); } ' +
          'if (!ahead.endOfInput) return null; ahead.endOfInput = false; return new Uint8Array(0); }',
      },
    ],
  },
  {
    name: 'reading back: older output, or the last, selected or scrolled to, stays in view while the viewport changes; typing brings the end back',
    async run(page) {
      await freshRun(page);
      for (let i = 0; i < 4; i++) await rocket(page, 30 + i);
      // Where the reader is: back at the banner with its line selected (a
      // long press, to copy it), at the last result with it selected, or
      // scrolled back to the banner with nothing selected. A long press on
      // output takes the keyboard away from the answer box: a browser brings
      // a focused text box back into view as the viewport shrinks, whatever
      // the page does.
      for (const where of ['banner', 'last', 'scrolled']) {
        await page.resize(page.size.width, page.size.height);
        await page.evaluate((at) => {
          document.activeElement.blur();
          const screen = document.getElementById('screen');
          const walker = document.createTreeWalker(document.getElementById('output'), NodeFilter.SHOW_TEXT);
          const texts = [];
          while (walker.nextNode()) texts.push(walker.currentNode);
          const text =
            at === 'last'
              ? texts.filter((node) => node.data.includes('pound rocket needs')).at(-1)
              : texts[0];
          const start = at === 'last' ? text.data.lastIndexOf('Your ') : 0;
          const range = document.createRange();
          range.setStart(text, start);
          range.setEnd(text, text.data.indexOf('\n', start));
          getSelection().removeAllRanges();
          if (at === 'scrolled') {
            screen.scrollTop = 0;
          } else {
            screen.scrollTop = at === 'last' ? screen.scrollHeight : 0;
            getSelection().addRange(range);
          }
          window.readerAt = range;
        }, where);
        const readingInView = () =>
          page.evaluate(() => {
            const screen = document.getElementById('screen');
            const rect = window.readerAt.getBoundingClientRect();
            const box = screen.getBoundingClientRect();
            return {
              inView: rect.top >= box.top - 1 && rect.bottom <= box.bottom + 1 && rect.height > 0,
              selected: getSelection().toString(),
              line: window.readerAt.toString(),
              rect: rect.toJSON(),
              screen: box.toJSON(),
              scrollTop: screen.scrollTop,
            };
          });
        const { width, height } = page.size;
        // The keyboard (or a toolbar) opening and closing, twice over; each
        // time the screen is given a moment to be laid out anew (the line's
        // block may be drawn a frame late), but must not be scrolled away.
        for (const viewHeight of [Math.round(height * 0.55), height, Math.round(height * 0.45), height]) {
          await page.resize(width, viewHeight);
          await page.evaluate(
            () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
          );
          await pollUntil(
            async () => {
              const seen = await readingInView();
              return seen.inView && (where === 'scrolled' || seen.selected === seen.line);
            },
            {
              timeout: 2000,
              interval: 50,
              failure: async () =>
                `${where}: at ${width} x ${viewHeight} the line went out of view: ${JSON.stringify(await readingInView())}`,
            },
          );
        }
      }
      // Typing brings the end back: with the selection let go and the caret
      // back in the answer (which did not scroll to it), a key.
      await page.evaluate(() => {
        const box = document.getElementById('answer');
        box.focus({ preventScroll: true });
        getSelection().collapse(box, 0);
      });
      await page.type('c');
      await pollUntil(async () => answerInView(await layoutOf(page)), {
        timeout: 3000,
        interval: 50,
        failure: async () =>
          `typing did not bring the answer back into view: ${JSON.stringify(await layoutOf(page))}`,
      });
      await page.press('Enter');
      await waitFor(page, (s) => s.endsWith(prompts.drogue));
    },
    sizes: ['phone'],
    breaks: [
      // the screen follows the output whatever the reader does
      { module: 'transcript.js', replace: 'following', by: 'function following() { return true; }' },
      // the screen taken to its end as the viewport changes, wherever the reader is
      {
        module: 'page.js',
        replace: 'keepLatestLineInView',
        by: "function keepLatestLineInView() { toEnd(); answer.scrollIntoView({ block: 'nearest' }); }",
      },
      // a selected line let go out of view as the viewport shrinks
      { module: 'core/following.js', replace: 'scrollToShow', by: 'function scrollToShow() { return 0; }' },
    ],
    separateBreaks: true,
  },
  {
    name: 'printed, the whole session is on paper: banner, every result and the end, without the button',
    async run(page) {
      await freshRun(page);
      const weights = [11, 22, 33, 44, 55, 66, 77, 88, 99, 110];
      for (const [index, ounces] of weights.entries()) {
        await rocket(page, ounces, index < weights.length - 1 ? 'y' : 'n');
      }
      const shown = await screenText(page);
      const results = shown
        .split('\n')
        .filter((line) => line.startsWith('Your ') && line.includes(' needs a '));
      assert.strictEqual(results.length, weights.length, `the screen's results:\n${results.join('\n')}`);
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-print-'));
      try {
        // On Letter too: no page holds only the end's few lines.
        const printedOn = {};
        for (const format of ['Letter', 'A4']) {
          const paper = path.join(folder, `${format}.pdf`);
          fs.writeFileSync(paper, await page.pdf(format));
          printedOn[format] = execFileSync('pdftotext', ['-layout', paper, '-']).toString();
          const sheets = printedOn[format].split('\f').filter((text) => text.trim() !== '');
          const last = sheets[sheets.length - 1].split('\n').filter((line) => line.trim() !== '');
          assert.ok(
            last.some((line) => !line.includes(prompts.pause)),
            `on ${format}, the last page holds only the pause: ${JSON.stringify(last)}`,
          );
        }
        const printed = printedOn.A4;
        const pages = printed.split('\f').filter((text) => text.trim() !== '').length;
        assert.ok(pages > 1, `the session fits on ${pages} page: make it longer`);
        const flat = printed.replace(/\s+/g, ' ');
        for (const line of [
          `Quillora\u2122 Brellisto v${version}`,
          "Do you want an X-form or circular 'chute?",
          ...results,
          'Thanks for using Quillora',
        ]) {
          assert.ok(
            flat.includes(line.replace(/\s+/g, ' ')),
            `the print lacks ${JSON.stringify(line)}:\n${printed}`,
          );
        }
        assert.ok(!flat.includes('New run'), `the print shows the New run button:\n${printed}`);
        for (const control of ['Save', 'Copy', 'Clear']) {
          assert.ok(!new RegExp(`\\b${control}\\b`).test(flat), `the print shows ${control}:\n${printed}`);
        }
      } finally {
        fs.rmSync(folder, { recursive: true, force: true });
      }
    },
    sizes: ['desktop'],
    engines: ['chromium'],
    why: 'only Chromium prints a page to PDF for a driver',
    breaks: [
      ['@media print {', '@media not all {'],
      // the end's lines left to a page of their own
      ['#screen { widows: 4; orphans: 2; }', ''],
      // the controls for what is kept printed
      ['#controls, #status, #kept-note, #clear-dialog { display: none; }', ''],
    ],
    separateBreaks: true,
  },
  {
    name: 'on its side with large text, the page fits: it never scrolls and New run stays in view',
    async run(page) {
      await freshRun(page);
      await answer(page, 'c', prompts.drogue);
      const layout = await layoutOf(page);
      assert.ok(!layout.pageScrolls, `the page itself scrolls: ${JSON.stringify(layout)}`);
      assert.ok(inside(layout.newRun, layout.view), `New run is out of view: ${JSON.stringify(layout)}`);
      assert.ok(answerInView(layout), `the answer box is out of view: ${JSON.stringify(layout)}`);
    },
    sizes: ['landscape'],
    breaks: [['#screen { min-height: 0; margin-top: 0.2rem; }', '']],
  },
  {
    name: 'light and dark: colour-scheme declared, contrast at least 4.5:1',
    async run(page, browser) {
      for (const scheme of ['light', 'dark']) {
        const emulated = await browser.setColorScheme(page, scheme);
        if (!emulated && scheme === 'dark') break; // the engine's own preference only
        const colours = await page.evaluate(() => {
          const style = (id) => getComputedStyle(id ? document.getElementById(id) : document.body);
          const pair = (s, background) => [s.color, background || s.backgroundColor];
          const page = style();
          const button = style('new-run');
          const buttonBack = /rgba\(.*, 0\)|transparent/.test(button.backgroundColor)
            ? page.backgroundColor
            : button.backgroundColor;
          return {
            scheme: getComputedStyle(document.documentElement).colorScheme,
            page: pair(page),
            screen: pair(style('screen')),
            button: pair(button, buttonBack),
          };
        });
        assert.match(colours.scheme, /light/);
        assert.match(colours.scheme, /dark/);
        for (const part of ['page', 'screen', 'button']) {
          const ratio = contrast(...colours[part]);
          assert.ok(
            ratio >= 4.5,
            `${scheme}: the ${part}'s text has a contrast of ${ratio.toFixed(2)}: ` +
              JSON.stringify(colours[part]),
          );
        }
      }
    },
    sizes: ['desktop'],
    breaks: [['--screen-text: #111111;', '--screen-text: #999999;']],
  },
  {
    name: 'at 400 % zoom the header leaves the screen its room',
    async run(page) {
      await freshRun(page);
      const layout = await page.evaluate(() => {
        const header = document.querySelector('header').getBoundingClientRect();
        const how = getComputedStyle(document.getElementById('how'));
        return {
          header: header.bottom + scrollY, // as laid out, however the page has scrolled
          view: innerHeight,
          pageScrolls: document.scrollingElement.scrollHeight > innerHeight + 1,
          how: how.display,
          screen: document.getElementById('screen').getBoundingClientRect().height,
        };
      });
      assert.ok(layout.header <= layout.view / 4, `the header takes ${layout.header} of ${layout.view} px`);
      assert.ok(!layout.pageScrolls, 'the page itself scrolls');
      assert.notStrictEqual(layout.how, 'none', 'the instructions are gone for screen readers too');
      await answer(page, 'x', prompts.drogue);
    },
    sizes: ['zoomed400'],
    breaks: [['@media (max-height: 20rem)', '@media (max-height: 1px)']],
  },
  {
    name: 'New run and the controls beside it have an edge of at least 3:1 against the page',
    async run(page, browser) {
      for (const scheme of ['light', 'dark']) {
        const emulated = await browser.setColorScheme(page, scheme);
        if (!emulated && scheme === 'dark') break;
        for (const id of ['new-run', 'save', 'copy', 'clear']) {
          const colours = await page.evaluate((which) => {
            const button = getComputedStyle(document.getElementById(which));
            return [
              button.borderTopColor,
              getComputedStyle(document.body).backgroundColor,
              parseFloat(button.borderTopWidth),
            ];
          }, id);
          assert.ok(colours[2] >= 1, `${scheme}: ${id} has no edge`);
          assert.ok(
            contrast(colours[0], colours[1]) >= 3,
            `${scheme}: ${id}'s edge against the page: ${colours}`,
          );
        }
      }
    },
    sizes: ['desktop'],
    breakEngines: ['webkit'], // the others draw a clear edge of their own
    breaks: [
      ['color: var(--text); background: var(--page); border: 1px solid var(--edge);', ''],
      ['border: 1px solid var(--edge); color: var(--text); background: var(--page);', ''],
    ],
    separateBreaks: true,
  },
  {
    name: 'in forced colours the focus still shows',
    async run(page, browser) {
      if (!(await browser.emulateForcedColors(page))) return; // Chromium alone emulates them
      await freshRun(page);
      const outline = await page.evaluate(() => {
        document.getElementById('answer').focus();
        const style = getComputedStyle(document.getElementById('screen'));
        return [style.outlineStyle, parseFloat(style.outlineWidth)];
      });
      assert.ok(outline[0] !== 'none' && outline[1] >= 2, `the screen's outline when focused: ${outline}`);
    },
    sizes: ['desktop'],
    breakEngines: ['chromium'],
    breaks: [['#screen:focus-within { outline: 3px solid Highlight; outline-offset: 1px; }', '']],
  },
  {
    name: 'served over http, the page asks for nothing beside it, not even an icon',
    http: true,
    async run(page, browser, requests) {
      await freshRun(page);
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            if (document.readyState === 'complete') resolve();
            else addEventListener('load', resolve);
          }),
      );
      await answer(page, 'x', prompts.drogue);
      // (WebKit's driver loads the page twice, to size its window.)
      assert.deepStrictEqual([...new Set(requests)], ['/'], 'what the page asked the server for');
    },
    sizes: ['desktop'],
    // Headless Chromium and WebKit's MiniBrowser ask for no icon at all.
    breakEngines: ['firefox'],
    breaks: [['<link rel="icon"', '<link rel="x-icon"']],
  },
  {
    name: 'each character has a cell of its own: no ligatures, no padded letters',
    async run(page) {
      // In the screen's own font, and in a Courier, whose f-ligatures WebKit
      // would use unless the screen turns them off.
      const widths = await page.evaluate(() => {
        const probe = document.createElement('span');
        document.getElementById('output').append(probe);
        const measure = (text) => {
          probe.textContent = text;
          return probe.getBoundingClientRect().width;
        };
        const result = {};
        for (const font of ['', 'courier']) {
          probe.style.fontFamily = font;
          result[font || 'screen'] = ['mmmmmmmmmm', 'ffffffffff', 'fifififi\u00e9\u2122', 'flflflflfl'].map(
            measure,
          );
        }
        probe.remove();
        return result;
      });
      for (const [font, [expected, ...others]] of Object.entries(widths)) {
        for (const width of others) {
          assert.ok(
            Math.abs(width - expected) < 0.5,
            `ten characters in ${font} measure ${widths[font].join(', ')}`,
          );
        }
      }
    },
    sizes: ['desktop'],
    breakEngines: ['webkit'], // the others use no ligatures in these fonts anyway
    breaks: [['font-variant-ligatures: none; font-feature-settings: "liga" 0, "calt" 0;', '']],
  },
  {
    name: 'Ctrl-C ends the run where it stands; Enter then starts the next',
    async run(page) {
      await freshRun(page);
      await page.type('x');
      await page.press('Control+c');
      const shown = await waitFor(page, prompts.ended);
      assert.ok(shown.includes('(x/c) -> x^C') && !shown.includes('Thanks for using'), `Ctrl-C:\n${shown}`);
      await page.press('Enter');
      await waitFor(page, (s) => !s.includes('^C') && s.endsWith(prompts.kind), 'a new run');
    },
    breaks: [
      {
        // Ctrl-C with no echo
        module: 'core/machine.js',
        replace: 'interrupt',
        by:
          "function interrupt(machine, effects) { if (machine.life !== 'running' && machine.life !== 'paused') return; " +
          "setAnswer(machine, '', 0, effects); endRun(machine, effects); }",
      },
    ],
  },
  {
    name: 'a pasted tab reaches the program and stands at the next eight-column stop',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      // 3, a tab, 0: the weight is 3, and the 0 is left for the next question.
      await page.insertText('3\t0\n');
      let shown = await waitFor(page, prompts.note);
      assert.ok(
        shown.includes(`${prompts.weight}3\t0\n`) &&
          shown.includes('Your 0.19 pound rocket needs a 15.03 inch x-form parachute.'),
        `3, a tab and 0 at the weight:\n${shown}`,
      );
      // Where the 0 after the tab stands, in character cells from the line's start.
      const column = await page.evaluate(() => {
        const output = document.getElementById('output');
        const walker = document.createTreeWalker(output, NodeFilter.SHOW_TEXT);
        const range = document.createRange();
        let cell = null;
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const at = node.data.indexOf('3\t0');
          if (at < 0) continue;
          range.setStart(node, at + 2);
          range.setEnd(node, at + 3);
          cell = range.getBoundingClientRect();
        }
        // A cell's width from twenty of them: WebKit rounds a single one.
        const banner = document.createTreeWalker(output, NodeFilter.SHOW_TEXT).nextNode();
        range.setStart(banner, 0);
        range.setEnd(banner, 20);
        const first = range.getBoundingClientRect();
        return (cell.left - first.left) / (first.width / 20);
      });
      const prompt = `Your rocket's weight in ounces? -> 3`.length;
      assert.ok(
        Math.abs(column - (Math.floor(prompt / 8) + 1) * 8) < 0.5, // WebKit rounds to pixels
        `the 0 after the tab is in column ${column}, not at the stop after column ${prompt}`,
      );
      // Other control characters, pasted, never reach the program; nor does DEL.
      await page.insertText('\x01n\x7f\x1b\n');
      shown = await waitFor(page, prompts.another);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n3\t0\nn\n'));
    },
    sizes: ['desktop', 'zoomed'], // a line of 40 columns wraps on a phone
    breaks: [
      {
        module: 'core/charset.js',
        replace: 'reachesProgram',
        by: "const reachesProgram = (character) => character >= ' ' && character !== '\\x7f';", // no tab
      },
    ],
  },
  {
    name: 'Ctrl-D and Ctrl-C work with Shift held or Caps Lock on',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('4');
      await page.press('Control+Shift+d');
      await answer(page, '0', prompts.note);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n40\n'));
      await page.press('Control+D'); // as Caps Lock sends it: an upper-case key, no Shift
      await waitFor(page, prompts.ended);
      await page.press('Enter');
      await waitFor(page, (s) => !s.includes(prompts.ended) && s.endsWith(prompts.kind), 'a new run');
      for (const key of ['Control+Shift+c', 'Control+C']) {
        await page.type('x');
        await page.press(key);
        const shown = await waitFor(page, prompts.ended, `${key} ends the run`);
        assert.ok(shown.includes('(x/c) -> x^C'), `${key}:\n${shown}`);
        await page.press('Enter');
        await waitFor(page, (s) => !s.includes('^C') && s.endsWith(prompts.kind), 'a new run');
      }
    },
    breaks: [
      // the letters as they come: Shift or Caps Lock makes them others
      { module: 'core/keys.js', replace: 'letterOf', by: 'const letterOf = (key) => key;' },
    ],
  },
  {
    name: 'Ctrl-C with text selected copies it, and the run goes on',
    async run(page) {
      await freshRun(page);
      await page.type('xyz');
      await page.evaluate(() => {
        window.copyPrevented = null;
        window.addEventListener('keydown', (event) => {
          window.copyPrevented = event.defaultPrevented;
        });
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('answer'));
        getSelection().removeAllRanges();
        getSelection().addRange(range);
      });
      await page.press('Control+c');
      assert.strictEqual(
        await page.evaluate(() => window.copyPrevented),
        false,
        'Ctrl-C with a selection did not reach the browser, which copies',
      );
      const shown = await screenText(page);
      assert.ok(!shown.includes('^C') && !shown.includes(prompts.ended), `the run ended:\n${shown}`);
      await page.press('Backspace'); // the selected answer, rubbed out
      await answer(page, 'x', prompts.drogue);
      assert.deepStrictEqual(await handed(page), bytes('x\n'));
    },
    breaks: [
      // Ctrl-C ends the run with text selected too
      { module: 'editing.js', replace: 'selectionCollapsed', by: 'const selectionCollapsed = () => true;' },
    ],
  },
  {
    name: 'text pasted inside the answer leaves the caret right after it',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('40');
      await selectInAnswer(page, 1);
      await page.insertText('\x017'); // a control character, dropped, then 7
      assert.deepStrictEqual(await caretAt(page), ['470', 2], 'after pasting 7 between 4 and 0');
      await page.insertText('2\n1'); // a line break: 472 goes, 10 stays
      await waitFor(page, prompts.note);
      assert.deepStrictEqual(await caretAt(page), ['10', 1], 'after pasting a line break inside');
      await page.press('Backspace');
      await page.press('Enter');
      await waitFor(page, `${prompts.note}0\n(y/n) -> `);
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n472\n0\n'));
    },
    breaks: [
      // the caret counted in what the browser put in, not in what is kept
      { module: 'core/typing.js', replace: 'keptBefore', by: 'const keptBefore = (text, at) => at;' },
      {
        // the caret at the end of what is kept, whatever stands after it
        module: 'core/typing.js',
        replace: 'typedInto',
        by:
          'function typedInto(current, text, start, end) { const lines = linesOf(current.slice(0, start) + text + current.slice(end)); ' +
          'const rest = fitToProgram(lines.pop()); return { lines: lines.map(fitToProgram), rest, caret: rest.length }; }',
      },
      {
        // a line break put in by the browser: all of the answer handed over, what is after the caret too
        module: 'core/typing.js',
        replace: 'browsersEdit',
        by:
          'function browsersEdit(raw, at, shown, running) { if (halfACharacter(raw)) return { wait: true }; ' +
          "if (!running && raw !== '') return { clear: true }; if (hasLineBreak(raw)) return { typed: raw, kept: '' }; " +
          'return { answer: fitToProgram(raw), caret: keptBefore(raw, at) }; }',
      },
    ],
  },
  {
    name: 'text pasted over a selection in the answer replaces it; a character beyond 16 bits is one ?',
    async run(page) {
      await freshRun(page);
      await upToWeight(page);
      await page.type('4000');
      await selectInAnswer(page, 1, 3);
      await page.insertText('7');
      assert.deepStrictEqual(await caretAt(page), ['470', 2], 'after pasting 7 over the 00 of 4000');
      await selectInAnswer(page, 3);
      await page.insertText('\u{1F680}');
      assert.deepStrictEqual(await caretAt(page), ['470?', 4], 'after pasting a rocket');
      await page.press('Backspace', 4);
      // Over a selection again, a line break with it: 47 goes, the last 0 stays.
      await page.type('4000');
      await selectInAnswer(page, 1, 3);
      await page.insertText('7\n');
      await waitFor(page, prompts.note);
      assert.deepStrictEqual(
        await caretAt(page),
        ['0', 0],
        'after pasting 7 and a line break over the 00 of 4000',
      );
      assert.deepStrictEqual(await handed(page), bytes('x\nn\n47\n'));
    },
    // Firefox puts a pasted line break in itself (the page then takes the
    // answer as it finds it), so what is pasted over a selection there never
    // comes to the arithmetic the first break spoils.
    breakEngines: ['chromium', 'webkit'],
    breaks: [
      {
        // the selection kept: what is pasted goes before it
        module: 'core/typing.js',
        replace: 'typedInto',
        by:
          'function typedInto(current, text, start, end) { const lines = linesOf(current.slice(0, start) + text + current.slice(start)); ' +
          'const after = current.length - end; const rest = fitToProgram(lines.pop()); ' +
          'return { lines: lines.map(fitToProgram), rest, caret: Math.max(0, rest.length - after) }; }',
      },
      // a character beyond 16 bits waited on for ever
      {
        module: 'core/typing.js',
        replace: 'halfACharacter',
        by: 'const halfACharacter = (text) => /[\\ud800-\\udfff]/.test(text);',
      },
    ],
    separateBreaks: true,
  },
  {
    name: 'a long paste runs through to the pause with every result on screen; the bell ends',
    async run(page) {
      await freshRun(page);
      await page.evaluate(() => {
        const screen = document.getElementById('screen');
        window.rang = false;
        new MutationObserver(() => {
          if (screen.classList.contains('bell')) window.rang = true;
        }).observe(screen, { attributes: true, attributeFilter: ['class'] });
      });
      // Padded lines: well over 4 KiB, as a paste of many rockets is.
      const rockets = 40;
      const pad = ' '.repeat(40);
      const input =
        `c${pad}\ny${pad}\n40${pad}\nn${pad}\ny${pad}\n`.repeat(rockets - 1) +
        `c${pad}\ny${pad}\n40${pad}\nn${pad}\nn${pad}\n`;
      assert.ok(input.length > 8192, `the paste is ${input.length} characters`);
      await page.insertText(input);
      const shown = await waitFor(page, prompts.pause, 'the pause', 4 * patience);
      const results = shown.split(resultLine).length - 1;
      assert.strictEqual(results, rockets, `${results} of ${rockets} results on screen`);
      assert.ok(shown.indexOf(prompts.pause) > shown.lastIndexOf(resultLine), 'the pause is last');
      await pollUntil(
        () =>
          page.evaluate(() => window.rang && !document.getElementById('screen').classList.contains('bell')),
        {
          timeout: patience,
          interval: 30,
          failure: () => 'the bell flashed and did not stop, or never flashed',
        },
      );
    },
    sizes: ['desktop', 'phone'],
    breaks: [
      // a bell that never ends
      {
        module: 'transcript.js',
        replace: 'ringBell',
        by: "function ringBell() { screen.classList.add('bell'); }",
      },
      { module: 'core/blocks.js', replace: 'scrollbackLines', by: 'const scrollbackLines = 100;' },
    ],
    separateBreaks: true,
  },
  {
    name: 'nothing from a run appears after its end line, however the keys arrive',
    async run(page) {
      await freshRun(page);
      // Answers pasted, and Ctrl-C in the same moment: the program is still
      // working through them when the run ends.
      const answers = 'x\nn\n40\ny\ny\n'.repeat(5);
      await page.evaluate((text) => {
        const box = document.getElementById('answer');
        box.focus();
        document.execCommand('insertText', false, text);
        box.dispatchEvent(
          new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true, cancelable: true }),
        );
      }, answers);
      await waitFor(page, prompts.ended);
      // The abandoned program reads on until it has taken every answer.
      await pollUntil(async () => (await handed(page)).length >= answers.length, {
        timeout: patience,
        interval: 30,
        failure: async () => `the program took ${(await handed(page)).length} bytes`,
      });
      await page.type('zz'); // typed after the end: not an answer to anything
      const shown = await screenText(page);
      assert.ok(shown.endsWith(`${prompts.ended}]\n`), `after the end line:\n${shown.slice(-300)}`);
    },
    sizes: ['desktop'],
    // WebKit runs the program through every pasted answer before the key
    // that follows arrives, so there the run cannot be ended in mid-work.
    breakEngines: ['chromium', 'firefox'],
    breaks: [
      {
        // an abandoned run's output shown
        module: 'core/machine.js',
        replace: 'written',
        by: "function written(machine, { bytes }, effects) { effects.push({ type: 'show', text: decodeOutput(bytes) }); }",
      },
    ],
  },
  {
    // What keeps the cost of a keystroke and of a pasted rocket flat after
    // hundreds of rockets, checked as the transcript grows: finished lines
    // sealed into blocks that are laid out apart and skipped out of view,
    // each frame's output one node however many writes it took, the oldest
    // blocks dropped past the scrollback, the screen reader's region one
    // block. (What it costs in time is bench/web-long-use's.)
    name: 'after hundreds of rockets the screen is still made of a bounded number of blocks laid out apart',
    async run(page) {
      await freshRun(page);
      // Each rocket of its own weight (the nth rocket n ounces), so that the
      // screen tells which rockets it still shows.
      // The rockets the screen shows, by their weights. (The weight in
      // pounds, to two places, tells the ounces: they are whole.)
      const rocketsShown = (shown) =>
        (shown.match(/Your \d+\.\d\d pound/g) || []).map((line) =>
          Math.round(parseFloat(line.slice(5)) * 16),
        );
      let pasted = 0;
      // Waits until the last rocket pasted has its result on the screen and
      // the program asks for the next: on a slow machine a paste's output
      // takes many frames to come through.
      const paste = async (rockets) => {
        let input = '';
        for (let i = 0; i < rockets; i++) input += `c\ny\n${++pasted}\ny\ny\n`;
        const until = (await handed(page)).length + input.length;
        await page.insertText(input);
        await pollUntil(
          async () => {
            const shown = await screenText(page);
            return (
              (await handed(page)).length >= until &&
              shown.endsWith(prompts.kind) &&
              rocketsShown(shown).pop() === pasted
            );
          },
          {
            timeout: patience * 2,
            interval: 50,
            failure: async () =>
              `the paste of rockets up to ${pasted} did not come through to the next prompt:\n` +
              `${(await screenText(page)).slice(-300)}`,
          },
        );
      };
      const shape = () =>
        page.evaluate(() => {
          const output = document.getElementById('output');
          // (A run's mark is none of them: it holds no lines.)
          const blocks = [...output.children].filter((block) => !block.classList.contains('run-start'));
          const sealed = blocks.filter((block) => block.classList.contains('lines'));
          const style = sealed.length ? getComputedStyle(sealed[0]) : null;
          const lines = (block) => block.textContent.split('\n').length - 1;
          return {
            blocks: blocks.length,
            sealed: sealed.length,
            open: blocks.length - sealed.length,
            openLines: blocks.length > sealed.length ? lines(blocks[blocks.length - 1]) : 0,
            nodes:
              output.querySelectorAll('*').length + [...blocks].reduce((n, b) => n + b.childNodes.length, 0),
            lines: output.textContent.split('\n').length,
            laidOutApart:
              !style || (/content|paint/.test(style.contain) && style.contentVisibility === 'auto'),
            spoken: document.getElementById('spoken').childNodes.length,
            banner: output.textContent.startsWith('Quillora'),
          };
        });
      let previous = null;
      for (let rockets = 50; rockets <= 700; rockets += 50) {
        await paste(50);
        const now = await shape();
        const why = `after ${rockets} rockets: ${JSON.stringify(now)}`;
        assert.ok(now.open <= 1 && now.openLines < 32, `lines not sealed into blocks, ${why}`);
        assert.ok(now.laidOutApart, `the blocks are not laid out apart, ${why}`);
        // A paste is worked through before the next frame: its output is a
        // node or two, not one a write.
        assert.ok(now.nodes <= 3 * now.blocks + 4, `a node for every write, ${why}`);
        assert.ok(now.lines <= 10000 + 200, `the screen keeps more than its scrollback, ${why}`);
        assert.ok(now.spoken <= 1, `the screen reader's region keeps ${now.spoken} blocks, ${why}`);
        if (previous && rockets > 650) {
          assert.ok(now.blocks <= previous.blocks + 1, `the blocks keep growing past the scrollback, ${why}`);
          assert.ok(!now.banner, `the oldest lines are kept past the scrollback, ${why}`);
        }
        previous = now;
      }
      // Past the scrollback the oldest rockets went, and all the latest
      // stayed, in order, up to the last one pasted.
      const shown = rocketsShown(await screenText(page));
      const want = Array.from({ length: shown.length }, (_, i) => pasted - shown.length + 1 + i);
      assert.deepStrictEqual(shown, want, 'the rockets on the screen are not the latest, in order');
      assert.ok(
        shown.length >= 400 && shown.length < pasted,
        `the screen shows ${shown.length} of ${pasted} rockets: its scrollback is 10 000 lines`,
      );
      // The latest stay, and the program is still handed exactly what is
      // typed. (Each prompt is on the screen many times over by now: the end
      // of the screen is what tells that this rocket's result has come.)
      const handedBefore = (await handed(page)).length;
      for (const key of ['c', 'y', '40']) await answer(page, key);
      await waitFor(
        page,
        (shown) =>
          shown.endsWith(
            `${resultLine}\nYou also need a 25.57 inch drogue parachute.\n\nSee note about rocket parachute sizes?(y/n) -> `,
          ),
        'the last result',
      );
      assert.deepStrictEqual((await handed(page)).slice(handedBefore), bytes('c\ny\n40\n'));
    },
    sizes: ['desktop'],
    breaks: [
      // nothing ever sealed
      { module: 'core/screen.js', replace: 'sealOpenBlock', by: 'function sealOpenBlock() {}' },
      // shown at every write, not once a frame
      {
        module: 'core/screen.js',
        replace: 'showSoon',
        by: 'function showSoon(screen, ops) { ops.push(...frame(screen)); }',
      },
      // no scrollback
      { module: 'core/screen.js', replace: 'dropOldest', by: 'function dropOldest() {}' },
      { module: 'core/blocks.js', replace: 'scrollbackLines', by: 'const scrollbackLines = 2000;' },
      {
        // the newest blocks dropped, not the oldest
        module: 'core/screen.js',
        replace: 'dropOldest',
        by:
          'function dropOldest(screen, ops) { const count = oldestToDrop(screen.sealed, scrollbackLines); if (!count) return; ' +
          "const start = screen.sealed.length - count; screen.sealed.splice(start, count); ops.push({ type: 'drop', start, count }); }",
      },
    ],
    separateBreaks: true,
  },
  {
    name: 'a page whose script was changed after it was built does not run it',
    // One byte of the page's script changed: its hash no longer matches the
    // one the content policy names.
    page: (html) => withScriptChanged(html, (script) => `${script} `),
    errorsExpected: true,
    async run(page) {
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            if (document.readyState === 'complete') resolve();
            else addEventListener('load', resolve);
          }),
      );
      // The page's script would have run by the time the page has loaded,
      // as the module's script before it did: it names the answer box after
      // the first question at once (the first screen itself is in the page).
      const [named, moduleRan] = await page.evaluate(() => [
        document.getElementById('answer').getAttribute('aria-label'),
        typeof createQuillora === 'function',
      ]);
      assert.strictEqual(named, 'Your answer', 'the changed script ran');
      assert.ok(moduleRan, "the module's script, unchanged, did not run");
      if (engine === 'chromium') {
        // Trusted Types: no HTML is ever written from a string.
        const refused = await page.evaluate(() => {
          try {
            document.createElement('div').innerHTML = '<b>text</b>';
            return false;
          } catch (error) {
            return true;
          }
        });
        assert.ok(refused, 'HTML written from a string was let through');
      }
    },
    sizes: ['desktop'],
    // The policy back to any inline script at all.
    breaks: [["script-src 'sha256-", "script-src 'unsafe-inline' 'wasm-unsafe-eval'; x-src 'sha256-"]],
  },
  {
    name: 'when the module cannot start, the page says so',
    // A stricter policy than the page's own: no WebAssembly may be compiled.
    page: (html) => html.replace(" 'wasm-unsafe-eval'", ''),
    errorsExpected: true,
    async run(page) {
      const message = await pollUntil(
        () =>
          page.evaluate(() => {
            const trouble = document.querySelector('.trouble[role=alert]');
            return trouble ? trouble.textContent : '';
          }),
        { timeout: patience, what: 'the page to say it cannot start' },
      );
      assert.match(message, /cannot start in this browser/);
      await page.press('Enter'); // asks for a new run, which cannot start either
      const alerts = await page.evaluate(() => document.querySelectorAll('[role=alert]').length);
      assert.strictEqual(alerts, 1, 'the page says more than once that it cannot start');
    },
    sizes: ['desktop', 'narrow'],
    breaks: [
      // neither failure to compile nor failure to instantiate reported
      {
        module: 'run.js',
        replace: 'compileModule',
        by:
          "function compileModule() { try { compiled = WebAssembly.compile(moduleBytes(document.getElementById('module').textContent.trim())); } " +
          'catch (error) { compiled = Promise.reject(error); } }',
      },
      {
        module: 'run.js',
        replace: 'instantiate',
        by:
          'function instantiate(imports, receive) { compiled.then((module) => WebAssembly.instantiate(module, imports))' +
          '.then((instance) => receive(instance)); return {}; }',
      },
    ],
  },
];

scenarios.push(...keptScenarios({ waitFor, promptCount, patience: () => patience }));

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

// The page alone, from a web server of our own on 127.0.0.1, for as long as
// `use` runs.
async function served(text, use) {
  const host = new Host(new Map([['index.html', Buffer.from(text)]]));
  const url = await host.start();
  try {
    return await use(url, host.requests);
  } finally {
    await host.stop();
  }
}

async function runScenario(browser, scenario, html, sizeName, folder) {
  const text = scenario.page ? await scenario.page(html) : html;
  if (scenario.http) {
    return served(text, (url, requests) => runScenarioAt(browser, scenario, url, sizeName, requests));
  }
  const file = path.join(folder, 'quillora.html');
  fs.writeFileSync(file, text);
  return runScenarioAt(browser, scenario, `file://${file}`, sizeName);
}

async function runScenarioAt(browser, scenario, url, sizeName, requests) {
  const size = sizes[sizeName];
  const page = await browser.open(url, size, { preload: scenario.preload });
  try {
    // Large text, as a phone's text size setting gives it.
    if (size.text)
      await page.evaluate((text) => {
        document.documentElement.style.fontSize = text;
      }, size.text);
    await scenario.run(page, browser, requests, url);
    if (!scenario.errorsExpected) {
      assert.deepStrictEqual(page.errors || [], [], 'errors on the page');
      assert.deepStrictEqual(page.refused || [], [], 'requests beyond the page itself');
    }
    if (screenshots) {
      const name = `${engine}-${sizeName}-${scenarios.indexOf(scenario) + 1}.png`;
      await page.screenshot(path.join(screenshots, name));
    }
  } finally {
    // Each scenario starts on a page that keeps nothing from the one before.
    await forgetKept(page).catch(() => {});
    await page.close();
  }
}

// The table, as a maintainer reads it: no page and no browser needed.
function listScenarios() {
  for (const scenario of scenarios) {
    const where = scenario.engines ? ` (${scenario.engines.join(', ')} only)` : '';
    console.log(`${scenario.name}: ${(scenario.sizes || usualSizes).join(', ')}${where}`);
  }
}

async function main() {
  if (args.includes('--list')) return listScenarios();
  const html = fs.readFileSync(pagePath, 'utf8');
  assert.ok(
    Buffer.byteLength(html) <= 1 << 20,
    `the page is ${Buffer.byteLength(html)} bytes, more than 1 MiB`,
  );
  assert.ok(/<noscript>[^<]*<p[^>]*>[^<]*cannot start/.test(html), 'no <noscript> message');
  // What the page shows before the program runs is what the program shows
  // first: its screen up to the first prompt, as on a terminal.
  const firstScreen = html.match(/<span id="output"><span>([^<]*)<\/span>/);
  const unescape = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  assert.ok(firstScreen, 'the page has no first screen written in');
  assert.strictEqual(
    unescape(firstScreen[1]),
    golden.screen.slice(0, golden.screen.indexOf('-> ') + 3),
    'the first screen written into the page',
  );
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-page-'));
  const browser = await drivers.launch(engine, binary, browserBinary);
  const failures = [];
  try {
    const chosen = scenarios.filter(
      (scenario) => !only || only.split('|').some((words) => scenario.name.includes(words)),
    );
    for (const scenario of chosen) {
      if (scenario.engines && !scenario.engines.includes(engine)) {
        console.log(`skip  ${engine}: ${scenario.name}: ${scenario.why}`);
        continue;
      }
      for (const size of scenario.sizes || usualSizes) {
        try {
          await runScenario(browser, scenario, html, size, folder);
          console.log(`ok    ${engine} ${size}: ${scenario.name}`);
        } catch (error) {
          failures.push(`${engine} ${size}: ${scenario.name}: ${error.message}`);
          console.log(`FAIL  ${engine} ${size}: ${scenario.name}\n${error.stack}`);
        }
      }
    }
    if (checkBreaks) {
      patience = 4000;
      for (const scenario of chosen) {
        if (scenario.engines && !scenario.engines.includes(engine)) continue;
        if (scenario.breakEngines && !scenario.breakEngines.includes(engine)) continue;
        // The replacements make one break, or (separateBreaks) one each.
        const sets = scenario.separateBreaks ? scenario.breaks.map((change) => [change]) : [scenario.breaks];
        for (const changes of sets) {
          const broken = await breakPage(html, changes);
          const size = scenario.breakSize || (scenario.sizes || ['desktop'])[0];
          const which =
            `${engine} ${size}: ${scenario.name}` +
            (sets.length > 1 ? ` (break: ${describeChange(changes[0])})` : '');
          try {
            await runScenario(browser, scenario, broken, size, folder);
            failures.push(`${which}: passed with the page broken on purpose`);
            console.log(`FAIL  ${which}: passed with the page broken on purpose`);
          } catch (error) {
            // Only a check that fails counts: an error of the harness (a
            // browser that went away, a script of the test's that threw)
            // shows nothing about the page.
            if (!(error instanceof assert.AssertionError)) {
              failures.push(`${which}: broken on purpose, failed for another reason: ${error.message}`);
              console.log(`FAIL  ${which}: broken on purpose, failed for another reason\n${error.stack}`);
            } else {
              console.log(
                `ok    ${which}: fails when broken (${error.message.split('\n')[0].slice(0, 100)})`,
              );
            }
          }
        }
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (failures.length) {
    console.error(`FAIL: ${failures.length} case(s):\n${failures.join('\n')}`);
    process.exit(1);
  }
  console.log(`PASS: every scenario in ${engine}`);
}

main().catch((error) => {
  console.error(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
