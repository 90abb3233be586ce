// The page's scenarios for loading: typed while the page loads (generated
// load timings), scripts off, served over http, a changed script refused,
// and a module that cannot start. page-test.js runs them, each with a break
// that must make it fail.
'use strict';
const assert = require('assert');
const fs = require('fs');
const { fileURLToPath } = require('url');
const { withScriptChanged } = require('../breaks');
const golden = require('../golden');
const { currentRunText } = require('../current-run');
const { pollUntil } = require('../poll');
const { describe: describeLoad, loadCases, serverFor } = require('../load-cases');
const { prompts, waitFor, promptCount, answer, freshRun, settings, everyCase } = require('./helpers');

// The generated load timings (load-cases.js): CI's are these; QUILLORA_LOAD_SEED
// and QUILLORA_LOAD_CASES choose others.
const loadOptions = {
  seed: Number(process.env.QUILLORA_LOAD_SEED || 1),
  count: Number(process.env.QUILLORA_LOAD_CASES || 8),
};
// Cases that once failed, kept beside CI's (seeds of the generator): in
// Firefox, text selected by a drag before the page's script came took every
// key typed after it.
const regressions = process.env.QUILLORA_LOAD_SEED ? [] : [100, 103];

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

const tapsOnTheText = ['double on the text', 'long on the text', 'dragged across the text'];
// A tap of the given kind at [x, y]: a double tap selects a word, a long
// press and a drag across the text may select some.
async function tapAt(page, tap, [x, y]) {
  if (tap.startsWith('double')) {
    await page.mouse.click(x, y, { count: 2 });
  } else if (tap.startsWith('long')) {
    await page.mouse.click(x, y, { delay: 800 });
  } else if (tap.startsWith('dragged')) {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 120, y, { steps: 5 });
    await page.mouse.up();
  } else {
    await page.mouse.click(x, y);
  }
}

// One generated case: the page served with a stall or as a dribble, the tap
// and the answers typed while it comes, the rest typed once each question
// shows; the screen at the pause must be typedLater.
async function typedWhileLoading(browser, text, loadCase, typedLater) {
  const { whole, half, tap } = loadCase;
  const server = await serverFor(text, loadCase);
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
      { timeout: settings.patience, interval: 30, what: 'the first question to show' },
    );
    const where = tapsOnTheText.includes(tap) ? 'on the text' : tap;
    if (tap !== 'none') await tapAt(early, tap, await tapPoint(early, where));
    // The caret in the answer box, tapped or not: on a phone, that is what
    // opens the keyboard. Or the keys at once: they must reach the answer
    // all the same.
    if (loadCase.caret) {
      await pollUntil(
        () => early.evaluate(() => document.activeElement === document.getElementById('answer')),
        {
          timeout: settings.patience,
          interval: 30,
          what: `the answer box to have the keyboard (tap: ${tap})`,
        },
      );
    }
    for (const line of golden.answers.slice(0, whole)) {
      await early.keyboard.type(line);
      await early.keyboard.press('Enter');
    }
    if (half) await early.keyboard.type(half);
    // What the page says beside the screen while it loads, if that part of
    // it has come.
    const loadingSaid = await early.evaluate(() => document.getElementById('status')?.textContent ?? null);
    server.release();
    await loading;
    await server.done;
    const now = () => early.evaluate(currentRunText);
    for (let asked = whole; asked < golden.answers.length; asked++) {
      const typed = asked === whole ? half : '';
      await pollUntil(async () => promptCount(asked, typed)(await now()), {
        timeout: settings.patience,
        interval: 30,
        failure: async () =>
          `waited for prompt ${asked + 1} after ${JSON.stringify(typed)}; the screen shows:\n${await now()}`,
      });
      await early.keyboard.type(golden.answers[asked].slice(typed.length));
      await early.keyboard.press('Enter');
    }
    const shown = await pollUntil(async () => (await now()).includes(prompts.pause) && now(), {
      timeout: settings.patience,
      interval: 30,
      failure: async () => `the answers did not reach the pause; the screen shows:\n${await now()}`,
    });
    assert.strictEqual(shown, typedLater, 'the screen reads otherwise than for the same answers typed later');
    assert.strictEqual(
      await early.evaluate(() => document.getElementById('answer').textContent),
      '',
      'the answer box',
    );
    // It said it was loading while it loaded, and says so no more.
    assert.ok(
      loadingSaid === null || /loading/.test(loadingSaid),
      `while it loaded, the page said ${JSON.stringify(loadingSaid)}`,
    );
    assert.strictEqual(
      await early.evaluate(() => document.getElementById('status').textContent),
      '',
      'a note stays',
    );
  } finally {
    await early.close();
    await server.close();
  }
}

module.exports = [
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
      const cases = [
        ...loadCases(golden.answers, loadOptions),
        ...regressions.flatMap((seed) => loadCases(golden.answers, { seed, count: 1 })),
      ];
      await everyCase(
        cases,
        describeLoad,
        (loadCase) => typedWhileLoading(browser, text, loadCase, typedLater),
        'cases whose screen differs from the answers typed later',
      );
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
      // the loading note never goes
      { module: 'notes.js', replace: 'loaded', by: 'function loaded() {}' },
      // a tap on the screen before the page's script has come takes the keyboard away
      { module: 'early.js', replace: 'tapped', by: 'function tapped() {}' },
      // a key typed after a selection made while the page loads goes nowhere
      {
        module: 'early.js',
        replace: 'toAnswer',
        by:
          "function toAnswer() { const answer = document.getElementById('answer'); " +
          'if (!answer || document.activeElement === answer || !getSelection().isCollapsed) return; ' +
          'answer.focus(); getSelection().selectAllChildren(answer); getSelection().collapseToEnd(); }',
      },
    ],
    separateBreaks: true,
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
      if (settings.engine === 'chromium') {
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
        { timeout: settings.patience, what: 'the page to say it cannot start' },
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
