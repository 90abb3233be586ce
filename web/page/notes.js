// The page's notes, in its one polite live region (#status): what a control
// did, and while the program loads, that it does. A screen reader hears each
// note once: each is a new text node, even when its words are the same as
// the last time's. A note about a control goes after a while, or at the
// next key, so that it never stands beside a later run as if it were news.
// The loading note stands in the page from the first paint (page.html) and
// goes once the program asks its first question.
import { status } from './elements.js';

export const noteLasts = 5000; // ms

let timer = 0;
function clear() {
  clearTimeout(timer);
  timer = 0;
  status.replaceChildren();
}

export function tell(message) {
  clearTimeout(timer);
  status.replaceChildren(document.createTextNode(message));
  timer = setTimeout(clear, noteLasts);
}

let loading = true;
// The program asks its first question, or cannot start: the loading note
// goes (a note a control made meanwhile stays its while).
export function loaded() {
  if (!loading) return;
  loading = false;
  if (!timer) clear();
}

// A key goes to the answer or anywhere on the page: a control's note goes.
document.addEventListener(
  'keydown',
  () => {
    if (timer) clear();
  },
  true,
);
