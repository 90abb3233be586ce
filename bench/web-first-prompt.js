// How soon the page shows its first prompt, in each browser engine, beside a
// static page with the same text and styles (the floor: what any page takes
// to show that much). Both are opened from disk again and again in the same
// browser (warm), and each in a browser started afresh (fresh profile); the
// time is from the start of navigation to the first frame after the prompt's
// text is on the screen, as the page's own clock gives it.
// The same for the installed app, opened with no network from what its
// worker kept.
// Usage: node web-first-prompt.js PAGE SITE_DIR RUNS FRESH_RUNS ENGINE=BINARY[,BROWSER]...
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const drivers = require('../tests/web/page-drivers');
const { forgetKept } = require('../tests/web/kept-storage');
const { Host, readSite } = require('../tests/web/static-host');
const { pollUntil } = require('../tests/web/poll');

const [pagePath, siteDir, runs, freshRuns, ...engines] = process.argv.slice(2);

// Put first into each page: notes the frame in which the prompt is first
// shown (its text rendered: the page holds its first screen hidden until
// the script after the screen has looked for kept runs).
const watch = `<script>
new MutationObserver((changes, observer) => {
  const screen = document.getElementById('screen');
  if (!screen || !screen.innerText.includes('(x/c) -> ')) return;
  observer.disconnect();
  requestAnimationFrame(() => { window.firstPrompt = performance.now(); });
}).observe(document, { childList: true, subtree: true, characterData: true, attributes: true });
</script>`;

// QUILLORA_CPU_SLOWDOWN=<factor>: Chromium's processor slowed that many times,
// as on a slow phone.
const slowdown = Number(process.env.QUILLORA_CPU_SLOWDOWN || 1);

async function firstPrompt(browser, url) {
  const page = await browser.open(url, { width: 1280, height: 800 }, { watch: false, slowdown });
  try {
    for (let i = 0; i < 400; i++) {
      const time = await page.evaluate(() => window.firstPrompt);
      if (time) return time;
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    throw new Error(`no prompt on ${url}`);
  } finally {
    // The next open is a first visit too: nothing kept from this one.
    await forgetKept(page).catch(() => {});
    await page.close();
  }
}

const median = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// The site folder, as the installed app finds it: served once from a server
// on 127.0.0.1 so that its worker keeps it, then the server stopped, so that
// every open after that comes from the worker's cache with no network.
async function offlineApp(browser, files) {
  const host = new Host(files);
  const url = await host.start();
  const page = await browser.open(url, { width: 1280, height: 800 }, { watch: false });
  // Once the worker is ready, a reload is under its control.
  const poll = (fn) => pollUntil(() => page.evaluate(fn), { timeout: 20000 }).catch(() => false);
  await poll(() =>
    Promise.race([
      navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 500)),
    ]),
  );
  await page.evaluate(() => {
    window.beforeReload = true;
    setTimeout(() => location.reload());
  });
  await poll(() => !window.beforeReload && document.readyState === 'complete');
  const controlled = await poll(() => navigator.serviceWorker.controller !== null);
  if (!controlled) throw new Error('the worker never took control of the app');
  await host.stop();
  // The first page stays open: the others open beside it, as a user's would.
  return [url, page];
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-bench-'));
  const html = fs.readFileSync(pagePath, 'utf8');
  // The watch goes before the page's content policy, which does not reach it.
  const watched = (text) => text.replace('<head>', `<head>${watch}`);
  const page = path.join(folder, 'quillora.html');
  fs.writeFileSync(page, watched(html));
  // The floor: the same page, whose first screen is written in, without any
  // of its scripts or its module (the watch goes in after).
  const floor = path.join(folder, 'floor.html');
  const floored = (text0) =>
    watched(
      text0
        .replace(/<script[^>]*>[\s\S]*?<\/script>\n?/g, '')
        .replace('<span id="output"><span hidden>', '<span id="output"><span>'),
    );
  fs.writeFileSync(floor, floored(html));
  // The app: the site with the watch in its page, and the floor beside it,
  // kept by the worker as well.
  const site = readSite(siteDir);
  const index = site.get('index.html').toString();
  site.set('index.html', Buffer.from(watched(index)));
  site.set('floor.html', Buffer.from(floored(index)));
  site.set(
    'service-worker.js',
    Buffer.from(
      site.get('service-worker.js').toString().replace('const files = [', 'const files = ["floor.html",'),
    ),
  );
  console.log(
    `page ${fs.statSync(pagePath).size} bytes; floor ${fs.statSync(floor).size} bytes; ` +
      `medians in ms of ${runs} warm and ${freshRuns} fresh-profile opens`,
  );
  console.log(
    'engine     from disk: page  floor  ratio   app offline: page  floor  ratio   ' +
      'fresh: page  floor  ratio',
  );
  try {
    for (const named of engines) {
      const [engine, binaries] = named.split('=');
      const [binary, browserBinary] = binaries.split(',');
      const times = { page: [], floor: [], appPage: [], appFloor: [], freshPage: [], freshFloor: [] };
      const browser = await drivers.launch(engine, binary, browserBinary);
      try {
        await firstPrompt(browser, `file://${page}`); // the browser's own start-up, not counted
        for (let i = 0; i < Number(runs); i++) {
          times.page.push(await firstPrompt(browser, `file://${page}`));
          times.floor.push(await firstPrompt(browser, `file://${floor}`));
        }
      } finally {
        await browser.close();
      }
      // The app in a browser of its own: once WebKitGTK has opened a page from
      // disk, a worker of a web origin never gets its files (it stays
      // installing, asking the host for nothing).
      const appBrowser = await drivers.launch(engine, binary, browserBinary);
      try {
        const [app, first] = await offlineApp(appBrowser, site);
        await firstPrompt(appBrowser, app);
        for (let i = 0; i < Number(runs); i++) {
          times.appPage.push(await firstPrompt(appBrowser, app));
          times.appFloor.push(await firstPrompt(appBrowser, `${app}floor.html`));
        }
        await first.close();
      } finally {
        await appBrowser.close();
      }
      for (let i = 0; i < Number(freshRuns); i++) {
        for (const [kind, file] of [
          ['freshPage', page],
          ['freshFloor', floor],
        ]) {
          const fresh = await drivers.launch(engine, binary, browserBinary);
          try {
            times[kind].push(await firstPrompt(fresh, `file://${file}`));
          } finally {
            await fresh.close();
          }
        }
      }
      const columns = [
        ['page', 'floor', 15],
        ['appPage', 'appFloor', 19],
        ['freshPage', 'freshFloor', 13],
      ].map(([p, f, width]) => {
        const [mp, mf] = [median(times[p]), median(times[f])];
        return `${mp.toFixed(0).padStart(width)} ${mf.toFixed(0).padStart(6)} ${(mp / mf).toFixed(1).padStart(6)}`;
      });
      console.log(`${engine.padEnd(10)} ${columns.join(' ')}`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
