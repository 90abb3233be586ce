// Editing the answer: the browser edits the answer box, and what it holds
// is fitted to what the program can be given; line breaks in it are Enter.
// DOM, but for typedInto; see page.js for how the page's files fit.
'use strict';

// Line breaks as keyboards, input methods and pastes bring them: LF, CR LF
// or CR, each one Enter.
function hasLineBreak(text) {
  return /[\r\n]/.test(text);
}
function linesOf(text) {
  return text.split(/\r\n|\r|\n/);
}

// The caret's place in the answer, as offsets into its text.
function caretOffsets() {
  const selection = getSelection();
  const end = answer.textContent.length;
  if (!selection.rangeCount || !answer.contains(selection.anchorNode)) return [end, end];
  const range = selection.getRangeAt(0);
  const before = document.createRange();
  before.selectNodeContents(answer);
  before.setEnd(range.startContainer, range.startOffset);
  const start = before.toString().length;
  return [start, start + range.toString().length];
}

// The answer's text as typed: an engine may keep a line break as <br>, and
// Firefox keeps a <br> at the end of its own, to hold the caret.
function readAnswer() {
  let text = '';
  for (const node of answer.childNodes) {
    if (node.nodeType === Node.TEXT_NODE) text += node.data;
    else if (node.nodeName !== 'BR') text += `${node.textContent}\n`;
    else if (node !== answer.lastChild) text += '\n';
  }
  return text;
}

function setAnswer(text, at = text.length) {
  if (answer.textContent !== text || answer.firstElementChild) answer.textContent = text;
  if (document.activeElement !== answer) return;
  const node = answer.firstChild;
  if (node) getSelection().collapse(node, Math.min(at, text.length));
  else getSelection().collapse(answer, 0);
}

// Takes typed or pasted text into the answer, with any line breaks in it
// taken as Enter.
function takeTyped(text, [start, end] = caretOffsets()) {
  followAgain();
  const { lines, rest, caret } = typedInto(answer.textContent, text, start, end);
  // The answer is emptied once, not once a line: each emptying moves the
  // caret, which can cost the browser a layout.
  if (lines.length) setAnswer('');
  for (const line of lines) {
    if (run) run.enter(line);
    else newRun();
  }
  setAnswer(rest, caret);
}

// Text typed into the answer (current) between offsets start and end: the
// lines it completes, each as the program can be given it, what stays in
// the answer, and where the caret stands in that: after what was typed,
// counted in what is kept of the text before it.
function typedInto(current, text, start, end) {
  const lines = linesOf(current.slice(0, start) + text + current.slice(end));
  const after = current.length - end;
  const rest = fitToProgram(lines.pop());
  return { lines: lines.map(fitToProgram), rest, caret: Math.max(0, rest.length - after) };
}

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

// What the browser put into the answer. Rubbing out never makes a line
// break: Firefox, when it rubs out the last character, may leave a line feed
// of its own to hold the caret (in pre-wrap text), and that is no Enter.
function editedText(event) {
  const raw = readAnswer();
  return event && /^delete/.test(event.inputType || '') ? raw.replace(/[\r\n]/g, '') : raw;
}

function fitBrowsersEdit(event) {
  const raw = editedText(event);
  // Firefox may insert a character beyond the 16-bit range (an emoji) in
  // two halves: the first waits for the second, not to become a '?' alone.
  if (/[\ud800-\udbff]$/.test(raw)) return;
  if (!run && raw !== '') {
    setAnswer('');
  } else if (hasLineBreak(raw)) {
    // As if what is before the caret had been typed into what is after it.
    const [at] = caretOffsets();
    answer.textContent = raw.slice(at);
    takeTyped(raw.slice(0, at), [0, 0]);
  } else if (fitToProgram(raw) !== raw || raw !== answer.textContent) {
    // The caret stays after what was typed or pasted, counted in what is
    // kept of the text before it.
    const [at] = caretOffsets();
    setAnswer(fitToProgram(raw), fitToProgram(raw.slice(0, at)).length);
  }
}

// A tap anywhere on the screen gives the answer the keyboard (which opens a
// phone's), unless it is selecting text to copy.
function giveAnswerTheKeyboard() {
  answer.focus();
  setAnswer(answer.textContent); // the caret at the end of the answer
}
