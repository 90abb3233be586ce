// A small, fast generator with a 32-bit state (mulberry32), for the tests'
// generated cases: the same seed gives the same cases on every machine.
// Returns a function giving the next number in [0, 1).
'use strict';

function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

module.exports = { seededRandom };
