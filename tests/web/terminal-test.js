// The page against a real terminal. The page's console claims to give the
// program what a terminal in cooked mode gives it; this holds it to that.
// Sessions generated from a fixed seed (answers right and wrong, Backspace,
// Ctrl-D, Ctrl-C, pastes of several lines, tabs and control characters,
// characters Mac OS Roman has and lacks) are typed key by key into the page
// and into the native program on a pseudo-terminal (terminal-session.py). The
// program must be handed the same bytes in both, and both screens must end
// the same, after these normalisations:
//   - The terminal is set to Mac OS Roman, the program's character set: a key
//     sends its byte there, a character it lacks is typed as '?', and the
//     screen reads each byte back through it.
//   - A paste reaches the terminal as a terminal emulator sends it: each line
//     break (CR LF counts as one) as a CR, and no control character but the
//     tab (an emulator drops pasted controls rather than act on them).
//   - A paste that ends inside a line: the terminal gets its complete lines
//     first and the rest once the program waits again. A terminal echoes
//     pasted type-ahead where it arrives; the page keeps an answer being typed
//     in its answer box at the end of the screen.
//   - Lines are compared with tabs expanded to stops of eight columns,
//     trailing blanks dropped, and without the blank lines at the end.
//   - The page's own "[Run ended: ...]" line, and the blank lines before it,
//     are not the program's: dropped. So is the bell (the page flashes).
// Usage: node terminal-test.js PAGE PROGRAM ENGINE BINARY [BROWSER]
//          [--sessions N] [--session I]
//   PROGRAM is the native quillora; ENGINE, BINARY and BROWSER as for
//   page-test.js. --session I replays session I alone, and prints its keys.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const drivers = require('./page-drivers');
const { forgetKept } = require('./kept-storage');
const { currentRunText } = require('./current-run');
const { startWatchedRun } = require('./watched-run');
const { seededRandom } = require('./seeded-random');

const SEED = 20261218;

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  if (at < 0) return undefined;
  const [, value] = args.splice(at, 2);
  return Number(value);
};
const sessionCount = option('--sessions') ?? 40;
const onlySession = option('--session');
const [pagePath, programPath, engine, binary, browserBinary] = args;

// ---- The sessions ----

