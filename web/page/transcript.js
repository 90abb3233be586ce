// The transcript: what the program has written, as the screen shows it, and
// the screen following it.
import {
  blockPieces,
  isFull,
  lineCount,
  oldestToDrop,
  scrollbackLines,
  splitFinished,
  takenAsWritten,
} from './core/blocks.js';
import { output, screen } from './elements.js';
import { judged } from './core/following.js';
import { nameAnswer, say } from './spoken.js';

// What is written is shown once a frame, however often the program writes,
// so a paste of many rockets costs a layout a frame rather than one a write.
// Finished lines are sealed into blocks that are laid out apart from the rest
// (contain: content), so typing into the answer, which follows the last,
// unfinished line, lays out that line and not the whole transcript.
const transcript = {
  pending: '', // written, not yet shown
  unheard: '', // of that, what a screen reader is to say
  frame: 0, // the frame that will show it
  open: null, // the block being filled: inline, right before the answer
  openLines: 0,
  sealed: [], // [block, lines] of the finished blocks, oldest first
  watched: null, // the newest of them, whose height may yet change
  // The program's first screen, written into the page when it was built
  // so that it shows before the module has even compiled; as the program
  // writes the same text, it is taken as written. Of it, what the program
  // has yet to write.
  firstScreen: '',
  unwritten: '',
};

// The first screen written into the page, if it is there, as the open block.
export function adoptFirstScreen() {
  if (!output.firstElementChild) return;
  transcript.open = output.firstElementChild;
  transcript.firstScreen = transcript.unwritten = transcript.open.textContent;
  transcript.openLines = lineCount(transcript.firstScreen);
}

// The unfinished last line's block: what the screen ends with.
export const prompted = () => (transcript.open ? transcript.open.textContent : '');

// Scroll anchoring is off (page.css), so the screen moves only when it is
// scrolled: by the reader, by toEnd, or by the browser keeping it within
// what it holds (when an answer is emptied, say).
let view = { follow: true, seen: -1 };
export function toEnd() {
  screen.scrollTop = screen.scrollHeight;
  view.seen = screen.scrollTop;
}
export function followAgain() {
  view.follow = true;
  toEnd();
}
export const outputSelected = () => {
  const selection = getSelection();
  return !selection.isCollapsed && output.contains(selection.anchorNode);
};
// Whether the screen follows now. Asked on each scroll event, and again
// before the screen is taken to the end: a resize of the viewport (a phone's
// keyboard opening) can be told in the same frame as a scroll, before the
// scroll's own event; and judged later, once more output has come, the end
// would have moved on.
export function following() {
  const place = {
    top: screen.scrollTop,
    height: screen.clientHeight,
    scrollHeight: screen.scrollHeight,
    selected: outputSelected(),
  };
  view = judged(view, place);
  return view.follow;
}
// Output selected to be read or copied stays where it is.
export function letGoIfSelected() {
  if (outputSelected()) view.follow = false;
}

// What is shown can change height after it is written: a sealed block is
// laid out again once it leaves the view (content-visibility), the screen
// itself grows and shrinks with the viewport. Followed, the end stays in view.
const keepAtEnd = new ResizeObserver(() => {
  if (following()) toEnd();
});
export function followResizes() {
  keepAtEnd.observe(screen);
}

// heard: whether a screen reader says it. The echo of what the user typed
// or pasted is shown and not said: the screen reader said each key as it
// was typed, and saying the line again after Enter is saying it twice.
export function show(text, heard = true) {
  if (text === '') return;
  if (transcript.unwritten) text = writeFirstScreen(text, heard);
  transcript.pending += text;
  if (heard) transcript.unheard += text;
  showSoon();
}

// On an empty screen (a run's first words) there is nothing to batch with
// and nothing to lay out again: shown at once, not a frame later, which in
// WebKit while the page is loading can be several frames.
function showSoon() {
  if (!transcript.open && !transcript.sealed.length) showPending();
  else if (!transcript.frame) transcript.frame = requestAnimationFrame(showPending);
}

// What of the first screen the program has written so far.
const writtenOfFirstScreen = () =>
  transcript.firstScreen.slice(0, transcript.firstScreen.length - transcript.unwritten.length);

// Returns what of text is not already on the screen. Text other than the
// first screen (which the program never writes, but a page must not show
// what a program did not write) replaces it.
function writeFirstScreen(text, heard) {
  const expected = transcript.unwritten;
  const taken = takenAsWritten(expected, text);
  if (taken !== null) {
    transcript.unwritten = expected.slice(taken);
    if (heard) transcript.unheard += text.slice(0, taken);
    return text.slice(taken);
  }
  const written = writtenOfFirstScreen();
  transcript.unwritten = '';
  transcript.open = null;
  output.replaceChildren();
  return written + text;
}

function appendToOpenBlock(text) {
  if (!transcript.open) {
    transcript.open = document.createElement('span');
    transcript.openLines = 0;
    output.append(transcript.open);
  }
  // A node for each frame's output: a screen reader announces what was added.
  transcript.open.append(document.createTextNode(text));
  transcript.openLines += lineCount(text);
}

function showPending() {
  const text = transcript.pending;
  say(transcript.unheard);
  transcript.pending = '';
  transcript.unheard = '';
  transcript.frame = 0;
  const [finished, unfinished] = splitFinished(text);
  for (const piece of blockPieces(finished, transcript.openLines)) {
    appendToOpenBlock(piece);
    if (isFull(transcript.openLines)) sealOpenBlock();
  }
  if (unfinished) appendToOpenBlock(unfinished);
  if (following()) toEnd();
  nameAnswer(prompted());
}

function sealOpenBlock() {
  transcript.open.className = 'lines';
  // The newest block is the one whose height may yet change in view.
  if (transcript.watched) keepAtEnd.unobserve(transcript.watched);
  keepAtEnd.observe(transcript.open);
  transcript.watched = transcript.open;
  transcript.sealed.push([transcript.open, transcript.openLines]);
  transcript.open = null;
  dropOldest();
}

// Past the scrollback, the oldest blocks go, as a terminal's oldest lines do.
function dropOldest() {
  const gone = transcript.sealed.splice(
    0,
    oldestToDrop(
      transcript.sealed.map(([, lines]) => lines),
      scrollbackLines,
    ),
  );
  for (const [block] of gone) block.remove();
}

// A new run starts below what earlier runs wrote, as in a terminal: what was
// written and not yet shown is shown, the last run's lines are sealed, and a
// mark, which holds none of the program's text, tells where the new run
// begins. Past the scrollback, old runs go as old lines do.
let runs = 1;
export function beginRun() {
  if (transcript.frame) {
    cancelAnimationFrame(transcript.frame);
    showPending();
  }
  // The first screen stays only as far as the program wrote it.
  if (transcript.unwritten) {
    transcript.open.textContent = writtenOfFirstScreen();
    transcript.unwritten = '';
  }
  if (transcript.open) sealOpenBlock();
  runs += 1;
  const mark = document.createElement('span');
  mark.className = 'run-start';
  mark.setAttribute('role', 'separator');
  mark.setAttribute('aria-label', `Run ${runs}`);
  output.append(mark);
  transcript.sealed.push([mark, 1]);
  dropOldest();
  followAgain();
}

// The bell: the screen flashes.
export function ringBell() {
  screen.classList.add('bell');
  setTimeout(() => screen.classList.remove('bell'), 200);
}
