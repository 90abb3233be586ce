// The transcript: what the program has written, as the screen shows it, and
// the screen following it. DOM; see page.js for how the page's files fit.
'use strict';

// The transcript. What is written is shown once a frame, however often the
// program writes, so a paste of many rockets costs a layout a frame rather
// than one a write. Finished lines are sealed into blocks that are laid out
// apart from the rest (contain: content), so typing into the answer, which
// follows the last, unfinished line, lays out that line and not the whole
// transcript; and past a terminal's scrollback the oldest blocks go, so
// that a long session costs what a short one does.
const linesPerBlock = 32;
const scrollbackLines = 10000;
const transcript = {
  pending: '', // written, not yet shown
  unheard: '', // of that, what a screen reader is to say
  frame: 0, // the frame that will show it
  open: null, // the block being filled: inline, right before the answer
  openLines: 0,
  sealed: [], // [block, lines] of the finished blocks, oldest first
  sealedLines: 0,
  // The program's first screen, written into the page when it was built
  // so that it shows before the module has even compiled; as the program
  // writes the same text, it is taken as written. Of it, what the program
  // has yet to write.
  firstScreen: '',
  unwritten: '',
};

// The first screen written into the page, if it is there, as the open block.
function adoptFirstScreen() {
  if (!output.firstElementChild) return;
  transcript.open = output.firstElementChild;
  transcript.firstScreen = transcript.unwritten = transcript.open.textContent;
  transcript.openLines = transcript.firstScreen.split('\n').length - 1;
}

// The screen follows the output, as a terminal does, only while the user
// is at its end: scrolled back, or with output selected, it stays where
// the user is until they type or scroll to the end again. Scroll anchoring
// is off (page.css), so the screen moves only when it is scrolled: by the
// user, by toEnd, or by the browser keeping it within what it holds (when
// an answer is emptied, say). seen: the last place it was judged at.
const view = { follow: true, seen: -1 };
function toEnd() {
  screen.scrollTop = screen.scrollHeight;
  view.seen = screen.scrollTop;
}
function followAgain() {
  view.follow = true;
  toEnd();
}
const atEnd = () => screen.scrollTop + screen.clientHeight >= screen.scrollHeight - 2;
const outputSelected = () => {
  const selection = getSelection();
  return !selection.isCollapsed && output.contains(selection.anchorNode);
};
// Whether the screen follows now. Each place it is scrolled to but toEnd's
// is judged once, as the page first sees it: it lets the screen go unless
// it is at the end. Asked on each scroll event, and again before the screen
// is taken to the end: a resize of the viewport (a phone's keyboard
// opening) can be told in the same frame as a scroll, before the scroll's
// own event; and judged later, once more output has come, the end would
// have moved on.
function following() {
  if (screen.scrollTop !== view.seen) {
    view.follow = atEnd() && !outputSelected();
    view.seen = screen.scrollTop;
  }
  return view.follow;
}

// heard: whether a screen reader says it. The echo of what the user typed
// or pasted is shown and not said: the screen reader said each key as it
// was typed, and saying the line again after Enter is saying it twice.
function show(text, heard = true) {
  if (text === '') return;
  if (transcript.unwritten) text = writeFirstScreen(text, heard);
  transcript.pending += text;
  if (heard) transcript.unheard += text;
  // On an empty screen (a run's first words) there is nothing to batch
  // with and nothing to lay out again: shown at once, not a frame later,
  // which in WebKit while the page is loading can be several frames.
  if (!transcript.open && !transcript.sealed.length) showPending();
  else if (!transcript.frame) transcript.frame = requestAnimationFrame(showPending);
}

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
  const written = transcript.firstScreen.slice(0, transcript.firstScreen.length - expected.length);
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
  transcript.openLines += text.split('\n').length - 1;
}

function showPending() {
  const text = transcript.pending;
  say(transcript.unheard);
  transcript.pending = '';
  transcript.unheard = '';
  transcript.frame = 0;
  const finished = text.lastIndexOf('\n') + 1;
  for (const piece of blockPieces(text.slice(0, finished), transcript.openLines)) {
    appendToOpenBlock(piece);
    if (transcript.openLines >= linesPerBlock) sealOpenBlock();
  }
  if (finished < text.length) appendToOpenBlock(text.slice(finished));
  if (following()) toEnd();
  nameAnswer();
}

// Finished lines (text ending in a line break), cut where the open block,
// which holds openLines already, fills up: every piece but the last fills a
// block. One frame may bring thousands of lines (a long paste on a slow
// machine or phone); as one block they would be dropped all at once past
// the scrollback, taking far more than the oldest lines with them.
function blockPieces(text, openLines, perBlock = linesPerBlock) {
  const pieces = [];
  let start = 0;
  let room = Math.max(1, perBlock - openLines);
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) {
    if (--room > 0) continue;
    pieces.push(text.slice(start, at + 1));
    start = at + 1;
    room = perBlock;
  }
  if (start < text.length) pieces.push(text.slice(start));
  return pieces;
}

function sealOpenBlock() {
  transcript.open.className = 'lines';
  // The newest block is the one whose height may yet change in view.
  if (transcript.sealed.length) keepAtEnd.unobserve(transcript.sealed[transcript.sealed.length - 1][0]);
  keepAtEnd.observe(transcript.open);
  transcript.sealed.push([transcript.open, transcript.openLines]);
  transcript.sealedLines += transcript.openLines;
  transcript.open = null;
  dropOldest();
}

// Past the scrollback, the oldest blocks go, as a terminal's oldest lines do.
function dropOldest() {
  while (transcript.sealedLines > scrollbackLines) {
    const [oldest, lines] = transcript.sealed.shift();
    oldest.remove();
    transcript.sealedLines -= lines;
  }
}

function clearTranscript() {
  cancelAnimationFrame(transcript.frame);
  Object.assign(transcript, {
    pending: '',
    unheard: '',
    frame: 0,
    open: null,
    openLines: 0,
    sealed: [],
    sealedLines: 0,
    unwritten: '',
  });
  output.replaceChildren();
  spoken.replaceChildren();
  followAgain();
}

// How much of text, written by the program, is the first screen's text still
// to come (unwritten): all of text or all that is left of it, or null if
// text differs from it.
function takenAsWritten(unwritten, text) {
  const length = Math.min(text.length, unwritten.length);
  return text.slice(0, length) === unwritten.slice(0, length) ? length : null;
}
