// What the page keeps on the device, so that a reload, a tab the browser
// discarded or the app opened again shows the screen as it was, with the run
// in progress where it stood. The program keeps nothing between runs, so a
// run is brought back by handing a new run of it what the old one was given
// (the machine's record), and checking that it writes what was kept.
//
// The kept state is plain data, for JSON:
// - format: this layout's number; any other is not read;
// - screen: what the screen held before the run in progress, oldest first:
//   texts, and { run } where each run after the first began (screen.js);
// - run: the run in progress, or null: its text on the screen (its output
//   and the echoes of its answers), its output alone, its record (each line
//   with the read that took it, null for one dropped at the pause, and
//   where its echo stands in the text), and how many reads it made. A run
//   longer than the scrollback is kept as its text alone (textOnly);
// - life: 'loading', 'running', 'paused' or 'ended' (machine.js);
// - early: the lines typed ahead, [line, newline]; answer: the half-typed
//   answer.
import { fitToProgram } from './charset.js';
import { pieces } from './screen.js';

export const keptFormat = 1;

// The state to keep, or null where nothing can be (the program cannot start).
export function keptOf(machine) {
  if (machine.life === 'failed') return null;
  const screen = pieces(machine.screen);
  const last = typeof screen[screen.length - 1] === 'string' ? screen.pop() : '';
  const run = currentRun(machine);
  let text = '';
  if (run) {
    text = last.slice(Math.max(0, last.length - run.length));
    if (text.length < run.length) run.textOnly = true; // its start has gone past the scrollback
  }
  const before = last.slice(0, last.length - text.length);
  if (before) screen.push(before);
  return {
    format: keptFormat,
    screen,
    run: run && (run.textOnly ? { text, textOnly: true } : { text, ...run.kept }),
    life: machine.life,
    early: machine.early.map(({ line, newline }) => [line, newline]),
    answer: machine.answer,
  };
}

const recordEntry = ({ line, newline, read, shown }) => [line, newline, read, shown];

// The run in progress: how long its text is, and what brings it back.
function currentRun(machine) {
  const run = machine.run;
  const replay = (run && run.replay) || (!run && machine.replay);
  if (replay) {
    const { output, record, reads } = replay;
    return { length: replay.text.length, kept: { output, record: record.map(recordEntry), reads } };
  }
  if (!run) return null;
  if (run.textOnly) return { length: run.shown, textOnly: true };
  const { output, record, reads } = run;
  return { length: run.shown, kept: { output, record: record.map(recordEntry), reads } };
}

// The text a run showed: its output, with each answer's echo where it stood.
export function runText(output, record) {
  let text = '';
  let at = 0; // in output
  for (const { line, newline, shown } of record) {
    const upTo = shown - (text.length - at);
    if (upTo < at) return null;
    text += output.slice(at, upTo) + (newline ? `${line}\n` : line);
    at = upTo;
  }
  return text + output.slice(at);
}

// The kept state, from the text it was stored as: { kept } for one that can
// be shown again, { damaged: true } for anything else, { kept: null } for
// nothing stored. Never throws. A run whose record does not make its text is
// kept as its text alone, so that nothing is brought back wrongly. answer:
// the answer as last typed, kept apart at every key (keeping.js), which
// stands for the one in the state where it is a line the program can take.
export function readKept(stored, answer = null) {
  if (stored === null || stored === undefined) return { kept: null };
  try {
    const kept = checked(JSON.parse(stored));
    if (kept && isLine(answer)) kept.answer = answer;
    return kept ? { kept } : { damaged: true };
  } catch (error) {
    return { damaged: true };
  }
}

const isText = (value) => typeof value === 'string';
const isCount = (value) => Number.isSafeInteger(value) && value >= 0;
const isLine = (value) => isText(value) && !/[\n\r]/.test(value) && fitToProgram(value) === value;

function checked(state) {
  if (!state || state.format !== keptFormat) return null;
  const { screen, run, life, early, answer } = state;
  if (!Array.isArray(screen) || !screen.every(isPiece) || !isLine(answer)) return null;
  if (
    !Array.isArray(early) ||
    !early.every((e) => Array.isArray(e) && isLine(e[0]) && typeof e[1] === 'boolean')
  )
    return null;
  if (!['loading', 'running', 'paused', 'ended'].includes(life)) return null;
  const marks = screen.filter((piece) => !isText(piece)).map((piece) => piece.run);
  if (!marks.every((run, i) => run >= 2 && (i === 0 || run === marks[i - 1] + 1))) return null;
  let current = null;
  if (run !== null) {
    if (!run || !isText(run.text) || life === 'ended') return null;
    current = checkedRun(run) || { text: run.text, textOnly: true };
  }
  return {
    screen: current && current.text ? [...screen, current.text] : screen,
    run: current,
    life,
    early: early.map(([line, newline]) => ({ line, newline })),
    answer,
  };
}

const isPiece = (piece) =>
  isText(piece)
    ? piece !== ''
    : !!piece && Number.isSafeInteger(piece.run) && Object.keys(piece).length === 1;

// A run that can be brought back, or null.
function checkedRun({ text, output, record, reads, textOnly }) {
  if (textOnly === true || !isText(output) || !isCount(reads) || !Array.isArray(record)) return null;
  const entries = [];
  let lastRead = 0;
  for (const entry of record) {
    if (!Array.isArray(entry) || entry.length !== 4) return null;
    const [line, newline, read, shown] = entry;
    if (!isLine(line) || typeof newline !== 'boolean' || !isCount(shown)) return null;
    if (read !== null && !(isCount(read) && read >= Math.max(lastRead, 1) && read <= reads)) return null;
    if (read !== null) lastRead = read;
    entries.push({ line, newline, read, shown });
  }
  if (runText(output, entries) !== text) return null;
  return { text, output, record: entries, reads };
}
