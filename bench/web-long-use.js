// What a keystroke and a pasted rocket cost in the page after long use, in
// each browser engine: 700 rockets pasted into one run, 50 at a time, each
// paste timed from its insertion to the frame after the program has read it
// all; and a keystroke (a character typed into the answer and the screen laid
// out) at the start, after 350 rockets, and after 700 (the scrollback full).
// Times in ms, by the page's clock.
// Usage: [QUILLORA_CPU_SLOWDOWN=FACTOR] node web-long-use.js PAGE ENGINE=BINARY[,BROWSER]...
//   QUILLORA_CPU_SLOWDOWN slows Chromium's processor that many times (4: a
//   slow phone); the other engines run at full speed.
'use strict';
const drivers = require('../tests/web/page-drivers');
const { startWatchedRun } = require('../tests/web/watched-run');
const { pollUntil } = require('../tests/web/poll');

const [pagePath, ...engines] = process.argv.slice(2);
const slowdown = Number(process.env.QUILLORA_CPU_SLOWDOWN || 1);

const keystroke = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('answer');
    box.focus();
    const start = performance.now();
    for (let i = 0; i < 40; i++) {
      document.execCommand('insertText', false, '1');
      document.getElementById('screen').getBoundingClientRect();
      box.getClientRects();
    }
    const time = (performance.now() - start) / 40;
    box.textContent = '';
    getSelection().collapse(box, 0);
    return time;
  });

// Pasted as the drivers paste (Chromium's own insertText: execCommand there
// would insert line by line, far slower than any real paste).
async function paste(page, rockets) {
  const input = 'c\ny\n40\ny\ny\n'.repeat(rockets);
  const until = (await page.evaluate(() => window.handed.length)) + input.length;
  await page.evaluate(() => {
    window.pasteBegan = performance.now();
  });
  await page.insertText(input);
  // The program works through a paste before the next frame, which shows
  // what it wrote: the frame after it has read all is the end.
  return page.evaluate(
    (bytes, count) =>
      new Promise((resolve) => {
        const check = () => {
          if (window.handed.length >= bytes) resolve((performance.now() - window.pasteBegan) / count);
          else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      }),
    until,
    rockets,
  );
}

async function main() {
  console.log('engine     keystroke: start  after 350  after 700   pasted rocket, 50 at a time');
  for (const named of engines) {
    const [engine, binaries] = named.split('=');
    const [binary, browserBinary] = binaries.split(',');
    const browser = await drivers.launch(engine, binary, browserBinary);
    try {
      const page = await browser.open(
        `file://${pagePath}`,
        { width: 1280, height: 800 },
        { watch: false, slowdown },
      );
      await pollUntil(() => page.evaluate(() => typeof createQuillora === 'function'), { timeout: 20000 });
      await startWatchedRun(page);
      await pollUntil(() => page.evaluate(() => window.runs === 1 && window.waiting), { timeout: 20000 });
      const first = await keystroke(page);
      let later = 0;
      const costs = [];
      for (let rockets = 50; rockets <= 700; rockets += 50) {
        costs.push(await paste(page, 50));
        if (rockets === 350) later = await keystroke(page);
      }
      const full = await keystroke(page);
      console.log(
        `${engine.padEnd(10)} ${first.toFixed(2).padStart(16)} ${later.toFixed(2).padStart(10)} ` +
          `${full.toFixed(2).padStart(10)}   ` +
          costs.map((cost) => cost.toFixed(2)).join(' '),
      );
    } finally {
      await browser.close();
    }
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
