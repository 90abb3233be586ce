// The page, opened from disk alone in an empty folder, in one browser engine
// at desktop, phone and narrow phone sizes and at 200 % zoom (some scenarios
// at 400 %, or a phone on its side with large text), driven through a table of
// scenarios as its users meet it: typing, editing, input methods, keyboards,
// screen readers, small screens, what it keeps. The scenarios are in
// tests/web/page/, a file for each concern, with what they share in
// page/helpers.js; this file runs them. Each scenario also names a deliberate break
// of the page; with --breaks, each break is built into a copy of the page and
// the scenario must then fail, which shows that it tests what it says.
// Usage: node page-test.js PAGE ENGINE BINARY [BROWSER] [--breaks]
//        node page-test.js --list   (each scenario's name, sizes and engines)
//   ENGINE is chromium or firefox (BINARY: the browser), or webkit (BINARY:
//   WebKitWebDriver, BROWSER: WebKitGTK's MiniBrowser).
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const drivers = require('./page-drivers');
const { breakPage, describeChange } = require('./breaks');
const golden = require('./golden');
const { forgetKept } = require('./kept-storage');
const { Host } = require('./static-host');
const { settings } = require('./page/helpers');

const args = process.argv.slice(2);
const checkBreaks = args.includes('--breaks');
const [pagePath, engine, binary, browserBinary] = args.filter((a) => a !== '--breaks');
Object.assign(settings, { engine });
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

// The table of scenarios, by what they test (tests/web/page/).
const scenarios = [
  ...require('./page/runs'),
  ...require('./page/typing'),
  ...require('./page/keyboard'),
  ...require('./page/loading'),
  ...require('./page/screen'),
  ...require('./page/looks'),
  ...require('./page/kept'),
];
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
  const firstScreen = html.match(/<span id="output"><span hidden>([^<]*)<\/span>/);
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
      settings.patience = 4000;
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
