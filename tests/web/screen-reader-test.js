// The page through a real screen reader: Orca, Debian's, listening to the
// browser over AT-SPI while a session is typed with real key events (XTEST,
// as a keyboard's keys arrive, so that Orca echoes them as it would). Orca's
// debug log records every utterance; after each Enter, what it says must be
// the program's new output, once, without the answer just typed (Orca said
// each of its keys already) and without the lines before it; Tab back
// into the answer box must say the question it answers; and what Copy did
// must be heard once.
// With --breaks, each of a few breaks built into a copy of the page must make
// the session fail, which shows that the test hears what it says it hears.
// Usage: node screen-reader-test.js PAGE ENGINE BROWSER ORCA [--breaks]
//   Run inside tests/support/sealed.sh: a process namespace, a display and a session
//   bus of its own, so that nothing of the desktop it runs on is heard, spoken
//   to or stopped. ENGINE is chromium or firefox.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const { spawn, execFileSync } = require('child_process');
const { breakPage, expectBreaksToFail } = require('./breaks');
const { pollUntil, sleep } = require('./poll');

const args = process.argv.slice(2);
const checkBreaks = args.includes('--breaks');
const [pagePath, engine, binary, orcaPath] = args.filter((a) => a !== '--breaks');

// Everything Orca said, in order, from its debug log. An utterance spans lines
// when the text does; the log indents the lines after the first.
function utterances(log) {
  const said = [];
  const pattern = /^[\d:.]+ - SPEECH OUTPUT: '([\s\S]*?)' ?[[{]/gm;
  for (const match of log.matchAll(pattern)) said.push(match[1].replace(/\n {18}/g, '\n'));
  return said;
}

class Orca {
  constructor(home) {
    this.logFile = path.join(home, 'orca.log');
    // The accessibility bus, started before the screen reader that listens on
    // it and the browsers that speak on it, rather than on first demand.
    this.bus = spawn('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'], { stdio: 'ignore' });
    // Orca writes its log through a buffer that fills long after the last
    // thing said; started from here, with the log's file opened line by line,
    // the log is current whenever it is read.
    const lineBuffered = [
      'import builtins, sys',
      'real_open = builtins.open',
      'def open_log(file, mode="r", *args, **kwargs):',
      '    if file == sys.argv[-1].split("=", 1)[1] and mode == "w": return real_open(file, mode, buffering=1)',
      '    return real_open(file, mode, *args, **kwargs)',
      'builtins.open = open_log',
      'sys.argv[0] = sys.argv.pop(1)',
      'exec(compile(real_open(sys.argv[0]).read(), sys.argv[0], "exec"))',
    ].join('\n');
    const python = fs
      .readFileSync(orcaPath, 'utf8')
      .split('\n')[0]
      .replace(/^#!\s*/, '')
      .split(/\s+/);
    this.process = spawn(
      python[0],
      [...python.slice(1), '-c', lineBuffered, orcaPath, `--debug-file=${this.logFile}`],
      { stdio: 'ignore' },
    );
  }
  said() {
    try {
      return utterances(fs.readFileSync(this.logFile, 'latin1')).map((text) =>
        Buffer.from(text, 'latin1').toString(),
      );
    } catch (error) {
      return [];
    }
  }
  // Waits until Orca has said nothing new for a while, and returns all it said.
  quiet(what, timeout = 120000) {
    let count = -1;
    let since = Date.now();
    return pollUntil(
      () => {
        const said = this.said();
        if (said.length !== count) {
          count = said.length;
          since = Date.now();
          return false;
        }
        return Date.now() - since > 1500 && what(said) && said;
      },
      {
        timeout,
        interval: 100,
        failure: () => `Orca did not say what was waited for; it said:\n${this.said().join('\n')}`,
      },
    );
  }
  // The screen reader, then the accessibility bus as its own daemon takes a
  // stop: told first, it removes its socket from /tmp as it goes, where its
  // launcher, stopped first, would take it down with no time for that.
  async stop() {
    this.process.kill();
    const daemons = () => {
      try {
        return execFileSync('pgrep', ['-P', String(this.bus.pid)], { encoding: 'utf8' }).trim();
      } catch (error) {
        return ''; // none left
      }
    };
    try {
      execFileSync('pkill', ['-TERM', '-P', String(this.bus.pid)]);
    } catch (error) {
      // none to stop
    }
    await pollUntil(() => daemons() === '', { timeout: 10000, what: 'the accessibility bus to stop' }).catch(
      () => {},
    );
    this.bus.kill();
  }
}

async function launch(pageUrl, home) {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(home, 'profile-'));
  if (engine === 'chromium') {
    // As an app window the page has the keyboard from the start, not an
    // address bar; the accessibility tree is built for AT-SPI from the start.
    return puppeteer.launch({
      executablePath: binary,
      headless: false,
      userDataDir: profile,
      defaultViewport: null,
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--no-first-run',
        '--force-renderer-accessibility',
        '--window-position=0,0',
        '--window-size=1000,700',
        `--app=${pageUrl}`,
      ],
    });
  }
  return puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: binary,
    headless: false,
    userDataDir: profile,
    defaultViewport: null,
    args: [pageUrl],
    extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false },
  });
}

