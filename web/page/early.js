// The page may arrive slowly, a part at a time, and the person at it does not
// wait: they tap the screen (on a phone, that is how the keyboard opens) and
// type. Until the page's script has come, a tap on the screen would take the
// keyboard from the answer box, and what is typed next would be lost.
// This small script stands before the screen: after a tap on the screen that
// selects nothing, and for a key that types into the answer while nothing
// else has the keyboard (text selected by a double tap or a long press
// included), it gives the box the keyboard back, with the caret at the end
// of what is typed. Taps elsewhere (the controls below the screen, a dialog)
// keep their focus. And Enter moves the line typed into the lines typed
// ahead, shown before the box (the box itself never holds a line break: a
// browser that puts one at its end adds one more of its own to hold the
// caret, and the two cannot then be told apart). The browser edits the box
// as usual until the page's script takes over (it tells by
// 'quillora-ready'), and takes the lines and the box as typed.
import { answerKey, typesIntoAnswer } from './core/keys.js';
import { hasLineBreak, linesOf } from './core/lines.js';
import { linesAhead } from './lines-ahead.js';

const box = () => document.getElementById('answer');

function toAnswer() {
  const answer = box();
  if (!answer || document.activeElement === answer) return;
  answer.focus();
  getSelection().selectAllChildren(answer);
  getSelection().collapseToEnd();
}

function tapped(event) {
  const screen = document.getElementById('screen');
  if (screen && screen.contains(event.target) && getSelection().isCollapsed) toAnswer();
}

function keyed(event) {
  const focused = document.activeElement;
  if ((!focused || focused === document.body) && typesIntoAnswer(event)) toAnswer();
  const answer = box();
  if (!answer || document.activeElement !== answer || answerKey(event, true) !== 'enter') return;
  event.preventDefault();
  linesAhead(answer).textContent += `${answer.textContent}\n`;
  answer.textContent = '';
  getSelection().collapse(answer, 0);
}

// A paste of several lines: each line break is Enter.
function pasted(event) {
  const answer = box();
  const text = event.clipboardData && event.clipboardData.getData('text/plain');
  if (!answer || event.target !== answer || !text || !hasLineBreak(text)) return;
  event.preventDefault();
  const lines = linesOf(`${answer.textContent}${text}`);
  answer.textContent = lines.pop();
  linesAhead(answer).textContent += lines.map((line) => `${line}\n`).join('');
  getSelection().selectAllChildren(answer);
  getSelection().collapseToEnd();
}

const listeners = [
  ['click', tapped],
  ['keydown', keyed],
  ['paste', pasted],
];
for (const [type, listener] of listeners) document.addEventListener(type, listener, true);
document.addEventListener(
  'quillora-ready',
  () => {
    for (const [type, listener] of listeners) document.removeEventListener(type, listener, true);
  },
  { once: true },
);