// A step is a key or a paste: { type: text } types text key by key,
// { press: key } presses Enter, Backspace, Control+d or Control+c,
// { paste: text } inserts text at once, as a paste or an input method does.
function makeSession(random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const steps = [];
  const enter = (text = '') => {
    if (text) steps.push({ type: text });
    steps.push({ press: 'Enter' });
  };
  const letters = {
    form: ['x', 'c', 'X', 'C'],
    drogue: ['y', 'n', 'Y', 'N'],
    note: ['y', 'n', 'Y', 'N'],
  };
  const order = ['form', 'drogue', 'weight', 'note', 'again'];
  let question = 0;
  const next = () => {
    question = (question + 1) % order.length;
  };
  // A valid answer to the question being asked.
  const validAnswer = () => {
    const asked = order[question];
    if (asked === 'weight') return pick(['40', '7', '16', '32', '1', '255', '1000', '+12', '007']);
    if (asked === 'again') return pick(['y', 'Y']);
    return pick(letters[asked]);
  };
  // Odd things a user does; each returns whether it answered the question.
  const oddities = [
    () => {
      enter(pick(['q', 'z', '1', '?', 'Q']));
      return false;
    }, // a wrong letter
    () => {
      enter();
      return false;
    }, // an empty line
    () => {
      enter(`  ${validAnswer()}`);
      return true;
    }, // blanks before it
    () => {
      enter(pick(['\u00e9', '\u2122', '\u00e9\u2122', '\u00fc']));
      return false;
    },
    () => {
      enter('\u{1f680}');
      return false;
    }, // not in Mac OS Roman
    () => {
      steps.push({ press: 'Backspace' });
      enter(validAnswer());
      return true;
    },
    () => {
      // typed, rubbed out, typed again
      steps.push({ type: pick(['123', 'xyz', 'qq']) }, { press: 'Backspace' }, { press: 'Backspace' });
      steps.push({ press: 'Backspace' }, { press: 'Backspace' });
      enter(validAnswer());
      return true;
    },
    () => {
      // Ctrl-D hands over what is typed so far, without a line break
      const answer = validAnswer();
      steps.push({ type: answer }, { press: 'Control+d' });
      enter();
      return true;
    },
    () => {
      // two answers pasted at once
      const first = validAnswer();
      next();
      const second = validAnswer();
      steps.push({ paste: `${first}${pick(['\n', '\r\n', '\r'])}${second}\n` });
      return true;
    },
    () => {
      // a paste that ends inside a line, finished by typing
      const answer = validAnswer();
      steps.push({ paste: answer.slice(0, 1) === answer ? answer : answer.slice(0, 1) });
      enter(answer.slice(1));
      return true;
    },
    () => {
      // control characters in a paste: the tab is kept, the others dropped
      steps.push({
        paste:
          `${pick(['\x01', '\x1b', '\x7f', '\x08', ''])}${validAnswer()}` + `${pick(['\t', '\t\x7f', ''])}\n`,
      });
      return true;
    },
  ];
  const weightOddities = [
    () => {
      enter(pick(['0', '-5', '-2147483648', '-2147483649', '2147483648', '99999999999']));
      return false;
    },
    () => {
      enter(pick(['abc', '-', '12oz', '1,000', '4 7']));
      return true;
    },
    () => {
      steps.push({ paste: pick(['3\t0\n', '3\t0\r\n', '2\t\t5\r']) });
      return true;
    },
    () => {
      // digits rubbed out and typed again
      steps.push({ type: '999' }, { press: 'Backspace' }, { press: 'Backspace' }, { press: 'Backspace' });
      enter(validAnswer());
      return true;
    },
  ];
  const answers = 6 + Math.floor(random() * 14);
  for (let i = 0; i < answers; i++) {
    const asked = order[question];
    let answered;
    if (random() < 0.55) {
      enter(validAnswer());
      answered = true;
    } else if (asked === 'weight' && random() < 0.6) {
      answered = pick(weightOddities)();
    } else {
      answered = pick(oddities)();
    }
    if (answered) next();
  }
  // The end: the program's own (no more rockets, to the pause), the end of
  // input, or Ctrl-C, with or without an answer half typed.
  const ending = random();
  if (ending < 0.4) {
    for (; order[question] !== 'again'; next()) enter(validAnswer());
    enter(pick(['n', 'N']));
  } else if (ending < 0.7) {
    if (random() < 0.5) steps.push({ type: validAnswer() }, { press: 'Control+d' });
    steps.push({ press: 'Control+d' });
  } else {
    if (random() < 0.5) steps.push({ type: pick(['x', '4', 'y']) });
    steps.push({ press: 'Control+c' });
  }
  return steps;
}

// ---- The terminal's side ----

// A terminal set to Mac OS Roman sends each character as its byte there, '?'
// where it has none: the page's own table, both ways.
// (The page's modules are ES modules: main imports them.)
let macRoman;
let encode;

const keyBytes = { Enter: [0x0d], Backspace: [0x7f], 'Control+d': [0x04], 'Control+c': [0x03] };

// What the terminal is sent for each step: one or two writes, each with the
// index of the step it belongs to.
function terminalWrites(steps) {
  const writes = [];
  steps.forEach((step, index) => {
    if (step.press) {
      writes.push({ index, bytes: keyBytes[step.press] });
    } else if (step.type) {
      for (const character of step.type) writes.push({ index, bytes: encode(character) });
    } else {
      const text = step.paste.replace(/\r\n|\n/g, '\r').replace(/[\x00-\x08\x0a-\x0c\x0e-\x1f\x7f]/g, '');
      const lastBreak = text.lastIndexOf('\r');
      const lines = text.slice(0, lastBreak + 1);
      const rest = text.slice(lastBreak + 1);
      if (lines) writes.push({ index, bytes: encode(lines) });
      if (rest) writes.push({ index, bytes: encode(rest) });
    }
  });
  return writes;
}

