// The page's scenarios for keyboards and screen readers: what the
// accessibility tree holds, where keys go, the Tab order, and Ctrl-C over
// selected output. page-test.js runs them, each with a break that must make
// it fail.
'use strict';
const assert = require('assert');
const {
  prompts,
  bytes,
  screenText,
  waitFor,
  answer,
  circular40,
  freshRun,
  handed,
  resultLine,
} = require('./helpers');

module.exports = [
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
];
