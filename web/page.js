// The page's console: what a terminal in cooked mode gives a program, made of
// the page's own elements so that screen readers, keyboards and phones treat
// it as they treat any page. The program's output is a log that grows as it
// writes; the answer being typed is an editable span right after it, which
// the browser edits (Backspace across wrapped lines, input methods, paste).
// Enter, or a line break in typed or pasted text, hands the line and its
// line break to the program; Ctrl-D hands over what is typed without one, or
// ends input on an empty line; Ctrl-C ends the run. Bytes go both ways through
// Mac OS Roman, the character set the program's texts are written in: one
// byte, one character.
//
// The page's script is the files below, put together in this order into one
// script inside one function when the page is built (build-page.js), so that
// its content policy names one hash: charset.js (bytes and characters),
// transcript.js (what is shown, and the screen following it), spoken.js (what
// a screen reader hears), answer.js (editing the answer), run.js (the module
// and its runs), and this file, which finds the page's elements and wires
// them up. Each of the others only declares, so that their pure parts can
// be loaded and tested in node as well (web/page-script.js, tests/web/units).
'use strict';

const screen = document.getElementById('screen');
const output = document.getElementById('output');
const answer = document.getElementById('answer');
const spoken = document.getElementById('spoken');
const newRunButton = document.getElementById('new-run');
// Plain text only where the browser knows the value (as an attribute, an
// unknown value would leave the answer not editable at all); elsewhere
// whatever a paste brings is read as text anyway.
try {
  answer.contentEditable = 'plaintext-only';
} catch (error) {
  answer.contentEditable = 'true';
}

function ringBell() {
  screen.classList.add('bell');
  setTimeout(() => screen.classList.remove('bell'), 200);
}

screen.addEventListener('scroll', following);
document.addEventListener('selectionchange', () => {
  if (outputSelected()) view.follow = false;
});
// What is shown can change height after it is written: a sealed block is
// laid out again once it leaves the view (content-visibility), the screen
// itself grows and shrinks with the viewport. Followed, the end stays in view.
const keepAtEnd = new ResizeObserver(() => {
  if (following()) toEnd();
});
keepAtEnd.observe(screen);

answer.addEventListener('keydown', (event) => {
  if (event.isComposing || event.altKey || event.metaKey) return;
  const key = event.key.toLowerCase();
  if (event.key === 'Enter' && !event.ctrlKey) {
    event.preventDefault();
    takeTyped('\n', [answer.textContent.length, answer.textContent.length]);
  } else if (event.ctrlKey && key === 'd') {
    event.preventDefault();
    if (run) {
      followAgain();
      const line = fitToProgram(answer.textContent);
      setAnswer('');
      run.endOfLine(line);
    }
  } else if (event.ctrlKey && key === 'c' && getSelection().isCollapsed) {
    // With text selected, Ctrl-C copies it, as everywhere else.
    event.preventDefault();
    if (run) {
      followAgain();
      show(`${fitToProgram(answer.textContent)}^C\n`, false);
      setAnswer('');
      run.abandon();
      offerNewRun();
    }
  }
});
// An insertion that could not be stopped, from its beforeinput event to its
// input event.
let uncancelled = null;
// Line breaks that arrive as text (an input method or a phone keyboard
// committing a word, a paste) are taken before the browser puts them in.
answer.addEventListener('beforeinput', (event) => {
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
});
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
answer.addEventListener('input', (event) => {
  if (!event.isComposing && !composing) fitAnswer(event);
});
// An input method composes in the answer, as the browser shows it, and
// what it commits is taken once, into the answer as it stood when the
// composition began: what the browser made of the composition on the way
// (a line break composed and then committed, a line break of its own to
// hold the caret) is no answer of the user's.
let composing = null;
answer.addEventListener('compositionstart', () => {
  composing = { before: answer.textContent, at: caretOffsets() };
});
answer.addEventListener('compositionend', takeComposed);
function takeComposed(event) {
  if (!composing) return fitAnswer();
  const { before, at } = composing;
  composing = null;
  uncancelled = null;
  answer.textContent = before;
  takeTyped(event.data || '', at);
  followAgain();
}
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
  if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
  if (event.key.length !== 1 && event.key !== 'Enter' && event.key !== 'Backspace') return;
  giveAnswerTheKeyboard();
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

adoptFirstScreen();
nameAnswer();
compileModule();
startRun();
answer.focus();
keepForUseOffline();
