// The page's scenarios for what it keeps on the device: loaded again in the
// middle of a run, opened afresh in a new tab, two tabs at once, Save, Copy,
// Share, Clear, storage refused and storage damaged. page-test.js runs them
// with the rest, and each names a break of the page that must make it fail.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const golden = require('../golden');
const { pollUntil } = require('../poll');
const { forgetKept } = require('../kept-storage');
const { fileURLToPath } = require('url');
const { closeCases, describeClose, holdingServer, stalls } = require('../load-cases');
const { currentRunText } = require('../current-run');
const { sleep } = require('../poll');

// The generated closed tabs (load-cases.js): CI's are these; QUILLORA_CLOSE_SEED
// and QUILLORA_CLOSE_CASES choose others.
const closeOptions = {
  seed: Number(process.env.QUILLORA_CLOSE_SEED || 1),
  count: Number(process.env.QUILLORA_CLOSE_CASES || 6),
};

// A tab opened as a first visit, which goes with no word to the page, as a
// phone discards one: the page hears no pagehide and no visibilitychange as
// it goes, and a timer of a quarter of a second or more never comes. What it
// keeps then is what it kept as each change showed. (Run before the page's
// scripts, so that its listeners come after these. The storage is emptied
// before the tab's first page reads it: a page closed just before may still
// have writes on their way.)
function firstVisitGoneWithoutAWord() {
  if (window.name !== 'quillora-first-visit') {
    localStorage.clear();
    sessionStorage.clear();
    window.name = 'quillora-first-visit';
  }
  const stop = (event) => event.stopImmediatePropagation();
  addEventListener('pagehide', stop);
  document.addEventListener('visibilitychange', stop, true);
  const setTimer = window.setTimeout.bind(window);
  window.setTimeout = (run, ms = 0, ...args) => (ms >= 250 ? 0 : setTimer(run, ms, ...args));
}

// One closed tab: a tab of its own, opened afresh, answered (the last key's
// echo on the screen), closed the case's moment after, and opened again;
// the rest answered there. The screen at the pause must be typedLater.
async function closedAndOpenedAgain(browser, url, size, closeCase, typedLater) {
  const { whole, half, after } = closeCase;
  const first = await browser.open(url, size, { preload: firstVisitGoneWithoutAWord });
  try {
    await answers(first, 0, whole);
    if (half) await first.type(half);
    await waitFor(first, promptCount(whole, half), `prompt ${whole + 1} with ${JSON.stringify(half)}`);
    await sleep(after);
  } finally {
    await first.close();
  }
  // What the closed tab kept reaches Chromium's storage a moment after the
  // tab has gone (it is handed over from the tab's own process): a person
  // reopening the app takes longer than that. A page beside it, which shares
  // its storage (Chromium gives every page from disk one) and runs none of
  // the page's scripts, waits for it.
  if (settings.engine === 'chromium') {
    const probeFile = path.join(path.dirname(fileURLToPath(url)), 'probe.html');
    fs.writeFileSync(probeFile, '<!DOCTYPE html><title>Probe</title>');
    const probe = await browser.open(`file://${probeFile}`, size);
    try {
      await until(
        probe,
        (typed) => {
          const last = localStorage.getItem('quillora-last');
          return !!last && localStorage.getItem(`quillora-answer-${last}`) === typed;
        },
        'what the closed tab kept to reach the storage',
        half,
      );
    } finally {
      await probe.close();
    }
  }
  const again = await browser.open(url, size);
  try {
    const now = () => again.evaluate(currentRunText);
    await pollUntil(async () => promptCount(whole, half)(await now()), {
      timeout: settings.patience,
      interval: 30,
      failure: async () =>
        `opened again, it did not come back to prompt ${whole + 1} with ${JSON.stringify(half)}:\n${await now()}`,
    });
    await until(again, () => document.readyState === 'complete', 'the page');
    await again.type(golden.answers[whole].slice(half.length));
    await again.press('Enter');
    await answers(again, whole + 1, golden.answers.length);
    await waitFor(again, atPause, 'the pause');
    assert.strictEqual(await now(), typedLater, 'the session reads otherwise than typed in one tab');
  } finally {
    // Forgotten, and nothing written as it goes: a write on its way after
    // the tab has closed would land in the next case.
    await again
      .evaluate(() => {
        const stop = (event) => event.stopImmediatePropagation();
        addEventListener('pagehide', stop, true);
        document.addEventListener('visibilitychange', stop, true);
        localStorage.clear();
        sessionStorage.clear();
      })
      .catch(() => {});
    await again.close();
  }
}
const { everyCase, promptCount, settings, waitFor } = require('./helpers');

