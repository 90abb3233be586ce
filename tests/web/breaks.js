// Breaks on purpose, for the tests that show they fail when the page (or
// another file of the site) is broken. A break is a list of changes, each of
// one of three forms:
// - { replace: 'name', by: 'function name(...) { ... }' }: one of the
//   script's functions, by its name, replaced whole. The replacement is
//   declared after everything else in the script's scope (the page's: after
//   all its files), so it is the one every call finds, wherever the script's
//   own stands and however it is written; only the function's name ties the
//   break to the code.
// - { add: 'code' }: code run at the end of the script, after all of the
//   script's own start-up (a listener of its own, say), in the same scope.
// - [from, to]: text to replace, for what is neither (markup, styles, one
//   condition inside a function). `from` is code, matched as code is read:
//   any run of blanks and line breaks stands for any other (none included,
//   beside punctuation), and a trailing comma before a closing bracket is
//   optional, so that reformatting the page (another indentation or line
//   width) changes no break.
// Each must match exactly once, so that a break that no longer matches the
// code fails loudly rather than testing nothing.
'use strict';
const assert = require('assert');
const { resealPage } = require('../../web/content-policy');

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const word = /[\w$]/;
// Strings and template literals whole, words, and each other character.
const tokens = /'(?:\\.|[^'\\])*'|"(?:\\.|[^"\\])*"|`(?:\\.|[^`\\])*`|[\w$]+|\S/g;

function codePattern(from) {
  let source = '';
  let previous = '';
  for (const token of from.match(tokens) || []) {
    if (previous) {
      // Between two words a blank is needed; beside anything else it may go.
      source += word.test(previous.slice(-1)) && word.test(token[0]) ? '\\s+' : '\\s*';
      // A trailing comma before a closing bracket, as a formatter may add.
      if (/^[)\]}]$/.test(token)) source += ',?\\s*';
    }
    source += escape(token);
    previous = token;
  }
  return new RegExp(source, 'g');
}

// Where code goes to run last in a script's own scope: a plain script's
// end, or in a page, the end of the function its script's files share, in
// the script element that holds offset (the page's last script if none).
function scriptEnd(text, offset, where) {
  if (!text.includes('</script>')) return text.length;
  const end = offset === undefined ? text.lastIndexOf('</script>') : text.indexOf('</script>', offset);
  const close = text.lastIndexOf('})();', end);
  assert.ok(end > 0 && close > 0, `no end to the script in ${where}`);
  return close;
}

const insert = (text, at, code) => `${text.slice(0, at)}${code}\n${text.slice(at)}`;

// The text with one of its script's functions replaced (see above).
function replaceFunction(text, { replace: name, by }, where) {
  const declaration = new RegExp(`\\bfunction\\s+${escape(name)}\\s*\\(`, 'g');
  const declared = [...text.matchAll(declaration)];
  assert.strictEqual(declared.length, 1, `the function ${name} is not declared in ${where} once`);
  assert.match(by, new RegExp(`^${declaration.source}`), `the break for ${name} declares another`);
  return insert(text, scriptEnd(text, declared[0].index, where), by);
}

// What a break is called in a test's report.
function describeChange(change) {
  if (Array.isArray(change)) return change[0].slice(0, 50);
  return change.replace ? `${change.replace} replaced` : `added: ${change.add.slice(0, 40)}`;
}

function breakText(text, replacements, where) {
  let broken = text;
  for (const change of replacements) {
    if (change.replace) {
      broken = replaceFunction(broken, change, where);
      continue;
    }
    if (change.add) {
      broken = insert(broken, scriptEnd(broken, undefined, where), change.add);
      continue;
    }
    const [from, to] = change;
    const pattern = codePattern(from);
    const found = broken.match(pattern) || [];
    assert.strictEqual(found.length, 1, `the break ${JSON.stringify(from)} is not in ${where} once`);
    broken = broken.replace(pattern, () => to);
  }
  return broken;
}

// The page broken on purpose, with its policy naming its scripts as they now
// are: they run, and the break is what is tested.
const breakPage = (html, replacements) => resealPage(breakText(html, replacements, 'the page'));

// For each break [name, changes, engines] that applies to engine: build(changes)
// makes the broken thing, and check(broken) must then fail. A break that no
// longer matches fails the test at build, never counting as caught; and only
// a check that fails counts (an AssertionError, which a wait that runs out
// throws too): an error of the harness, a browser gone or a script of the
// test's that threw, shows nothing about what was broken. Says how each went,
// and returns one line for each break not caught.
async function expectBreaksToFail(engine, breaks, build, check) {
  const passed = [];
  for (const [name, changes, engines] of breaks) {
    if (engines && !engines.includes(engine)) continue;
    const broken = build(changes);
    try {
      await check(broken);
      passed.push(`${engine}: passed with ${name}`);
      console.log(`FAIL  ${engine}: passed with ${name}`);
    } catch (error) {
      if (!(error instanceof assert.AssertionError)) {
        passed.push(`${engine}: broken with ${name}, failed for another reason: ${error.message}`);
        console.log(`FAIL  ${engine}: broken with ${name}, failed for another reason\n${error.stack}`);
        continue;
      }
      console.log(`ok    ${engine}: fails with ${name} (${error.message.split('\n')[0].slice(0, 120)})`);
    }
  }
  return passed;
}

module.exports = { breakText, breakPage, describeChange, expectBreaksToFail };
