// How soon the page shows its first prompt: opens build-web/quillora.html
// from disk in headless Chromium, again and again, and reports the time from
// the start of navigation until "(x/c) ->" is in the terminal's text.
// Usage: bench/web-first-prompt (builds the page first if it is missing)
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');

const [pagePath, chromium, runs = '20'] = process.argv.slice(2);

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const times = [];
  try {
    for (let i = 0; i < Number(runs); i++) {
      const page = await browser.newPage();
      await page.goto(`file://${path.resolve(pagePath)}`, { waitUntil: 'domcontentloaded' });
      const shown = await page.waitForFunction(() => {
        const rows = document.querySelector('.xterm-rows');
        return rows && rows.textContent.includes('(x/c) ->') && performance.now();
      }, { polling: 'mutation', timeout: 30000 });
      times.push(await shown.jsonValue());
      await page.close();
    }
  } finally {
    await browser.close();
  }
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(0);
  console.log(`first prompt after opening, ${times.length} runs: ` +
              `median ${at(0.5)} ms, fastest ${at(0)} ms, slowest ${at(1)} ms`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
