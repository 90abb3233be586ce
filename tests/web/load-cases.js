// Generated load timings for the page's tests: the page served with one stall
// at a point among its parts, a person tapping (or not) and typing part of a
// session during the stall, and the rest once the page has come. The same
// seed gives the same cases, so CI judges the same ones every run; a failure
// names its seed, and QUILLORA_LOAD_SEED runs it again
// (QUILLORA_LOAD_CASES: how many, from that seed on).
'use strict';
const http = require('http');
const { seededRandom } = require('./seeded-random');

// The scripts after the screen, in the page's order: [start, end] offsets of
// each one's text.
function scriptsAfterScreen(text) {
  const found = [];
  const tag = /<script[^>]*>/g;
  tag.lastIndex = text.indexOf('<div id="screen">');
  for (let match = tag.exec(text); match; match = tag.exec(text)) {
    const start = match.index + match[0].length;
    found.push({ tag: match[0], start, end: text.indexOf('</script>', start) });
    tag.lastIndex = found.at(-1).end;
  }
  return found;
}
const middle = ({ start, end }) => start + Math.floor((end - start) / 2);
const moduleData = (text) => scriptsAfterScreen(text).find((script) => script.tag.includes('octet-stream'));
// The page's own script: the one that tells the page it has taken over.
const pageScript = (text) =>
  scriptsAfterScreen(text).find(
    (script) =>
      text.slice(script.start, script.end).includes("new Event('quillora-ready')") ||
      text.slice(script.start, script.end).includes('new Event("quillora-ready")'),
  );

// Where the page's bytes stop for a while: each finds an offset in its text.
const stalls = {
  'after the first screen': (text) =>
    text.indexOf('</div>', text.indexOf('<div id="screen">')) + '</div>'.length,
  "inside the page's script": (text) => middle(pageScript(text)),
  'before the module': (text) => text.lastIndexOf('<script', moduleData(text).start),
  'inside the module': (text) => middle(moduleData(text)),
  'before the last script': (text) => text.lastIndexOf('<script>'),
};
const taps = ['none', 'on the text', 'on the answer', 'below the text'];

// One case for a session of `answers`: where the page stalls, the tap, how
// many whole answers are typed during the stall, and how much of the next
// (a half answer, typed without Enter).
function loadCase(seed, answers) {
  const next = seededRandom(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const whole = Math.floor(next() * (answers.length + 1));
  const rest = answers[whole] || '';
  return {
    seed,
    stall: pick(Object.keys(stalls)),
    tap: pick(taps),
    whole,
    half: rest.slice(0, Math.floor(next() * rest.length)),
  };
}

function loadCases(answers, { seed, count }) {
  return Array.from({ length: count }, (_, i) => loadCase(seed + i, answers));
}

const describe = (c) =>
  `seed ${c.seed}: stall ${c.stall}, tap ${c.tap}, ${c.whole} answers` + (c.half ? ` and ${c.half}` : '');

// The page's text served from 127.0.0.1, stopping at offset until release()
// is called. Resolves to { url, release, close }.
async function stalledServer(text, offset) {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  const server = http.createServer(async (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    response.write(text.slice(0, offset));
    await released;
    response.end(text.slice(offset));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/quillora.html`,
    release,
    close: async () => {
      release();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

module.exports = { describe, loadCases, stalledServer, stalls };
