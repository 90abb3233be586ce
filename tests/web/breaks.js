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

// Runs check(changes) for each break [name, changes, engines] that applies to
// engine; with the break built in, the check must fail. Says how each went,
// and returns one line for each break the check passed with.
async function expectBreaksToFail(engine, breaks, check) {
  const passed = [];
  for (const [name, changes, engines] of breaks) {
    if (engines && !engines.includes(engine)) continue;
    try {
      await check(changes);
      passed.push(`${engine}: passed with ${name}`);
      console.log(`FAIL  ${engine}: passed with ${name}`);
    } catch (error) {
      console.log(`ok    ${engine}: fails with ${name} (${error.message.split('\n')[0].slice(0, 120)})`);
    }
  }
  return passed;
}

module.exports = { breakText, breakPage, expectBreaksToFail };