// The session the README shows as the page ends it: at the console's pause.
const wholeSession = `${golden.screen}\n \n Press Enter to continue \n`;
const atPause = (text) => text.endsWith('Press Enter to continue \n');
const cannotBringBack = 'could not be brought back';

const whole = (page) => page.evaluate(() => document.getElementById('screen').textContent);
const until = (page, test, what, ...args) =>
  pollUntil(() => page.evaluate(test, ...args), { timeout: settings.patience, interval: 30, what });
// Every note the page's status says from now on, as it says it: a note goes
// after a few seconds, which a loaded machine may take to look.
const hearNotes = (page) =>
  page.evaluate(() => {
    window.notesSaid = [];
    const status = document.getElementById('status');
    new MutationObserver(() => window.notesSaid.push(status.textContent)).observe(status, {
      childList: true,
      characterData: true,
      subtree: true,
    });
    return true;
  });
const statusSays = (page, words) =>
  pollUntil(async () => (await page.evaluate(() => window.notesSaid)).some((said) => said.includes(words)), {
    timeout: settings.patience,
    interval: 30,
    failure: async () =>
      `the status never said ${JSON.stringify(words)}: ` +
      JSON.stringify(await page.evaluate(() => window.notesSaid)),
  });
const statusEmpty = (page, why) =>
  until(page, () => document.getElementById('status').textContent === '', `the status to go ${why}`);

// The README's answers from the first (counting from 0), each typed after
// its question; the last of them only up to `partly` characters.
async function answers(page, from, to, partly = null) {
  for (let asked = from; asked < to; asked++) {
    await waitFor(page, promptCount(asked), `prompt ${asked + 1}`);
    const line = golden.answers[asked];
    if (asked === to - 1 && partly !== null) {
      await page.type(line.slice(0, partly));
      return;
    }
    await page.type(line);
    await page.press('Enter');
  }
}

// Loaded again as a person does it, and ready again.
async function reload(page) {
  await page.evaluate(() => {
    window.beforeReload = true;
    setTimeout(() => location.reload());
    return true;
  });
  await until(
    page,
    () => !window.beforeReload && document.readyState === 'complete',
    'the page to load again',
  );
}

// What this page keeps, once it holds text: its tab's state as stored.
const keptHolds = (page, text) =>
  until(
    page,
    (words) => {
      const id = sessionStorage.getItem('quillora-tab');
      const stored = id && localStorage.getItem(`quillora-kept-${id}`);
      return !!stored && localStorage.getItem('quillora-last') === id && stored.includes(words);
    },
    `the page to keep ${JSON.stringify(text)}`,
    text,
  ).then(
    () => true,
    () => false,
  );

// A page beside the scenario's, in the same browser, closed (with what it
// kept forgotten) at the end.
async function beside(browser, url, size, use, options) {
  const other = await browser.open(url, size, options);
  try {
    return await use(other);
  } finally {
    await forgetKept(other).catch(() => {});
    await other.close();
  }
}

// The newest file saved into the browser's downloads, whole, with its name.
const saved = (browser) =>
  pollUntil(
    () => {
      const names = fs.readdirSync(browser.downloads).filter((name) => name.endsWith('.txt'));
      if (names.length !== 1) return false;
      const bytes = fs.readFileSync(path.join(browser.downloads, names[0]));
      return bytes.length ? { name: names[0], bytes } : false;
    },
    { timeout: settings.patience, interval: 50, what: 'a saved file' },
  );

// The day as the browser has it: the saved file is named after it.
const today = (page) =>
  page.evaluate(() => {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
  });

