// The page's scenarios for runs and their ends: a whole session, runs one
// after another, the pause, Ctrl-C and Ctrl-D, long pastes, and nothing
// after a run has ended. page-test.js runs them, each with a break that
// must make it fail.
'use strict';
const assert = require('assert');
const golden = require('../golden');
const { pollUntil } = require('../poll');
const {
  prompts,

  screenText,
  waitFor,
  answer,
  circular40,
  freshRun,
  handed,
  resultLine,

  settings,
} = require('./helpers');

module.exports = [
  {
    name: 'a whole session; one Enter at the pause starts the next run',
    async run(page) {
      let shown = await waitFor(page, prompts.kind);
      assert.ok(shown.startsWith(`${golden.banner}\n`), `the banner:\n${shown}`);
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
        { timeout: settings.patience, interval: 50, what: 'the pause to wait for an Enter' },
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
      const shown = await waitFor(page, prompts.pause, 'the pause', 4 * settings.patience);
      const results = shown.split(resultLine).length - 1;
      assert.strictEqual(results, rockets, `${results} of ${rockets} results on screen`);
      assert.ok(shown.indexOf(prompts.pause) > shown.lastIndexOf(resultLine), 'the pause is last');
      await pollUntil(
        () =>
          page.evaluate(() => window.rang && !document.getElementById('screen').classList.contains('bell')),
        {
          timeout: settings.patience,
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
        timeout: settings.patience,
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
];
