// Opens the page from disk, alone in an empty folder, in headless Chromium
// with every network request refused, types a whole session key by key, and
// checks what the terminal shows.
// Usage: node page-test.js QUILLORA_HTML CHROMIUM VERSION
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pagePath, chromium, version] = process.argv.slice(2);

// The terminal's text as the DOM holds it, one line per row, without the
// blanks that pad each row (so a prompt's own trailing blank goes too).
const screenText = (page) =>
  page.$$eval('.xterm-rows > div', (rows) =>
    rows.map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()).join('\n'));

async function waitForText(page, text, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const shown = await screenText(page);
    if (shown.includes(text)) return shown;
    if (Date.now() > deadline) {
      throw new Error(`waited ${timeout} ms for ${JSON.stringify(text)}; the screen shows:\n${shown}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function answer(page, keys, nextPrompt) {
  await page.keyboard.type(keys);
  await page.keyboard.press('Enter');
  if (nextPrompt) await waitForText(page, nextPrompt);
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-page-'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-chromium-'));
  const copy = path.join(folder, 'quillora.html');
  fs.copyFileSync(pagePath, copy);
  const size = fs.statSync(copy).size;
  assert.ok(size <= 1 << 20, `the page is ${size} bytes, more than 1 MiB`);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 1600 });
    const refused = [];
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      // The page itself, and the module's binary inline in it, are all it may load.
      const url = request.url();
      if (url === `file://${copy}` || url.startsWith('data:')) return request.continue();
      refused.push(request.url());
      return request.abort();
    });
    await page.goto(`file://${copy}`);
    await page.click('#terminal');

    let shown = await waitForText(page, "circular 'chute?(x/c) ->");
    assert.ok(shown.startsWith(`Quillora\u2122 Brellisto v${version} `), `the banner:\n${shown}`);

    await answer(page, 'q', '-> q\n(x/c) ->');  // a wrong letter: the prompt again
    await answer(page, 'C', "drogue 'chute? (y/n) ->");
    await answer(page, 'y', "weight in ounces? ->");
    // Backspace edits the line before Enter hands it over: 41, rubbed out, becomes 40.
    await page.keyboard.type('41');
    await page.keyboard.press('Backspace');
    await answer(page, '0', 'sizes?(y/n) ->');
    await answer(page, 'y', 'another rocket?\n(y/n) ->');
    await answer(page, 'n', 'Press Enter to continue');
    shown = await screenText(page);

    const expected = [
      "Your rocket's weight in ounces? -> 40",
      '',
      '',
      'Your 2.50 pound rocket needs a 42.19 inch circular parachute.',
      'You also need a 25.57 inch drogue parachute.',
      '',
      'See note about rocket parachute sizes?(y/n) -> y',
      '',
      'Note:',
      'All parachute sizes are approximate.',
    ].join('\n');
    assert.ok(shown.includes(expected), `the results and the note:\n${shown}`);
    assert.ok(shown.includes('Thanks for using Quillora\u00ae May all your rockets land softly.'),
              `the closing line:\n${shown}`);
    assert.ok(shown.includes('Press Enter to continue'), `the pause:\n${shown}`);

    // The pause waits for a fresh key; then the page offers a new run.
    await page.keyboard.press('Enter');
    await waitForText(page, 'for a new run');
    await page.keyboard.press('Enter');
    shown = await waitForText(page, "circular 'chute?(x/c) ->");
    assert.ok(!shown.includes('Thanks for using'), `a new run starts on a clean screen:\n${shown}`);

    // Ctrl-D on an empty line ends input: the closing line, and no wait.
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyD');
    await page.keyboard.up('Control');
    shown = await waitForText(page, 'for a new run');
    assert.ok(shown.includes('Thanks for using Quillora\u00ae'), `end of input:\n${shown}`);

    // Ctrl-C ends the run where it stands: no closing line.
    await page.keyboard.press('Enter');
    await waitForText(page, "circular 'chute?(x/c) ->");
    await page.keyboard.type('x');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    shown = await waitForText(page, 'for a new run');
    assert.ok(shown.includes('(x/c) -> x^C') && !shown.includes('Thanks for using'),
              `Ctrl-C:\n${shown}`);

    assert.deepStrictEqual(errors, [], 'errors on the page');
    assert.deepStrictEqual(refused, [], 'requests beyond the page itself');
    console.log('PASS: a whole session typed into the page');
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
