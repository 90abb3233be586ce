// Waiting on a browser or a process: check is called (and awaited) until it
// gives something true, which is returned. A check that throws counts as not
// yet (a page between two loads answers nothing for a moment). After timeout
// ms it throws, with the message that failure() gives, or "waited ... for
// what".
'use strict';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function pollUntil(check, { timeout, interval = 50, what = 'it', failure } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const result = await Promise.resolve().then(check).catch(() => false);
    if (result) return result;
    if (Date.now() > deadline) {
      throw new Error(failure ? await failure() : `waited ${timeout} ms for ${what}`);
    }
    await sleep(interval);
  }
}

module.exports = { pollUntil, sleep };
