// The page's console: what a terminal in cooked mode gives a program, made of
// the page's own elements so that screen readers, keyboards and phones treat
// it as they treat any page. The program's output is a log that grows as it
// writes; the answer being typed is an editable span right after it, which
// the browser edits (Backspace across wrapped lines, input methods, paste).
// Enter, or a line break in typed or pasted text, hands the line and its
// line break to the program; Ctrl-D hands over what is typed without one, or
// ends input on an empty line; Ctrl-C ends the run.
//
// This module starts the page: it wires the page's events to the modules
// that decide what they do, and starts the first run. The build bundles it,
// with what it imports, into the page's one inline script (build-page.js).
import { giveAnswerTheKeyboard } from './answer-box.js';
import {
  onBeforeInput,
  onCompositionEnd,
  onCompositionStart,
  onInput,
  onKeydown,
  takeEarlyTyping,
} from './editing.js';
import { answer, newRunButton, screen } from './elements.js';
import { typesIntoAnswer } from './keys.js';
import { keepForUseOffline } from './offline.js';
import { compileModule, newRun, startRun } from './run.js';
import { nameAnswer } from './spoken.js';
import {
  adoptFirstScreen,
  following,
  followResizes,
  letGoIfSelected,
  prompted,
  toEnd,
} from './transcript.js';

// Plain text only where the browser knows the value (as an attribute, an
// unknown value would leave the answer not editable at all); elsewhere
// whatever a paste brings is read as text anyway.
try {
  answer.contentEditable = 'plaintext-only';
} catch (error) {
  answer.contentEditable = 'true';
}

screen.addEventListener('scroll', following);
document.addEventListener('selectionchange', letGoIfSelected);
followResizes();

answer.addEventListener('keydown', onKeydown);
answer.addEventListener('beforeinput', onBeforeInput);
answer.addEventListener('input', onInput);
answer.addEventListener('compositionstart', onCompositionStart);
answer.addEventListener('compositionend', onCompositionEnd);

screen.addEventListener('click', () => {
  if (getSelection().isCollapsed && document.activeElement !== answer) giveAnswerTheKeyboard();
});
// Keys typed while nothing that takes keys has the focus (after a click on
// the heading, the instructions or the margin, or a selection of output)
// are typed into the answer, not lost.
const takesKeys =
  'button, a, input, [tabindex], [contenteditable="true"], [contenteditable="plaintext-only"]';
function keysToAnswer(event) {
  const focused = document.activeElement;
  if (focused === answer || (focused && focused !== document.body && focused.matches(takesKeys))) return;
  if (typesIntoAnswer(event)) giveAnswerTheKeyboard();
}
document.addEventListener('keydown', keysToAnswer, true);
newRunButton.addEventListener('click', () => {
  newRun();
  answer.focus();
});
// A phone's keyboard shrinks the visual viewport: the latest line stays in view.
if (window.visualViewport) {
  visualViewport.addEventListener('resize', () => {
    if (!following()) return;
    toEnd();
    answer.scrollIntoView({ block: 'nearest' });
  });
}

// The page is ready as soon as it shows: this script stands right after the
// screen, before the module and its script, so that what is typed from the
// first paint is kept (and the answer box has the keyboard from then on, by
// its autofocus). The program starts once the module is there.
adoptFirstScreen();
nameAnswer(prompted());
takeEarlyTyping();
answer.focus();
function start() {
  compileModule();
  startRun();
  keepForUseOffline();
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