module.exports = [
  {
    name: 'a tab gone with no word at any moment after an answer comes back with every answer and what was half typed',
    engines: ['firefox'],
    why:
      'In Chromium a tab whose pagehide is stopped now and then keeps nothing at all (3 cases of 100 on a ' +
      'loaded machine, not yet understood): Firefox alone until it is',
    async run(page, browser, requests, url) {
      await answers(page, 0, golden.answers.length);
      await waitFor(page, atPause, 'the pause');
      const typedLater = await page.evaluate(currentRunText);
      await page.close();
      await everyCase(
        closeCases(golden.answers, closeOptions),
        describeClose,
        (closeCase) => closedAndOpenedAgain(browser, url, page.size, closeCase, typedLater),
        'closed tabs that came back otherwise',
      );
    },
    sizes: ['desktop'],
    closes: true,
    breaks: [
      // what the person did kept only a moment later, as the output is
      {
        module: 'page.js',
        replace: 'fromPerson',
        by: 'const fromPerson = { has: () => false };',
      },
    ],
    separateBreaks: true,
  },
  {
    name: 'loaded again slowly, with its own script held back, the first paint shows the kept runs, never the first screen',
    engines: ['chromium', 'firefox'],
    why: "WebKit's WebDriver waits for a page to load before it acts",
    async run(page, browser, requests, url) {
      const text = fs.readFileSync(fileURLToPath(url), 'utf8');
      const server = await holdingServer(text);
      const tab = await browser.newPage();
      const visible = () => tab.evaluate(() => document.getElementById('output')?.innerText ?? null);
      const firstScreen = golden.screen.slice(0, golden.screen.indexOf('-> ') + 3);
      try {
        await tab.goto(server.url);
        const typed = async (line) => {
          await tab.keyboard.type(line);
          await tab.keyboard.press('Enter');
        };
        for (const [asked, line] of golden.answers.slice(0, 2).entries()) {
          await pollUntil(
            async () =>
              promptCount(asked)(await tab.evaluate(() => document.getElementById('screen').textContent)),
            {
              timeout: settings.patience,
              interval: 30,
              what: `prompt ${asked + 1}`,
            },
          );
          await typed(line);
        }
        // The third question shown, and kept.
        await pollUntil(
          async () => promptCount(2)(await tab.evaluate(() => document.getElementById('screen').textContent)),
          {
            timeout: settings.patience,
            interval: 30,
            what: 'prompt 3',
          },
        );
        assert.ok(await keptHolds(tab, 'weight in ounces'), 'nothing kept');
        const kept = await tab.evaluate(() => document.getElementById('output').innerText);
        // Again, stopping right after the screen, and then before the
        // module and the page's own script.
        server.hold([stalls['after the first screen'](text), stalls['before the module'](text)]);
        await tab.evaluate(() => {
          window.beforeReload = true;
          setTimeout(() => location.reload());
        });
        await pollUntil(
          () => tab.evaluate(() => !window.beforeReload && !!document.getElementById('answer')),
          {
            timeout: settings.patience,
            interval: 10,
            what: 'the screen to arrive',
          },
        );
        const painted = await visible();
        assert.ok(
          !painted.includes(firstScreen.slice(-20)) || painted === kept,
          `before the kept runs, the screen showed:\n${painted}`,
        );
        await server.release();
        await pollUntil(async () => (await visible()) === kept, {
          timeout: settings.patience,
          interval: 10,
          failure: async () => `with the page's script held back, the screen shows:\n${await visible()}`,
        });
        assert.ok(await tab.evaluate(() => !document.getElementById('module')), "the page's script came");
        await server.release();
        await pollUntil(() => tab.evaluate(() => document.readyState === 'complete'), {
          timeout: settings.patience,
          what: 'the page to load',
        });
        assert.strictEqual(await visible(), kept, 'the page shows otherwise once its script has come');
      } finally {
        await forgetKept(tab).catch(() => {});
        await tab.close();
        await server.close();
      }
    },
    sizes: ['desktop'],
    breaks: [
      // the first screen shown as the page arrives
      ['<span id="output"><span hidden>', '<span id="output"><span>'],
      // nothing kept shown before the page's script
      { module: 'kept-screen.js', replace: 'opened', by: 'const opened = { refused: true };' },
    ],
    separateBreaks: true,
  },
  {
    name: 'loaded again in the middle of a run, it shows what it showed, the half answer too; the run ends as without',
    async run(page) {
      await answers(page, 0, 3, 1);
      await waitFor(page, (shown) => shown.endsWith('-> 4'), 'the half answer');
      const before = await whole(page);
      await reload(page);
      assert.strictEqual(await whole(page), before, 'the page loaded again shows otherwise');
      const box = await page.evaluate(() => [
        document.getElementById('answer').textContent,
        document.activeElement === document.getElementById('answer'),
        document.getElementById('answer').getAttribute('aria-label'),
      ]);
      assert.deepStrictEqual(box, ['4', true, "Your rocket's weight in ounces? ->"], 'the answer box');
      await page.type('0');
      await page.press('Enter');
      await answers(page, 3, golden.answers.length);
      const shown = await waitFor(page, (text) => text.includes(golden.screen), 'the end of the session');
      await waitFor(page, atPause, 'the pause');
      assert.strictEqual(await whole(page), wholeSession, `the session reads otherwise:\n${shown}`);
      // Loaded again at the pause, Enter there starts the next run.
      await reload(page);
      assert.strictEqual(await whole(page), wholeSession, 'loaded again at the pause');
      await page.press('Enter');
      await waitFor(page, (text) => text.endsWith("circular 'chute?(x/c) -> "), 'the next run');
      const marks = await page.evaluate(() => document.querySelectorAll('#screen .run-start').length);
      assert.strictEqual(marks, 1, 'one run after the first');
    },
    sizes: ['desktop', 'phone'],
    // The run's record given to no read: it cannot be brought back.
    breaks: [{ module: 'core/machine.js', replace: 'replayRead', by: 'function replayRead() {}' }],
  },
  {
    name: 'opened afresh in a new tab, the page shows the runs of the tab that wrote last, and goes on with them',
    engines: ['chromium', 'firefox'],
    why: 'WebKitWebDriver drives one window alone',
    async run(page, browser, requests, url) {
      await answers(page, 0, 2);
      await waitFor(page, promptCount(2), 'prompt 3');
      assert.ok(await keptHolds(page, 'drogue'), 'nothing kept');
      const before = await whole(page);
      await page.close();
      await beside(browser, url, page.size, async (again) => {
        await until(again, () => document.readyState === 'complete', 'the page');
        assert.strictEqual(await whole(again), before, 'the new tab shows otherwise');
        // The closed tab's own copy goes: reopened day after day, the
        // page keeps its runs once.
        await until(
          again,
          () => Object.keys(localStorage).filter((key) => key.startsWith('quillora-kept-')).length === 1,
          'the closed tab to leave one copy of its runs',
        );
        await answers(again, 2, golden.answers.length);
        await waitFor(again, atPause, 'the pause');
        assert.strictEqual(await whole(again), wholeSession);
      });
    },
    sizes: ['desktop'],
    closes: true,
    breaks: [
      // Nothing kept for a tab with no id of its own yet.
      { module: 'keeping.js', replace: 'lastTab', by: "const lastTab = 'quillora-nobody';" },
      // Every tab's lock one and the same: the closed tab's copy stays.
      { module: 'keeping.js', replace: 'lockOf', by: "const lockOf = () => 'quillora-every-tab';" },
    ],
    separateBreaks: true,
  },
  {
    name: 'a duplicated tab (the same session storage) shows its runs, then keeps its own apart',
    engines: ['chromium', 'firefox'],
    why: 'WebKitWebDriver drives one window alone',
    async run(page, browser, requests, url) {
      await waitFor(page, promptCount(0), 'the first question');
      await page.type('x');
      await page.press('Enter');
      await waitFor(page, promptCount(1), 'the second question');
      assert.ok(await keptHolds(page, '-> x'), 'nothing kept');
      const id = await page.evaluate(() => sessionStorage.getItem('quillora-tab'));
      // What a browser's "Duplicate tab" does: the copy has the same session
      // storage, and so the same id, before the page's scripts run.
      const duplicate = (original) => {
        if (location.protocol === 'file:' && !sessionStorage.getItem('quillora-tab'))
          sessionStorage.setItem('quillora-tab', original);
      };
      const before = await whole(page);
      await beside(
        browser,
        url,
        page.size,
        async (copy) => {
          await until(copy, () => document.readyState === 'complete', 'the copy');
          assert.strictEqual(await whole(copy), before, 'the duplicated tab shows otherwise');
          await until(
            copy,
            (first) => sessionStorage.getItem('quillora-tab') !== first,
            'an id of its own',
            id,
          );
          await copy.front();
          await copy.type('c');
          await copy.press('Enter');
          assert.ok(await keptHolds(copy, '-> c'), 'the duplicated tab kept nothing');
          await page.front();
          await reload(page);
          const shown = await whole(page);
          assert.ok(
            promptCount(1)(shown) && !shown.includes('-> c'),
            `the first tab shows the copy's runs:\n${shown}`,
          );
        },
        { preload: duplicate, preloadArgs: [id] },
      );
    },
    sizes: ['desktop'],
    // Every new id the same: the copy keeps its runs under the first tab's.
    breaks: [{ module: 'keeping.js', replace: 'newId', by: "const newId = () => 'one-id';" }],
  },
  {
    name: 'two tabs at once each keep their own runs; a tab opened then shows those of the one that wrote last',
    engines: ['chromium', 'firefox'],
    why: 'WebKitWebDriver drives one window alone',
    async run(page, browser, requests, url) {
      await beside(browser, url, page.size, async (other) => {
        await waitFor(page, promptCount(0), 'the first question');
        await page.front();
        await page.type('x');
        await page.press('Enter');
        await waitFor(page, promptCount(1), 'the second question, first tab');
        assert.ok(await keptHolds(page, '-> x'), 'the first tab kept nothing');
        await waitFor(other, promptCount(0), 'the first question, second tab');
        await other.front();
        for (const line of ['c', 'n']) {
          await other.type(line);
          await other.press('Enter');
        }
        await waitFor(other, promptCount(2), 'the third question, second tab');
        assert.ok(await keptHolds(other, '-> n'), 'the second tab kept nothing');
        await reload(page);
        await reload(other);
        const first = await whole(page);
        assert.ok(promptCount(1)(first) && first.includes('-> x'), `the first tab lost its run:\n${first}`);
        assert.ok(!first.includes('-> c'), `the first tab shows the second's runs:\n${first}`);
        const second = await whole(other);
        assert.ok(promptCount(2)(second) && second.includes('-> c') && !second.includes('-> x'), second);
        // The second tab writes last; a tab opened now shows its runs.
        assert.ok(await keptHolds(page, '-> x'), 'the first tab kept nothing once loaded again');
        await other.front();
        await other.type('1');
        assert.ok(await keptHolds(other, '"answer":"1"'), 'the second tab kept nothing once loaded again');
        const latest = await whole(other);
        await beside(browser, url, page.size, async (third) => {
          await until(third, () => document.readyState === 'complete', 'the third tab');
          assert.strictEqual(
            await whole(third),
            latest,
            'a new tab shows the runs of the tab that wrote last',
          );
        });
      });
    },
    sizes: ['desktop'],
    // Every tab under one name: the two mix.
    breaks: [
      { module: 'keeping.js', replace: 'keptUnder', by: "const keptUnder = () => 'quillora-kept-all';" },
    ],
  },
  {
    name: 'Save downloads the screen as a UTF-8 text file named after the day, each run under a line of its own',
    engines: ['chromium', 'firefox'],
    why: "WebKitWebDriver has no folder for a page's downloads",
    async run(page, browser) {
      await answers(page, 0, golden.answers.length);
      await waitFor(page, atPause, 'the pause');
      await page.press('Enter');
      await waitFor(page, (text) => text.endsWith("circular 'chute?(x/c) -> "), 'the next run');
      assert.ok(
        await page.evaluate(() => document.getElementById('share').hidden),
        'Share shown with no share sheet',
      );
      await hearNotes(page);
      await page.click('#save');
      const { name, bytes } = await saved(browser);
      assert.strictEqual(name, `quillora-${await today(page)}.txt`);
      const firstScreen = golden.screen.slice(0, golden.screen.indexOf('-> ') + 3);
      const expected = `${wholeSession}\n--- Run 2 ---\n${firstScreen}`;
      assert.strictEqual(bytes.toString('utf8'), expected, 'the file reads otherwise');
      assert.ok(
        bytes.includes(Buffer.from('Quillora™')) && bytes.includes(Buffer.from('Quillora®')),
        'the marks',
      );
      assert.ok(!bytes.includes(7), 'a bell byte in the file');
      await statusSays(page, `Saved the screen as ${name}`);
      fs.rmSync(path.join(browser.downloads, name));
      // The note goes by itself, before the next run is begun.
      await statusEmpty(page, 'after a few seconds');
    },
    sizes: ['desktop'],
    breaks: [{ module: 'core/saved-text.js', replace: 'runLine', by: 'const runLine = () => "";' }],
  },
  {
    name: 'Copy puts the same text on the clipboard, and says so once',
    engines: ['chromium', 'firefox'],
    why: 'WebKitWebDriver cannot paste into the page',
    async run(page) {
      await answers(page, 0, 3);
      await waitFor(page, promptCount(3), 'prompt 4');
      const shown = (await whole(page)).replace(/\n$/, '');
      await hearNotes(page);
      await page.click('#copy');
      await statusSays(page, 'Copied the screen.');
      await page.evaluate(() => {
        const box = document.createElement('textarea');
        box.id = 'pasted';
        document.body.append(box);
        box.focus();
        return true;
      });
      await page.press('Control+v');
      await until(page, () => document.getElementById('pasted').value !== '', 'the paste');
      const pasted = await page.evaluate(() => document.getElementById('pasted').value);
      assert.strictEqual(pasted, shown);
      // The key that pasted took the note away.
      assert.strictEqual(await page.evaluate(() => document.getElementById('status').textContent), '');
    },
    sizes: ['desktop'],
    breaks: [
      { module: 'controls.js', replace: 'copy', by: 'async function copy() {}' },
      // a note that stays through the keys typed after it
      { module: 'notes.js', replace: 'clear', by: 'function clear() {}' },
    ],
    separateBreaks: true,
  },
  {
    name: 'where the browser has a share sheet, Share hands it the screen, after New run in the Tab order',
    engines: ['chromium', 'firefox'],
    why: 'WebKitWebDriver runs nothing before the page',
    // A stand-in for the share sheet, which these browsers lack on Linux.
    preload: () => {
      navigator.share = (data) => {
        window.shared = data;
        return Promise.resolve();
      };
      navigator.canShare = () => true;
    },
    async run(page) {
      await answers(page, 0, 2);
      await waitFor(page, promptCount(2), 'prompt 3');
      const order = [];
      await page.evaluate(() => document.getElementById('answer').focus());
      for (let i = 0; i < 5; i++) {
        await page.press('Tab');
        order.push(await page.evaluate(() => document.activeElement.id));
      }
      assert.deepStrictEqual(order, ['new-run', 'save', 'copy', 'share', 'clear'], 'the Tab order');
      await page.press('Shift+Tab');
      await until(page, () => document.activeElement.id === 'share', 'Share to have the keyboard');
      await hearNotes(page);
      // A phone's Share is tapped; at a desk, Enter presses it.
      if (page.size.touch) await page.click('#share');
      else await page.press('Enter');
      await statusSays(page, 'Shared the screen.').catch(async (error) => {
        const state = await page.evaluate(() => ({
          focused: document.activeElement.id,
          shared: !!window.shared,
          dialog: document.getElementById('clear-dialog').open,
          share: typeof navigator.share,
          clicks: window.clicks,
        }));
        throw new assert.AssertionError({ message: `${error.message} ${JSON.stringify(state)}` });
      });
      const shared = await page.evaluate(() => window.shared);
      assert.strictEqual(shared.text, (await whole(page)).replace(/\n$/, ''));
    },
    sizes: ['desktop', 'phone'],
    breaks: [
      [
        '<button id="share" class="control" type="button" hidden>',
        '<button id="share" class="control" type="button" hidden tabindex="-1">',
      ],
    ],
  },
  {
    name: 'Clear asks first, then forgets what is kept and starts afresh; New run and Enter keep everything',
    async run(page) {
      await answers(page, 0, 2);
      await page.click('#new-run');
      await waitFor(page, (text) => text.endsWith("circular 'chute?(x/c) -> "), 'the new run');
      await reload(page);
      const marks = () => page.evaluate(() => document.querySelectorAll('#screen .run-start').length);
      assert.strictEqual(await marks(), 1, 'New run lost what was kept');
      assert.ok((await whole(page)).includes('-> y'), 'the first run is gone');
      await page.click('#clear');
      await until(page, () => document.getElementById('clear-dialog').open, 'the question');
      await page.press('Escape');
      await until(page, () => !document.getElementById('clear-dialog').open, 'the question to go');
      assert.ok((await whole(page)).includes('-> y'), 'cleared without being asked');
      await page.click('#clear');
      await until(page, () => document.getElementById('clear-dialog').open, 'the question');
      await hearNotes(page);
      await page.click('#clear-dialog button[value="clear"]');
      await statusSays(page, 'Cleared');
      const firstScreen = golden.screen.slice(0, golden.screen.indexOf('-> ') + 3);
      await waitFor(page, (text) => text === firstScreen, 'a fresh first screen');
      assert.strictEqual(await marks(), 0);
      await reload(page);
      assert.strictEqual(await whole(page), firstScreen, 'what was cleared came back');
    },
    sizes: ['desktop'],
    // Nothing emptied: Clear leaves the screen as it was.
    breaks: [{ module: 'core/screen.js', replace: 'showPieces', by: 'function showPieces() { return []; }' }],
  },
  {
    name: 'with storage refused the page works as before and says once that results will not be kept',
    engines: ['chromium', 'firefox'],
    why: 'WebKitWebDriver runs nothing before the page',
    preload: () => {
      for (const name of ['localStorage', 'sessionStorage']) {
        Object.defineProperty(window, name, {
          get() {
            throw new DOMException('The page may not store anything.', 'SecurityError');
          },
        });
      }
    },
    async run(page) {
      await answers(page, 0, golden.answers.length);
      await waitFor(page, atPause, 'the pause');
      assert.strictEqual(await whole(page), wholeSession);
      const note = await page.evaluate(() => [
        document.getElementById('kept-note').hidden,
        document.getElementById('kept-note').textContent,
      ]);
      assert.deepStrictEqual(note, [
        false,
        'Results will not be kept on this device: this browser does not let the page store them.',
      ]);
    },
    sizes: ['desktop'],
    breaks: [
      {
        module: 'keeping.js',
        replace: 'openKept',
        by: "function openKept() { return { id: 'x', stored: localStorage.getItem('x'), from: null }; }",
      },
    ],
    separateBreaks: true,
  },
  {
    name: 'stored data that is damaged or that another program wrote is never replayed: kept as text, or dropped with a note',
    engines: ['chromium', 'firefox'],
    why: 'WebKitWebDriver runs nothing before the page',
    // What a tab of its own keeps, planted before the page's scripts run, so
    // that nothing the page writes as it is left can be written over it:
    // once before the page first loads, damaged; and when the scenario asks
    // (by the window's name, which a reload keeps), a run kept by a program
    // that wrote otherwise.
    preload: () => {
      if (location.protocol !== 'file:') return;
      if (window.name === 'quillora-plant-other') {
        window.name = '';
        const text = 'Another program? -> 7\n\nIts question? -> ';
        const state = {
          format: 1,
          screen: ['Older run\n', { run: 2 }],
          run: {
            text,
            output: 'Another program? -> \nIts question? -> ',
            record: [['7', true, 1, 20]],
            reads: 2,
          },
          life: 'running',
          early: [],
          answer: '',
        };
        localStorage.setItem('quillora-kept-other', JSON.stringify(state));
        sessionStorage.setItem('quillora-tab', 'other');
        return;
      }
      if (sessionStorage.getItem('quillora-tab')) return;
      sessionStorage.setItem('quillora-tab', 'damaged');
      localStorage.setItem('quillora-kept-damaged', '{"format":1,"screen":["half a st');
    },
    async run(page) {
      const firstScreen = golden.screen.slice(0, golden.screen.indexOf('-> ') + 3);
      await waitFor(page, (text) => text === firstScreen, 'the first screen');
      const note = await page.evaluate(() => document.getElementById('kept-note').textContent);
      assert.match(note, /could not be read/);
      // A run kept by a program that wrote otherwise: its text stays, and
      // a new run begins below it.
      await page.evaluate(() => {
        window.name = 'quillora-plant-other';
        window.beforeReload = true;
        setTimeout(() => location.reload());
        return true;
      });
      await until(page, () => !window.beforeReload && document.readyState === 'complete', 'the page again');
      await until(
        page,
        (first, note) => {
          const text = document.getElementById('screen').textContent;
          return text.endsWith(first) && text.includes(note);
        },
        'a new run below the kept one',
        firstScreen,
        cannotBringBack,
      );
      const shown = await whole(page);
      assert.ok(
        shown.startsWith(
          'Older run\nAnother program? -> 7\n\nIts question? -> \n[This run could not be brought back',
        ),
        shown,
      );
      const marks = await page.evaluate(() =>
        [...document.querySelectorAll('#screen .run-start')].map((m) => m.getAttribute('aria-label')),
      );
      assert.deepStrictEqual(marks, ['Run 2', 'Run 3']);
    },
    sizes: ['desktop'],
    // The kept run replayed with what its program writes counted, and
    // never compared.
    breaks: [
      {
        module: 'core/machine.js',
        replace: 'replayWritten',
        by:
          'function replayWritten(machine, text) { const { replay } = machine.run; ' +
          'replay.at = Math.min(replay.output.length, replay.at + text.length); }',
      },
    ],
  },
];
