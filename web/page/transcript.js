// The transcript: the screen's model (core/screen.js, the machine's) applied
// to the page's elements, and the screen following it.
import { scrollToShow } from './core/following.js';
import * as model from './core/screen.js';
import { output, screen } from './elements.js';
import { runMark } from './run-mark.js';
import { nameAnswer, say } from './spoken.js';

// The model the machine keeps (page.js gives it before anything is shown),
// which its effects and the screen's own events (a frame, a scroll, a
// resize, a selection) change.
let transcript = null;
export function useScreen(kept) {
  transcript = kept;
}
let frame = 0; // the frame that will show what is written
let open = null; // the block being filled: inline, right before the answer
const sealed = []; // the sealed blocks and marks, oldest first
let watched = null; // the newest of them, whose height may yet change

// The first screen written into the page, as the open block: its text, for
// the model (or '' where it is not there). It shows, if the small script
// after the screen has not shown it already.
export function adoptFirstScreen() {
  if (!output.firstElementChild) return '';
  open = output.firstElementChild;
  open.hidden = false;
  return open.textContent;
}

export const prompted = () => model.prompted(transcript);

export function toEnd() {
  screen.scrollTop = screen.scrollHeight;
  model.atEnd(transcript, screen.scrollTop);
}
const outputSelected = () => {
  const selection = getSelection();
  return !selection.isCollapsed && output.contains(selection.anchorNode);
};
// Whether the screen follows now. Asked on each scroll event, and again
// before the screen is taken to the end: a resize of the viewport (a phone's
// keyboard opening) can be told in the same frame as a scroll, before the
// scroll's own event; and judged later, once more output has come, the end
// would have moved on.
export function following() {
  return model.scrolled(transcript, {
    top: screen.scrollTop,
    height: screen.clientHeight,
    scrollHeight: screen.scrollHeight,
    selected: outputSelected(),
  });
}
export function letGoIfSelected() {
  if (outputSelected()) model.letGo(transcript);
}

// What is shown can change height after it is written: a sealed block is
// laid out again once it leaves the view (content-visibility), the screen
// itself grows and shrinks with the viewport. Followed, the end stays in view.
// Not followed, a line the reader selected stays in view.
const keepAtEnd = new ResizeObserver(keepInView);
export function keepInView() {
  if (following()) {
    toEnd();
    return;
  }
  const selection = getSelection();
  if (!outputSelected() || !selection.rangeCount) return;
  const line = selection.getRangeAt(0).getBoundingClientRect();
  screen.scrollTop += scrollToShow(line, screen.getBoundingClientRect());
}
export function followResizes() {
  keepAtEnd.observe(screen);
}

// What each of the model's ops does to the page.
const ops = {
  clear: () => {
    open = null;
    output.replaceChildren();
  },
  open: () => {
    open = document.createElement('span');
    output.append(open);
  },
  // A node for each frame's output: a screen reader announces what was added.
  append: ({ text }) => open.append(document.createTextNode(text)),
  trim: ({ text }) => {
    open.textContent = text;
  },
  seal: () => {
    open.className = 'lines';
    // The newest block is the one whose height may yet change in view.
    if (watched) keepAtEnd.unobserve(watched);
    keepAtEnd.observe(open);
    watched = open;
    sealed.push(open);
    open = null;
  },
  mark: ({ run }) => {
    const mark = runMark(run);
    output.append(mark);
    sealed.push(mark);
  },
  drop: ({ start, count }) => {
    for (const block of sealed.splice(start, count)) block.remove();
  },
  say: ({ text }) => say(text),
  name: ({ prompted: text }) => nameAnswer(text),
  frame: () => {
    frame = requestAnimationFrame(() => apply(model.frame(transcript)));
  },
  cancelFrame: () => cancelAnimationFrame(frame),
  toEnd: ({ all }) => {
    if (all || following()) toEnd();
  },
};
function apply(list) {
  for (const op of list) ops[op.type](op);
}
// The screen's ops among the machine's effects.
export const screenOps = Object.keys(ops);
export const applyOp = (op) => ops[op.type](op);

// The bell: the screen flashes.
export function ringBell() {
  screen.classList.add('bell');
  setTimeout(() => screen.classList.remove('bell'), 200);
}
