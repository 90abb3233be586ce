// The first screen written into the page, taken as the program writes it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { pageParts } = require('../../../web/page-script');

const { takenAsWritten } = pageParts('takenAsWritten');

test('what the program writes is taken as the first screen while it is the same', () => {
  const cases = [
    ['Banner\n-> ', 'Banner\n-> ', 10],
    ['Banner\n-> ', 'Ban', 3],
    ['Banner\n-> ', 'Banner\n-> more', 10], // all of the first screen, then what follows
    ['Banner\n-> ', 'Other', null],
    ['Banner\n-> ', 'c\n', null], // typed ahead: echoed before the banner
    ['', 'anything', 0],
  ];
  for (const [unwritten, written, taken] of cases) {
    assert.strictEqual(takenAsWritten(unwritten, written), taken, JSON.stringify([unwritten, written]));
  }
});
