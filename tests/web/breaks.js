// Breaks on purpose, for the tests that show they fail when the page is
// broken: each [from, to] must stand in the text exactly once, so that a
// break that no longer matches the code fails loudly rather than testing
// nothing.
'use strict';
const assert = require('assert');
const { resealPage } = require('../../web/content-policy');

function breakText(text, replacements, where) {
  let broken = text;
  for (const [from, to] of replacements) {
    assert.strictEqual(broken.split(from).length, 2, `the break ${JSON.stringify(from)} is not in ${where} once`);
    broken = broken.split(from).join(to);
  }
  return broken;
}

// The page broken on purpose, with its policy naming its scripts as they now
// are: they run, and the break is what is tested.
const breakPage = (html, replacements) => resealPage(breakText(html, replacements, 'the page'));

module.exports = { breakText, breakPage };
