// The answer box: its text and its caret, as the browser edits them.
import { answer } from './elements.js';
import { linesAhead } from './lines-ahead.js';

// The caret's place in the answer, as offsets into its text.
export function caretOffsets() {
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
export function readAnswer() {
  let text = '';
  for (const node of answer.childNodes) {
    if (node.nodeType === Node.TEXT_NODE) text += node.data;
    else if (node.nodeName !== 'BR') text += `${node.textContent}\n`;
    else if (node !== answer.lastChild) text += '\n';
  }
  return text;
}

// The answer becomes one text node (or none), so that the caret's offset is
// one into its text.
export function setAnswer(text, at = text.length) {
  if (answer.textContent !== text || answer.childNodes.length > 1 || answer.firstElementChild) {
    answer.textContent = text;
  }
  if (document.activeElement !== answer) return;
  const node = answer.firstChild;
  if (node) getSelection().collapse(node, Math.min(at, text.length));
  else getSelection().collapse(answer, 0);
}

// A tap anywhere on the screen gives the answer the keyboard (which opens a
// phone's), unless it is selecting text to copy.
export function giveAnswerTheKeyboard() {
  answer.focus();
  setAnswer(answer.textContent); // the caret at the end of the answer
}

// The lines typed before the program asked for them, which wait for its
// reads: shown where they were typed, between the output and the answer.
export function showEarly(text) {
  const early = linesAhead(answer, text !== '');
  if (early) early.textContent = text;
}

// What was typed before the page's script came: the lines typed ahead, and
// what the browser put into the box.
export const typedBeforeScript = () => ({
  ahead: linesAhead(answer, false)?.textContent ?? '',
  answer: readAnswer(),
});
