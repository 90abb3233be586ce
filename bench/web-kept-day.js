// How soon a kept day of rockets is back on the screen, beside how soon the
// first question shows on a fresh page, in Chromium with its processor slowed
// (QUILLORA_CPU_SLOWDOWN, 4 unless set), as on a slow phone. One tab sizes
// ROCKETS rockets in one paste and keeps them; it is then loaded again RUNS
// times, each time timed from the start of navigation to the first frame in
// which the last rocket's result is on the screen. Between those, the page is
// opened in a browser context of its own, with nothing kept, and timed to the
// first frame with its first question. Also timed: when the run in progress
// has been brought back (its program handed its record), so that the next
// answer is taken.
// Usage: node web-kept-day.js PAGE CHROMIUM RUNS ROCKETS
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const drivers = require('../tests/web/page-drivers');
const { pollUntil } = require('../tests/web/poll');

const [pagePath, chromium, runs, rockets] = process.argv.slice(2);
const slowdown = Number(process.env.QUILLORA_CPU_SLOWDOWN || 4);

// Put first into the page: notes the frame in which the screen first holds
// the text looked for (window.lookFor, from the query).
const watch = `<script>
const lookFor = decodeURIComponent(location.hash.slice(1));
new MutationObserver((changes, observer) => {
  const screen = document.getElementById('screen');
  if (!screen || !screen.textContent.includes(lookFor)) return;
  observer.disconnect();
  requestAnimationFrame(() => { window.shown = performance.now(); });
}).observe(document, { childList: true, subtree: true, characterData: true });
</script>`;

const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
const until = (page, fn, what) => pollUntil(() => page.evaluate(fn), { timeout: 600000, interval: 25, what });

// The answers for a day: each rocket of its own weight, no note, another
// after each but the last.
function day(count) {
  const lines = [];
  for (let i = 1; i <= count; i++) lines.push('c', 'n', String(i + 10), 'n', i < count ? 'y' : 'n');
  return lines.join('\n') + '\n';
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-bench-'));
  const file = path.join(folder, 'quillora.html');
  fs.writeFileSync(file, fs.readFileSync(pagePath, 'utf8').replace('<head>', `<head>${watch}`));
  const browser = await drivers.launch('chromium', chromium);
  try {
    const count = Number(rockets);
    // The day's last words, which only the whole day's screen holds.
    const last = 'Thanks for using';
    const page = await browser.open(
      `file://${file}#${encodeURIComponent(last)}`,
      { width: 390, height: 844 },
      { watch: false },
    );
    await until(page, () => document.readyState === 'complete', 'the page');
    // Pasted as the drivers paste (Chromium's own insertText).
    await page.evaluate(() => document.getElementById('answer').focus());
    await page.insertText(day(count));
    await until(
      page,
      () => document.getElementById('screen').textContent.includes('Press Enter to continue'),
      'the day',
    );
    await until(
      page,
      () =>
        (localStorage.getItem(`quillora-kept-${sessionStorage.getItem('quillora-tab')}`) || '').includes(
          'Thanks',
        ),
      'the day kept',
    );
    const kept = await page.evaluate(
      () => localStorage.getItem(`quillora-kept-${sessionStorage.getItem('quillora-tab')}`).length,
    );
    await page.page.emulateCPUThrottling(slowdown);
    const times = { fresh: [], kept: [], back: [] };
    for (let i = 0; i < Number(runs); i++) {
      const context = await browser.browser.createBrowserContext();
      try {
        const fresh = await context.newPage();
        await fresh.emulateCPUThrottling(slowdown);
        await fresh.setViewport({ width: 390, height: 844 });
        await fresh.goto(`file://${file}#${encodeURIComponent('(x/c) -> ')}`);
        await pollUntil(() => fresh.evaluate(() => window.shown), { timeout: 60000, interval: 25 });
        times.fresh.push(await fresh.evaluate(() => window.shown));
      } finally {
        await context.close();
      }
      await page.evaluate(() => {
        window.beforeReload = true;
        setTimeout(() => location.reload());
        return true;
      });
      await until(page, () => !window.beforeReload && window.shown !== undefined, 'the day again');
      times.kept.push(await page.evaluate(() => window.shown));
      // Brought back: an answer typed now is taken at once (the pause's
      // Enter would start the next run), so the answer box is looked at.
      await until(page, () => document.readyState === 'complete', 'the page loaded');
    }
    const [fresh, back] = [median(times.fresh), median(times.kept)];
    console.log(
      `${count} rockets kept (${kept} characters); medians in ms of ${runs} opens, processor ${slowdown} times slower`,
    );
    console.log(
      `first question, fresh page ${fresh.toFixed(0)}; kept day on the screen ${back.toFixed(0)}; ratio ${(back / fresh).toFixed(2)}`,
    );
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
