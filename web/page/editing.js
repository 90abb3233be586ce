// Editing the answer: the browser edits the answer box, and what it holds
// is fitted to what the program can be given; line breaks in it are Enter.
// The handlers of the answer's events, which page.js wires up.
import { caretOffsets, readAnswer, setAnswer } from './answer-box.js';
import { fitToProgram } from './charset.js';
import { answer } from './elements.js';
import { answerKey } from './keys.js';
import { newRun, offerNewRun, run, takeEarlyLinesFrom } from './run.js';
import { followAgain, show } from './transcript.js';
import {
  browsersEdit,
  editedText,
  firstLine,
  hasLineBreak,
  typedEarly,
  typedInto,
  withoutCaretHolder,
} from './typing.js';

// What is typed before the program first asks (the page shows its first
// question before the program has even loaded) stays in the answer, line
// breaks and all; each read the program makes then takes its next line, so
// that the screen reads as it does for the same answers typed after each
// question. Once the program asks with no whole line waiting, the answer is
// the one being typed, as at any prompt.
let early = true;
function earlyLine() {
  const split = early ? firstLine(answer.textContent) : null;
  if (!split) {
    early = false;
    return null;
  }
  const [at] = caretOffsets();
  setAnswer(split[1], Math.max(0, at - split[0].length - 1));
  return split[0];
}
takeEarlyLinesFrom({
  next: earlyLine,
  end: () => {
    early = false;
  },
});

// What the browser itself put into the answer before the page's script ran.
export function takeEarlyTyping() {
  const raw = withoutCaretHolder(readAnswer());
  if (raw !== '') setAnswer(typedEarly('', raw, 0, 0).answer);
}

// Takes typed or pasted text into the answer, with any line breaks in it
// taken as Enter.
function takeTyped(text, [start, end] = caretOffsets()) {
  followAgain();
  if (early) {
    const kept = typedEarly(answer.textContent, text, start, end);
    setAnswer(kept.answer, kept.caret);
    return;
  }
  const { lines, rest, caret } = typedInto(answer.textContent, text, start, end);
  // The answer is emptied once, not once a line: each emptying moves the
  // caret, which can cost the browser a layout.
  if (lines.length) setAnswer('');
  for (const line of lines) {
    if (run) run.enter(line);
    else newRun();
  }
  setAnswer(rest, caret);
  // Emptying a long answer shortens the screen, and the browser scrolls it
  // back to what it now holds: the page's own doing, and taken to the end
  // again here, so that it is never judged as the reader's, whenever the
  // browser reports it (Chromium may after the output the answer brings).
  if (lines.length) followAgain();
}

// An insertion that could not be stopped, from its beforeinput event to its
// input event.
let uncancelled = null;
// An input method's composition: the answer as it stood when it began.
let composing = null;

// Fits whatever the browser did put into the answer to what the program can
// be given, once any composition is over, and keeps the latest line in view.
function fitAnswer(event) {
  if (uncancelled) {
    const { text, before, at } = uncancelled;
    uncancelled = null;
    answer.textContent = before;
    takeTyped(text, at);
  } else {
    fitBrowsersEdit(event);
  }
  followAgain();
}

function fitBrowsersEdit(event) {
  const raw = editedText(readAnswer(), event && event.inputType);
  const [at] = caretOffsets();
  if (early) {
    // As if nothing were typed at the caret: the answer fitted, the caret kept.
    const kept = typedEarly(raw, '', at, at);
    if (kept.answer !== answer.textContent) setAnswer(kept.answer, kept.caret);
    return;
  }
  const edit = browsersEdit(raw, at, answer.textContent, run !== null);
  if (edit.clear) {
    setAnswer('');
  } else if (edit.typed !== undefined) {
    answer.textContent = edit.kept;
    takeTyped(edit.typed, [0, 0]);
  } else if (edit.answer !== undefined) {
    setAnswer(edit.answer, edit.caret);
  }
}

// Ctrl-D: the line so far to the program, with no line break; on an empty
// line, the end of input.
function endLine() {
  if (!run) return;
  followAgain();
  const line = fitToProgram(answer.textContent);
  setAnswer('');
  run.endOfLine(line);
}

// Ctrl-C: the run ends, its answer echoed as a terminal echoes it.
function interrupt() {
  if (!run) return;
  followAgain();
  show(`${fitToProgram(answer.textContent)}^C\n`, false);
  setAnswer('');
  run.abandon();
  offerNewRun();
}

// With text selected, Ctrl-C copies it.
const selectionCollapsed = () => getSelection().isCollapsed;

export function onKeydown(event) {
  const action = answerKey(event, selectionCollapsed());
  if (!action) return;
  event.preventDefault();
  if (action === 'enter') takeTyped('\n', [answer.textContent.length, answer.textContent.length]);
  else if (action === 'end-of-line') endLine();
  else interrupt();
}

// Line breaks that arrive as text (an input method or a phone keyboard
// committing a word, a paste) are taken before the browser puts them in.
export function onBeforeInput(event) {
  if (composing) return;
  if (event.inputType === 'insertParagraph' || event.inputType === 'insertLineBreak') {
    event.preventDefault();
    takeTyped('\n');
    return;
  }
  const text = event.data ?? (event.dataTransfer && event.dataTransfer.getData('text/plain'));
  if (!text || !hasLineBreak(text)) return;
  if (event.cancelable) {
    event.preventDefault();
    takeTyped(text);
  } else {
    rememberUncancelled(text);
  }
}

// An input method's commit cannot be stopped, and what the browser makes of
// a line break in it (Chromium adds one of its own to hold the caret) is no
// answer: the text is taken as it was inserted, when its input event comes.
function rememberUncancelled(text) {
  uncancelled = { text, before: answer.textContent, at: caretOffsets() };
  // Its input event comes in this same task, if the browser puts it in.
  setTimeout(() => {
    uncancelled = null;
  });
}

export function onInput(event) {
  if (!event.isComposing && !composing) fitAnswer(event);
}

// An input method composes in the answer, as the browser shows it, and
// what it commits is taken once, into the answer as it stood when the
// composition began: what the browser made of the composition on the way
// (a line break composed and then committed, a line break of its own to
// hold the caret) is no answer of the user's.
export function onCompositionStart() {
  composing = { before: answer.textContent, at: caretOffsets() };
}

export function onCompositionEnd(event) {
  takeComposed(event);
}

function takeComposed(event) {
  if (!composing) return fitAnswer();
  const { before, at } = composing;
  composing = null;
  uncancelled = null;
  answer.textContent = before;
  takeTyped(event.data || '', at);
  followAgain();
}
