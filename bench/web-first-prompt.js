// How soon the page shows its first prompt, in each browser engine, beside a
// static page with the same text and styles (the floor: what any page takes
// to show that much). Both are opened from disk again and again in the same
// browser (warm), and each in a browser started afresh (fresh profile); the
// time is from the start of navigation to the first frame after the prompt's
// text is on the screen, as the page's own clock gives it.
// Usage: node web-first-prompt.js PAGE RUNS FRESH_RUNS ENGINE=BINARY[,BROWSER]...
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const drivers = require('../web/page-drivers');

const [pagePath, runs, freshRuns, ...engines] = process.argv.slice(2);

// Put first into each page: notes the frame in which the prompt is first shown.
const watch = `<script>
new MutationObserver((changes, observer) => {
  const screen = document.getElementById('screen');
  if (!screen || !screen.textContent.includes('(x/c) -> ')) return;
  observer.disconnect();
  requestAnimationFrame(() => { window.firstPrompt = performance.now(); });
}).observe(document, { childList: true, subtree: true, characterData: true });
</script>`;

async function firstPrompt(browser, url) {
  const page = await browser.open(url, { width: 1280, height: 800 }, { watch: false });
  try {
    for (let i = 0; i < 400; i++) {
      const time = await page.evaluate(() => window.firstPrompt);
      if (time) return time;
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    throw new Error(`no prompt on ${url}`);
  } finally {
    await page.close();
  }
}

const median = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-bench-'));
  const html = fs.readFileSync(pagePath, 'utf8');
  const page = path.join(folder, 'quillora.html');
  fs.writeFileSync(page, html.replace('<head>', `<head>${watch}`));
  // The floor: the same page with the first screen's text written in, and no scripts.
  const floor = path.join(folder, 'floor.html');
  const text = 'Quillora\u2122 Brellisto v' + process.env.QUILLORA_VERSION +
               " by the backyard rocketry workbench\n\n\nDo you want an X-form or circular 'chute?(x/c) -> ";
  fs.writeFileSync(floor, html.replace('<head>', `<head>${watch}`)
    .replace(/<script type="application\/octet-stream"[\s\S]*<\/script>\n/, '')
    .replace('role="log" aria-label="Quillora\'s output">', `role="log" aria-label="Quillora's output">${text}`));
  console.log(`page ${fs.statSync(pagePath).size} bytes; floor ${fs.statSync(floor).size} bytes; ` +
              `medians in ms of ${runs} warm and ${freshRuns} fresh-profile opens`);
  console.log('engine     warm: page  floor  ratio   fresh: page  floor  ratio');
  try {
    for (const named of engines) {
      const [engine, binaries] = named.split('=');
      const [binary, browserBinary] = binaries.split(',');
      const times = { page: [], floor: [], freshPage: [], freshFloor: [] };
      const browser = await drivers.launch(engine, binary, browserBinary);
      try {
        await firstPrompt(browser, `file://${page}`);  // the browser's own start-up, not counted
        for (let i = 0; i < Number(runs); i++) {
          times.page.push(await firstPrompt(browser, `file://${page}`));
          times.floor.push(await firstPrompt(browser, `file://${floor}`));
        }
      } finally {
        await browser.close();
      }
      for (let i = 0; i < Number(freshRuns); i++) {
        for (const [kind, file] of [['freshPage', page], ['freshFloor', floor]]) {
          const fresh = await drivers.launch(engine, binary, browserBinary);
          try {
            times[kind].push(await firstPrompt(fresh, `file://${file}`));
          } finally {
            await fresh.close();
          }
        }
      }
      const [p, f, fp, ff] = [times.page, times.floor, times.freshPage, times.freshFloor].map(median);
      console.log(`${engine.padEnd(10)} ${p.toFixed(0).padStart(9)} ${f.toFixed(0).padStart(6)} ` +
                  `${(p / f).toFixed(1).padStart(6)} ${fp.toFixed(0).padStart(13)} ${ff.toFixed(0).padStart(6)} ` +
                  `${(fp / ff).toFixed(1).padStart(6)}`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
