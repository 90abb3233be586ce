// Generated load timings for the page's tests: the page served with one stall
// at a point among its parts, or as a slow dribble of a few tens of KB/s; a
// person tapping (or not, or double-tapping, pressing long, dragging across
// the text), then typing part of a session from the first paint of the first
// question on, with or without waiting for the caret; and the rest once the
// page has come. The same seed gives the same cases, so CI judges the same
// ones every run; a failure names its seed, and QUILLORA_LOAD_SEED runs it
// again (QUILLORA_LOAD_CASES: how many, from that seed on).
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
const taps = [
  'none',
  'on the text',
  'on the answer',
  'below the text',
  'double on the text',
  'long on the text',
  'dragged across the text',
];
// The taps after which the answer box has the caret at once; after the
// others, text is selected (or may be) until a key comes.
const tapsThatGiveTheCaret = ['none', 'on the text', 'on the answer', 'below the text'];
// How the page arrives: with one stall (stalls), or a dribble.
const dribble = 'a dribble';

// One case for a session of `answers`: how the page arrives, the tap,
// whether the keys wait for the caret, how many whole answers are typed
// while it loads, and how much of the next (a half answer, typed without
// Enter). A dribble comes at rate bytes a second.
function loadCase(seed, answers) {
  const next = seededRandom(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const whole = Math.floor(next() * (answers.length + 1));
  const rest = answers[whole] || '';
  const half = rest.slice(0, Math.floor(next() * rest.length));
  const stall = pick([...Object.keys(stalls), dribble]);
  const tap = pick(taps);
  return {
    seed,
    stall,
    rate: stall === dribble ? 20000 + Math.floor(next() * 40000) : null,
    tap,
    // A tap that gives the caret is how a phone opens its keyboard: the
    // keys then wait for it. With no tap, they may or may not.
    caret: tap === 'none' ? next() < 0.5 : tapsThatGiveTheCaret.includes(tap),
    whole,
    half,
  };
}

function loadCases(answers, { seed, count }) {
  return Array.from({ length: count }, (_, i) => loadCase(seed + i, answers));
}

const describe = (c) =>
  `seed ${c.seed}: ${c.rate ? `${dribble} of ${c.rate} B/s` : `stall ${c.stall}`}, tap ${c.tap}, ` +
  `${c.caret ? 'after the caret' : 'at once'}, ${c.whole} answers` +
  (c.half ? ` and ${c.half}` : '');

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

// The page's text served from 127.0.0.1 at rate bytes a second, in pieces of
// a twentieth of that. Resolves to { url, close, done }: done resolves once
// the last byte is sent.
async function dribblingServer(text, rate) {
  const bytes = Buffer.from(text);
  const piece = Math.max(1, Math.floor(rate / 20));
  let sent;
  const done = new Promise((resolve) => {
    sent = resolve;
  });
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    let at = 0;
    const more = () => {
      if (response.destroyed) return;
      response.write(bytes.subarray(at, at + piece));
      at += piece;
      if (at < bytes.length) setTimeout(more, 50);
      else {
        response.end();
        sent();
      }
    };
    more();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/quillora.html`,
    release: () => {},
    done,
    close: async () => {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// The page's text served from 127.0.0.1 whole, until hold(offsets) is
// called: the next response then stops at each offset in turn, until
// release() is called once for each. Resolves to { url, hold, release,
// close }.
async function holdingServer(text) {
  let stops = [];
  const waiting = [];
  const server = http.createServer(async (request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
    const here = stops;
    stops = [];
    let at = 0;
    for (const stop of here) {
      response.write(text.slice(at, stop));
      at = stop;
      await new Promise((resolve) => waiting.push(resolve));
    }
    response.end(text.slice(at));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/quillora.html`,
    hold: (offsets) => {
      stops = offsets;
    },
    release: async () => {
      while (!waiting.length) await new Promise((resolve) => setTimeout(resolve, 10));
      waiting.shift()();
    },
    close: async () => {
      for (const resolve of waiting.splice(0)) resolve();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// The server a case asks for.
const serverFor = (text, c) =>
  c.rate ? dribblingServer(text, c.rate) : stalledServer(text, stalls[c.stall](text));

// A tab closed at a point after an answer: how many whole answers were
// typed, how much of the next, and how long after the last key (ms) the
// tab went. Seeded as the load cases are (QUILLORA_CLOSE_SEED, _CASES).
function closeCases(answers, { seed, count }) {
  return Array.from({ length: count }, (_, i) => {
    const next = seededRandom(seed + i);
    const whole = 1 + Math.floor(next() * (answers.length - 1));
    const rest = answers[whole] || '';
    return {
      seed: seed + i,
      whole,
      // typed, but not ended: up to the whole of it
      half: rest.slice(0, Math.floor(next() * (rest.length + 1))),
      after: Math.floor(next() * 300),
    };
  });
}
const describeClose = (c) =>
  `seed ${c.seed}: closed ${c.after} ms after ${c.whole} answers` + (c.half ? ` and ${c.half}` : '');

module.exports = {
  closeCases,
  describe,
  describeClose,
  holdingServer,
  loadCases,
  serverFor,
  stalledServer,
  stalls,
};