const pauseText = 'Press Enter to continue';

function runOnTerminal(steps) {
  const writes = terminalWrites(steps);
  const result = spawnSync('python3', [path.join(__dirname, 'terminal-session.py'), programPath], {
    input: JSON.stringify({ steps: writes.map((w) => w.bytes), stop: encode(pauseText) }),
    maxBuffer: 64 << 20,
    timeout: 120000,
  });
  if (result.status !== 0) {
    throw new Error(`terminal-session.py: ${result.error || ''}${result.stderr}`);
  }
  const outcome = JSON.parse(result.stdout);
  // Every step with a write that the terminal was sent, the page is given.
  outcome.steps = outcome.writes === 0 ? 0 : writes[outcome.writes - 1].index + 1;
  return outcome;
}

// What a terminal shows for the bytes it was sent: lines of characters, with
// the cursor moved by CR, LF, Backspace and tab. Nothing wraps (the terminal
// is wider than any line here); the bell and other controls show nothing.
function drawTerminal(bytes) {
  const lines = [[]];
  let row = 0;
  let column = 0;
  for (const byte of bytes) {
    if (byte === 0x0a) {
      row += 1;
      if (!lines[row]) lines[row] = [];
    } else if (byte === 0x0d) {
      column = 0;
    } else if (byte === 0x08) {
      column = Math.max(0, column - 1);
    } else if (byte === 0x09) {
      column = (Math.floor(column / 8) + 1) * 8;
    } else if (byte >= 0x20 && byte !== 0x7f) {
      const line = lines[row];
      while (line.length < column) line.push(' ');
      line[column] = macRoman[byte];
      column += 1;
    }
  }
  return lines.map((line) => line.join(''));
}

// ---- The page's side ----

// The page's screen as lines, without what the page adds of its own.
function pageLines(text) {
  const lines = text.replace(/\n*\n\[Run ended: [^\]]*\]\n?$/, '').split('\n');
  return lines.map((line) => {
    let expanded = '';
    for (const character of line) {
      expanded += character === '\t' ? ' '.repeat(8 - (expanded.length % 8)) : character;
    }
    return expanded;
  });
}

const tidyLines = (lines) => {
  const tidy = lines.map((line) => line.replace(/ +$/, ''));
  while (tidy.length && tidy[tidy.length - 1] === '') tidy.pop();
  return tidy;
};

// Waits until the run waits for input, having begun a new read if the step
// handed it something, or has ended.
async function settlePage(page, readsBefore, handsOver) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const ended = (await page.evaluate(currentRunText)).includes('[Run ended:');
    const settled =
      ended ||
      (await page.evaluate(
        (before, handing) => window.runs === 1 && window.waiting && (!handing || window.readsBegun > before),
        readsBefore,
        handsOver,
      ));
    if (settled) {
      // What the program wrote shows at the next frame.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
      return;
    }
    if (Date.now() > deadline) throw new Error('the page neither waited for input nor ended within 30 s');
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

async function runOnPage(page, steps) {
  await startWatchedRun(page);
  await settlePage(page, 0, true);
  for (const step of steps) {
    const before = await page.evaluate(() => window.readsBegun);
    let handsOver;
    if (step.press) {
      await page.press(step.press);
      handsOver = step.press !== 'Backspace';
    } else if (step.type) {
      await page.type(step.type);
      handsOver = false;
    } else {
      await page.insertText(step.paste);
      handsOver = /[\r\n]/.test(step.paste);
    }
    await settlePage(page, before, handsOver);
  }
  return { screen: await page.evaluate(currentRunText), handed: await page.evaluate(() => window.handed) };
}

// ---- Both ----

const describe = (steps) =>
  steps.map((step) => JSON.stringify(step.type ?? step.paste ?? step.press)).join(' ');

