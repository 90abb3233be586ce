// Waiting on a browser or a process: check is called (and awaited) until it
// gives something true, which is returned. A check that throws counts as not
// yet (a page between two loads answers nothing for a moment). After timeout
// ms it throws, with the message that failure() gives, or "waited ... for
// what": an assertion that failed, as a test's own checks throw, and not an
// error of the harness.
'use strict';
const { AssertionError } = require('assert');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function pollUntil(check, { timeout, interval = 50, what = 'it', failure } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const result = await Promise.resolve()
      .then(check)
      .catch(() => false);
    if (result) return result;
    if (Date.now() > deadline) {
      throw new AssertionError({ message: failure ? await failure() : `waited ${timeout} ms for ${what}` });
    }
    await sleep(interval);
  }
}

module.exports = { pollUntil, sleep };