const keys = (...args) => execFileSync('xdotool', args);
const screenText = (page) => page.evaluate(() => document.getElementById('screen').textContent);

// Waits until the screen ends with text, after what it showed before
// (before: the earlier screen and the echo of what was typed since), and
// returns what it shows.
function screenShows(page, text, before = '') {
  return pollUntil(
    async () => {
      const shown = await screenText(page);
      return shown.length > before.length && shown.startsWith(before) && shown.endsWith(text) && shown;
    },
    {
      timeout: 120000,
      failure: async () => `waited for ${JSON.stringify(text)}; the screen shows:\n${await screenText(page)}`,
    },
  );
}

const words = (text) => text.replace(/\s+/g, ' ').trim();

// One session with the page at pageFile; throws at the first thing Orca says
// wrong.
async function hearSession(pageFile, home) {
  const pageUrl = url.pathToFileURL(pageFile).href;
  const orca = new Orca(home);
  let browser;
  try {
    await orca.quiet((said) => said.includes('Screen reader on.'));
    browser = await launch(pageUrl, home);
    let page;
    for (const deadline = Date.now() + 120000; !page && Date.now() < deadline; await sleep(100)) {
      page = (await browser.pages()).find((p) => p.url() === pageUrl);
    }
    assert.ok(page, 'the page did not open');
    await screenShows(page, "circular 'chute?(x/c) -> ");
    await orca.quiet((said) => said.some((text) => text.includes('(x/c) ->')));
    const window = keys('search', '--sync', '--onlyvisible', '--name', 'Quillora')
      .toString()
      .trim()
      .split('\n')
      .pop();
    keys('windowfocus', '--sync', window);

    // Away from the answer box and back: the box says what it asks. (The
    // page puts the keyboard on New run, after the screen, itself: where a
    // browser's window first puts it varies with how fast the browser came
    // up.)
    await page.evaluate(() => document.getElementById('new-run').focus());
    await orca.quiet((said) => said.some((text) => text.includes('New run')));
    let before = orca.said().length;
    keys('key', 'shift+Tab');
    let said = (await orca.quiet((all) => all.length > before)).slice(before);
    assert.ok(
      said.some((text) => text.includes("Do you want an X-form or circular 'chute?(x/c) ->")),
      `Shift+Tab into the answer box did not say its question; Orca said:\n${said.join('\n')}`,
    );

    // A refused answer twice (the question is heard again each time), then
    // a rocket through to its result.
    const session = [
      ['q', '(x/c) -> '],
      ['q', '(x/c) -> '],
      ['c', "drogue 'chute? (y/n) -> "],
      ['y', 'weight in ounces? -> '],
      ['40', 'sizes?(y/n) -> '],
      ['n', 'another rocket?\n(y/n) -> '],
    ];
    for (const [typed, next] of session) {
      const echoed = `${await screenText(page)}${typed}\n`;
      keys('type', '--delay', '120', typed);
      await orca.quiet(() => true);
      before = orca.said().length;
      keys('key', 'Return');
      // (A refused answer brings the same prompt back: the screen ends with
      // it before the Enter is taken too, so the echo is waited for.)
      const shown = await screenShows(page, next, echoed);
      const output = shown.slice(echoed.length);
      said = (await orca.quiet((all) => all.length > before + 1, 10000).catch(() => orca.said())).slice(
        before,
      );
      assert.strictEqual(said[0], 'return ', `Orca did not echo Enter first: ${JSON.stringify(said)}`);
      assert.strictEqual(
        words(said.slice(1).join('\n')),
        words(output),
        `after the answer ${JSON.stringify(typed)}, Orca said ${JSON.stringify(said.slice(1))}; ` +
          `the program's new output is ${JSON.stringify(output)}`,
      );
    }

    // Copy, pressed from the keyboard: what it did is heard once.
    await page.evaluate(() => document.getElementById('copy').focus());
    await orca.quiet((all) => all.some((text) => text.includes('Copy')));
    before = orca.said().length;
    keys('key', 'Return');
    const status = await pollUntil(() => page.evaluate(() => document.getElementById('status').textContent), {
      timeout: 120000,
      interval: 100,
      what: 'the status after Copy',
    });
    said = (await orca.quiet((all) => all.length > before, 10000).catch(() => orca.said())).slice(before);
    assert.strictEqual(
      said.filter((text) => text.includes(status)).length,
      1,
      `Copy's status ${JSON.stringify(status)} was not heard once; Orca said ${JSON.stringify(said)}`,
    );
  } finally {
    if (browser) await browser.close().catch(() => {});
    await orca.stop();
  }
}

