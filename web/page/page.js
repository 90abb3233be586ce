// The page's console: what a terminal in cooked mode gives a program, made of
// the page's own elements so that screen readers, keyboards and phones treat
// it as they treat any page. The program's output is a log that grows as it
// writes; the answer being typed is an editable span right after it, which
// the browser edits (Backspace across wrapped lines, input methods, paste).
// Enter, or a line break in typed or pasted text, hands the line and its
// line break to the program; Ctrl-D hands over what is typed without one, or
// ends input on an empty line; Ctrl-C ends the run.
//
// This module starts the page. What the console does is decided by one
// state machine (core/machine.js), which knows no DOM: this module turns the
// browser's events and the program's into the machine's events, and applies
// what comes out. The build bundles it, with what it imports, into the
// page's one inline script (build-page.js).
import { giveAnswerTheKeyboard, setAnswer, showEarly, typedBeforeScript } from './answer-box.js';
import { keptOf, readKept } from './core/kept.js';
import { dispatch } from './core/machine.js';
import { startUp } from './core/start-up.js';
import { savedText } from './core/saved-text.js';
import { useControls } from './controls.js';
import * as editing from './editing.js';
import { answer, keptNote, newRunButton, screen } from './elements.js';
import { keeper, openKept } from './keeping.js';
import { loaded } from './notes.js';
import { keepForUseOffline } from './offline.js';
import { abandonRun, cannotStart, compileModule, give, startRun } from './run.js';
import { nameAnswer } from './spoken.js';
import {
  adoptFirstScreen,
  applyOp,
  following,
  followResizes,
  keepInView,
  letGoIfSelected,
  prompted,
  ringBell,
  screenOps,
  toEnd,
  useScreen,
} from './transcript.js';

// What each of the machine's effects does to the page. domEvent: the
// browser's event that brought them, if one did.
const effects = {
  prevent: (effect, domEvent) => domEvent && domEvent.preventDefault(),
  answer: ({ text, caret }) => setAnswer(text, caret),
  early: ({ text }) => showEarly(text),
  focus: () => giveAnswerTheKeyboard(),
  bell: () => ringBell(),
  start: ({ run }) => startRun(run),
  give: ({ run, bytes }) => give(run, bytes),
  abandon: ({ run }) => abandonRun(run),
  cannotStart: ({ message }) => cannotStart(message),
  forget: () => keeping.forget(),
  // The machine's end of the browser's task: an insertion that could not be
  // stopped has had its input event by then, if it gets one.
  endOfTask: () => setTimeout(() => send({ type: 'endOfTask' })),
  // What the screen shows (transcript.js).
  ...Object.fromEntries(screenOps.map((type) => [type, applyOp])),
};

// The effects that change nothing a reload would show.
const unkept = new Set([
  'answer',
  'prevent',
  'focus',
  'bell',
  'toEnd',
  'frame',
  'cancelFrame',
  'endOfTask',
  'say',
  'name',
]);
// What the person does, as the machine's events: kept as soon as it shows.
const fromPerson = new Set([
  'key',
  'beforeInput',
  'input',
  'compositionStart',
  'compositionEnd',
  'tap',
  'strayKey',
  'newRun',
  'clear',
]);

function send(event, domEvent) {
  const list = dispatch(machine, event);
  // Ready: the program asks, or has come with no run to start (the kept
  // run had ended), or cannot start.
  if (
    ['read', 'failed'].includes(event.type) ||
    (event.type === 'programLoaded' && machine.life !== 'running')
  )
    loaded();
  for (const effect of list) effects[effect.type](effect, domEvent);
  // What the person did is kept as soon as it shows; the program's output a
  // moment later (a run brought back writes it again).
  if (list.some((effect) => effect.type === 'answer')) keeping.answer(machine.answer);
  if (fromPerson.has(event.type) && list.some((effect) => !unkept.has(effect.type))) keeping.shown();
  else if (list.length) keeping.soon();
}

// What this tab keeps on the device (keeping.js), as the small script after
// the screen found it and showed it.
const opened = openKept();
const found = opened.refused ? { kept: null } : readKept(opened.stored, opened.answer);

// The page is ready as soon as it shows: the answer box has the keyboard
// from the first paint (its autofocus), and the small script before the
// screen (early.js) gives it the keyboard again after a tap, until this one
// takes over. Kept runs take the first screen's place; what was typed until
// now (the lines it moved ahead of the box, and what the browser put into
// the box) is taken as typed. The program starts once the module is there.
const { machine, effects: shownAtStart } = startUp({
  kept: found.kept,
  firstScreen: found.kept ? '' : adoptFirstScreen(),
  typed: typedBeforeScript(),
});
useScreen(machine.screen);
function note(text) {
  keptNote.textContent = text;
  keptNote.hidden = false;
}
const keeping = keeper(opened, {
  state: () => keptOf(machine),
  refused: () =>
    note('Results will not be kept on this device: this browser does not let the page store them.'),
});
if (found.damaged) {
  keeping.forget();
  note('What this device kept of earlier runs could not be read, so the page starts afresh.');
}
const sendFrom = (translate) => (domEvent) => send(translate(domEvent), domEvent);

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

answer.addEventListener('keydown', sendFrom(editing.keydown));
answer.addEventListener('beforeinput', sendFrom(editing.beforeInput));
answer.addEventListener('input', sendFrom(editing.input));
answer.addEventListener('compositionstart', sendFrom(editing.compositionStart));
answer.addEventListener('compositionend', sendFrom(editing.compositionEnd));

screen.addEventListener('click', () =>
  send({ type: 'tap', collapsed: getSelection().isCollapsed, inAnswer: document.activeElement === answer }),
);
// Keys typed while nothing that takes keys has the focus (after a click on
// the heading, the instructions or the margin, or a selection of output)
// are typed into the answer, not lost.
const takesKeys =
  'button, a, input, [tabindex], [contenteditable="true"], [contenteditable="plaintext-only"]';
function keysToAnswer(event) {
  const focused = document.activeElement;
  if (focused === answer || (focused && focused !== document.body && focused.matches(takesKeys))) return;
  send({ ...editing.keydown(event), type: 'strayKey' }, event);
}
document.addEventListener('keydown', keysToAnswer, true);
newRunButton.addEventListener('click', () => send({ type: 'newRun' }));
// A phone's keyboard shrinks the visual viewport: the latest line stays in view.
function keepLatestLineInView() {
  if (!following()) {
    keepInView();
    return;
  }
  toEnd();
  answer.scrollIntoView({ block: 'nearest' });
}
if (window.visualViewport) visualViewport.addEventListener('resize', keepLatestLineInView);

for (const effect of shownAtStart) effects[effect.type](effect);
if (shownAtStart.length) keeping.soon();
nameAnswer(prompted());
useControls({ text: () => savedText(machine.screen), clear: () => send({ type: 'clear' }) });
// The box keeps the keyboard, unless a control or a dialog took it while
// the page loaded.
if (!document.activeElement || document.activeElement === document.body) answer.focus();
setAnswer(machine.answer);
document.dispatchEvent(new Event('quillora-ready'));
function start() {
  compileModule(send);
  keepForUseOffline();
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
