// What typed, pasted or edited text does to the answer: the lines it hands
// over (each one Enter), what stays in the answer, and where the caret stands.
import { fitToProgram } from './charset.js';
import { hasLineBreak, linesOf } from './lines.js';

// Text typed into the answer (current) between offsets start and end: the
// lines it completes, each as the program can be given it, what stays in
// the answer, and where the caret stands in that: after what was typed,
// counted in what is kept of the text before it.
export function typedInto(current, text, start, end) {
  const lines = linesOf(current.slice(0, start) + text + current.slice(end));
  const after = current.length - end;
  const rest = fitToProgram(lines.pop());
  return { lines: lines.map(fitToProgram), rest, caret: Math.max(0, rest.length - after) };
}

// What the browser put into the answer (raw), as typed. Rubbing out never
// makes a line break: Firefox, when it rubs out the last character, may leave
// a line feed of its own to hold the caret (in pre-wrap text), and that is no
// Enter.
export function editedText(raw, inputType = '') {
  return /^delete/.test(inputType) ? raw.replace(/[\r\n]/g, '') : raw;
}

const halfACharacter = (text) => /[\ud800-\udbff]$/.test(text);
// How much of what stands before offset at is kept, fitted.
const keptBefore = (text, at) => fitToProgram(text.slice(0, at)).length;

// What becomes of an edit the browser made: raw, the answer as edited, with
// the caret at offset at; shown, the text the answer holds; running, whether
// a run takes answers. One of
// - { wait: true }: half of a character (Firefox may insert one beyond the
//   16-bit range, an emoji, in two halves): the second is on its way;
// - { clear: true }: no run takes it;
// - { typed, kept }: a line break in it: as if typed (what is before the
//   caret) into what is after it;
// - { answer, caret }: the answer fitted to what the program can be given,
//   the caret after what was typed, counted in what is kept before it;
// - {}: it stands as it is.
export function browsersEdit(raw, at, shown, running) {
  if (halfACharacter(raw)) return { wait: true };
  if (!running && raw !== '') return { clear: true };
  if (hasLineBreak(raw)) return { typed: raw.slice(0, at), kept: raw.slice(at) };
  const fitted = fitToProgram(raw);
  if (fitted !== raw || raw !== shown) return { answer: fitted, caret: keptBefore(raw, at) };
  return {};
}

// What the browser itself made of typing before the page's script ran: a
// line break at the very end of editable text comes with one more of the
// browser's own after it, to hold the caret on the new line, which is no
// Enter. (Firefox's is a <br>, which the page's reading of the box drops.)
export const withoutCaretHolder = (text) => (text.endsWith('\n\n') ? text.slice(0, -1) : text);
