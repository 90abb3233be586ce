// The screen's text as one model, with no DOM: what is written and not yet
// shown, the block being filled and the sealed blocks' line counts, the
// program's first screen (written into the page when it was built), the runs'
// marks, and whether the screen follows the output. Each operation returns
// what the page is to do to its elements (ops), which transcript.js applies.
//
// What is written is shown once a frame, however often the program writes,
// so a paste of many rockets costs a layout a frame rather than one a write.
// Finished lines are sealed into blocks that are laid out apart from the
// rest, so typing into the answer, which follows the last, unfinished line,
// lays out that line and not the whole transcript.
import {
  blockPieces,
  isFull,
  lineCount,
  oldestToDrop,
  scrollbackLines,
  splitFinished,
  takenAsWritten,
} from './blocks.js';
import { judged } from './following.js';

// The ops, each { type, ... }:
// - clear: the screen emptied (the first screen was not what the program wrote);
// - open: a new block begins, inline, right before the answer;
// - append { text }: text at the end of the open block;
// - trim { text }: the open block holds text alone;
// - seal: the open block is finished;
// - mark { run }: where run begins, a mark of its own (it counts one line);
// - drop { start, count }: count of the sealed blocks and marks go, from start;
// - say { text }: what a screen reader is to say;
// - name { prompted }: the answer box is named after the open block's text;
// - frame: ask for a frame, then call frame(); cancelFrame: no longer;
// - toEnd: the screen scrolled to its end, if it follows (all: whatever it did).
export function createScreen() {
  return {
    pending: '', // written, not yet shown
    unheard: '', // of that, what a screen reader is to say
    framed: false, // a frame is asked for, to show it
    open: false, // whether a block is being filled
    openText: '', // its text ('' when none is)
    openLines: 0,
    sealed: [], // line counts of the sealed blocks and marks, oldest first
    // and what each of them holds: a block's text, or a mark's { run }, so
    // that the screen can be kept and shown again (pieces()).
    held: [],
    // The program's first screen, as the page was built with it, and what of
    // it the program has yet to write: as it writes the same text, it is
    // taken as written.
    firstScreen: '',
    unwritten: '',
    runs: 1,
    // Whether the screen follows (see following.js), and the last place it
    // was judged at.
    view: { follow: true, seen: -1 },
  };
}

// The first screen, already on the page as the open block.
export function adoptFirstScreen(screen, text) {
  if (!text) return;
  Object.assign(screen, {
    open: true,
    openText: text,
    openLines: lineCount(text),
    firstScreen: text,
    unwritten: text,
  });
}

// The unfinished last line's block: what the screen ends with.
export const prompted = (screen) => screen.openText;

// heard: whether a screen reader says it. The echo of what the user typed
// is shown and not said: the screen reader said each key as it was typed.
export function write(screen, text, heard = true) {
  const ops = [];
  if (text === '') return ops;
  text = writeFirstScreen(screen, text, heard, ops);
  screen.pending += text;
  if (heard) screen.unheard += text;
  showSoon(screen, ops);
  return ops;
}

// On an empty screen (a run's first words) there is nothing to batch with
// and nothing to lay out again: shown at once, not a frame later, which in
// WebKit while the page is loading can be several frames.
function showSoon(screen, ops) {
  if (!screen.open && !screen.sealed.length) ops.push(...frame(screen));
  else if (!screen.framed) {
    screen.framed = true;
    ops.push({ type: 'frame' });
  }
}

// What of the first screen the program has written so far.
const writtenOfFirstScreen = (screen) =>
  screen.firstScreen.slice(0, screen.firstScreen.length - screen.unwritten.length);

// Returns what of text is not already on the screen (all of it, once the
// first screen is all written). Text other than the first screen (which the
// program never writes, but a page must not show what a program did not
// write) replaces it.
function writeFirstScreen(screen, text, heard, ops) {
  const taken = takenAsWritten(screen.unwritten, text);
  if (taken !== null) {
    screen.unwritten = screen.unwritten.slice(taken);
    if (heard) screen.unheard += text.slice(0, taken);
    return text.slice(taken);
  }
  const written = writtenOfFirstScreen(screen);
  Object.assign(screen, { unwritten: '', open: false, openText: '', openLines: 0 });
  ops.push({ type: 'clear' });
  return written + text;
}