// Each break, built into a copy of the page, must make the session fail.
const breaks = [
  [
    'the transcript as the live region',
    [
      ['<span id="output">', '<span id="output" role="log">'],
      ['<div id="spoken" role="log">', '<div id="spoken">'],
    ],
  ],
  // (A question asked again is marked so that Orca does not take it for a
  // duplicate; that is held by the page's unit tests, not by a break here.
  // Orca drops an unmarked repeat only while it still remembers the last
  // live-region event, which it forgets at times of its own, so on a slow
  // machine the unmarked repeat is often heard anyway.)
  [
    'the typed answer heard again',
    [
      {
        module: 'core/machine.js',
        replace: 'echo',
        by: 'function echo(machine, text, effects) { effects.push(...write(machine.screen, text)); }',
      },
    ],
  ],
  ['what a control did not heard', [['<p id="status" role="status">', '<p id="status">']]],
  [
    'the answer box not named after its question',
    [
      {
        module: 'spoken.js',
        replace: 'nameAnswer',
        by: "function nameAnswer() { answer.setAttribute('aria-label', 'Your answer'); }",
      },
    ],
  ],
];

// A home of the test's own for everything it starts: Orca's settings, the
// browsers' profiles, and a speech server (started by Orca on first use) of
// its own that speaks to libao's null driver, so that speech needs no sound
// card and goes nowhere, while Orca's log still has every utterance.
function speechlessHome() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-orca-'));
  const dirs = {
    XDG_CONFIG_HOME: '.config',
    XDG_DATA_HOME: '.local/share',
    XDG_CACHE_HOME: '.cache',
    XDG_RUNTIME_DIR: 'run',
  };
  for (const [name, dir] of Object.entries(dirs)) {
    process.env[name] = path.join(home, dir);
    fs.mkdirSync(process.env[name], { recursive: true, mode: 0o700 });
  }
  process.env.HOME = home;
  const speechd = path.join(process.env.XDG_CONFIG_HOME, 'speech-dispatcher');
  fs.mkdirSync(speechd);
  fs.writeFileSync(
    path.join(speechd, 'speechd.conf'),
    'AudioOutputMethod "libao"\nDefaultModule espeak-ng\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n',
  );
  fs.writeFileSync(path.join(home, '.libao'), 'default_driver=null\n');
  return home;
}

async function main() {
  const home = speechlessHome();
  let failures = [];
  try {
    await hearSession(path.resolve(pagePath), home);
    console.log(
      `ok    ${engine}: Orca says each answer's new output once, and the question with the answer box`,
    );
    if (checkBreaks) {
      const html = fs.readFileSync(pagePath, 'utf8');
      const file = path.join(home, 'broken.html');
      failures = await expectBreaksToFail(
        engine,
        breaks,
        (replacements) => breakPage(html, replacements),
        (broken) => {
          fs.writeFileSync(file, broken);
          return hearSession(file, home);
        },
      );
    }
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
  if (failures.length) throw new Error(failures.join('\n'));
}
main().then(
  () => process.exit(0),
  (error) => {
    console.error(error.stack || String(error));
    process.exit(1);
  },
);