async function main() {
  const charset = await import('../../web/page/core/charset.js');
  macRoman = charset.macRoman;
  encode = (text) => charset.encode(text.normalize('NFC'));
  const random = seededRandom(SEED);
  const sessions = Array.from({ length: Math.max(sessionCount, (onlySession ?? -1) + 1) }, () =>
    makeSession(random),
  );
  const chosen = onlySession === undefined ? sessions.map((_, i) => i) : [onlySession];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillora-terminal-'));
  const file = path.join(folder, 'quillora.html');
  fs.copyFileSync(pagePath, file);
  const browser = await drivers.launch(engine, binary, browserBinary);
  const failures = [];
  try {
    for (const index of chosen) {
      // As CTest runs it: its packages, and WebKit's display.
      const replay =
        `NODE_PATH=${process.env.NODE_PATH || ''} ${engine === 'webkit' ? 'xvfb-run -a ' : ''}` +
        `node ${path.relative(process.cwd(), __filename)} ${pagePath} ${programPath} ` +
        `${engine} ${binary}${browserBinary ? ` ${browserBinary}` : ''} --session ${index}`;
      let terminal = runOnTerminal(sessions[index]);
      const steps = sessions[index].slice(0, terminal.steps);
      const page = await browser.open(`file://${file}`, { width: 1280, height: 800 });
      try {
        await page.evaluate(
          () =>
            new Promise((resolve) => {
              const check = () =>
                document.getElementById('screen').textContent.endsWith('-> ')
                  ? resolve()
                  : setTimeout(check, 20);
              check();
            }),
        );
        const shown = await runOnPage(page, steps);
        const got = tidyLines(pageLines(shown.screen));
        // Linux wakes the program at a line break before it has echoed the
        // rest of what came with it, so on a rare run the program's output
        // overtakes the echo: the terminal's screen differs while what the
        // program is handed does not. Only then is the terminal, the
        // reference here, run again (twice at most), and each time it is
        // said what differed.
        const terminalScreen = () => tidyLines(drawTerminal(terminal.screen));
        const sameBytes = () => JSON.stringify(terminal.handed) === JSON.stringify(shown.handed);
        const sameScreen = () => JSON.stringify(terminalScreen()) === JSON.stringify(got);
        for (let retry = 0; retry < 2 && sameBytes() && !sameScreen(); retry++) {
          const line = terminalScreen().findIndex((text, i) => text !== got[i]);
          console.log(
            `      ${engine} session ${index}: the terminal's echo was overtaken at line ${line + 1} ` +
              `(${JSON.stringify(terminalScreen()[line])}, the page ${JSON.stringify(got[line])}): run again`,
          );
          terminal = runOnTerminal(steps);
        }
        assert.deepStrictEqual(
          Buffer.from(shown.handed).toString('latin1'),
          Buffer.from(terminal.handed).toString('latin1'),
          'the program was handed other bytes (page, then terminal)',
        );
        assert.deepStrictEqual(
          got,
          tidyLines(drawTerminal(terminal.screen)),
          'the screens differ (page, then terminal)',
        );
        assert.deepStrictEqual(page.errors || [], [], 'errors on the page');
        console.log(`ok    ${engine} session ${index}: ${steps.length} keys and pastes`);
      } catch (error) {
        failures.push(index);
        console.log(
          `FAIL  ${engine} session ${index}: ${error.message}\n  keys: ${describe(steps)}\n` +
            `  replay: ${replay}`,
        );
      } finally {
        // Each session starts on a page that keeps nothing of the one before.
        await forgetKept(page).catch(() => {});
        await page.close();
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (failures.length) {
    console.error(`FAIL: ${failures.length} of ${chosen.length} session(s) differ: ${failures.join(' ')}`);
    process.exit(1);
  }
  console.log(`PASS: ${chosen.length} sessions, the page as the terminal, in ${engine}`);
}

main().catch((error) => {
  console.error(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