// The frame asked for has come: what was written is shown.
export function frame(screen) {
  const ops = [{ type: 'say', text: screen.unheard }];
  const text = screen.pending;
  Object.assign(screen, { pending: '', unheard: '', framed: false });
  const [finished, unfinished] = splitFinished(text);
  for (const piece of blockPieces(finished, screen.openLines)) {
    appendToOpenBlock(screen, piece, ops);
    if (isFull(screen.openLines)) sealOpenBlock(screen, ops);
  }
  if (unfinished) appendToOpenBlock(screen, unfinished, ops);
  ops.push({ type: 'toEnd' }, { type: 'name', prompted: prompted(screen) });
  return ops;
}

function appendToOpenBlock(screen, text, ops) {
  if (!screen.open) {
    Object.assign(screen, { open: true, openText: '', openLines: 0 });
    ops.push({ type: 'open' });
  }
  screen.openText += text;
  screen.openLines += lineCount(text);
  ops.push({ type: 'append', text });
}

function sealOpenBlock(screen, ops) {
  screen.sealed.push(screen.openLines);
  screen.held.push(screen.openText);
  Object.assign(screen, { open: false, openText: '', openLines: 0 });
  ops.push({ type: 'seal' });
  dropOldest(screen, ops);
}

// Past the scrollback, the oldest blocks go, as a terminal's oldest lines do.
function dropOldest(screen, ops) {
  const count = oldestToDrop(screen.sealed, scrollbackLines);
  if (!count) return;
  screen.sealed.splice(0, count);
  screen.held.splice(0, count);
  ops.push({ type: 'drop', start: 0, count });
}

// A new run starts below what earlier runs wrote, as in a terminal: what was
// written and not yet shown is shown, the last run's lines are sealed, and a
// mark, which holds none of the program's text, tells where the new run
// begins. Past the scrollback, old runs go as old lines do.
export function beginRun(screen) {
  const ops = [];
  showPending(screen, ops);
  // The first screen stays only as far as the program wrote it.
  if (screen.unwritten) {
    const written = writtenOfFirstScreen(screen);
    Object.assign(screen, { unwritten: '', openText: written, openLines: lineCount(written) });
    ops.push({ type: 'trim', text: written });
  }
  if (screen.open) sealOpenBlock(screen, ops);
  screen.runs += 1;
  ops.push({ type: 'mark', run: screen.runs });
  screen.sealed.push(1);
  screen.held.push({ run: screen.runs });
  dropOldest(screen, ops);
  followAgain(screen);
  ops.push({ type: 'toEnd', all: true });
  return ops;
}

// What was written and not yet shown is shown now, not a frame later.
function showPending(screen, ops) {
  if (screen.framed) ops.push({ type: 'cancelFrame' }, ...frame(screen));
}

// What the screen holds, oldest first: texts, and a { run } where each run
// after the first begins. Of the first screen, only what the program wrote.
export function pieces(screen) {
  const list = [];
  const add = (piece) => {
    const last = list.length - 1;
    if (typeof piece === 'string' && typeof list[last] === 'string') list[last] += piece;
    else if (piece !== '') list.push(piece);
  };
  for (const piece of screen.held) add(piece);
  add(screen.openText.slice(0, screen.openText.length - screen.unwritten.length) + screen.pending);
  return list;
}

// The screen emptied, then showing pieces (as pieces() gives them) as if
// written: texts shown and not said, each { run } a run's mark. Nothing of
// it is the first screen.
export function showPieces(screen, list) {
  const ops = [{ type: 'cancelFrame' }, { type: 'clear' }];
  Object.assign(screen, createScreen(), { view: screen.view });
  for (const piece of list) {
    if (typeof piece === 'string') {
      screen.pending += piece;
      screen.framed = true;
    } else {
      showPending(screen, ops);
      screen.runs = piece.run - 1;
      ops.push(...beginRun(screen));
    }
  }
  showPending(screen, ops);
  followAgain(screen);
  ops.push({ type: 'toEnd', all: true });
  return ops;
}

// Following. Scroll anchoring is off (page.css), so the screen moves only
// when it is scrolled: by the reader, by the page taking it to its end, or by
// the browser keeping it within what it holds (when an answer is emptied,
// say). Each place it is scrolled to is judged once (following.js); place:
// { top, height, scrollHeight, selected }. Returns whether it follows.
export function scrolled(screen, place) {
  screen.view = judged(screen.view, place);
  return screen.view.follow;
}

// The page took the screen to its end, and it now stands at top.
export function atEnd(screen, top) {
  screen.view.seen = top;
}

// Typing, or an Enter: the screen follows again.
export function followAgain(screen) {
  screen.view.follow = true;
}

// Output selected to be read or copied stays where it is.
export function letGo(screen) {
  screen.view.follow = false;
}
