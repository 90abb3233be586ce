// Where the page keeps what the screen shows: the browser's local storage for
// the page's origin, on this device only (nothing is ever sent anywhere).
// Each tab keeps its own runs, under an id that its session storage holds, so
// that a reload or a tab the browser discarded and brought back finds its
// own, and two tabs never mix theirs. A tab opened afresh (or the app opened
// again) has no id yet: it starts from a copy of what the tab that wrote last
// kept, and once that tab is known to be closed (it holds no lock), the
// original goes, so that reopening the app day after day keeps one copy.
//
// What is typed is kept as it is typed: the answer box's text under a key of
// its own, small, written right after each change shows; the rest (the
// screen, the runs, the lines typed ahead) right after the change shows too,
// or a moment after the program's output; and all at once when the page is
// hidden or left.
const tabId = 'quillora-tab'; // session storage: this tab's id
const copiedFrom = 'quillora-copied-from'; // session storage: the tab whose runs it copied
const lastTab = 'quillora-last'; // local storage: the tab that kept its runs last
const written = 'quillora-written'; // local storage: when each tab last kept its runs
const keptUnder = (id) => `quillora-kept-${id}`;
const answerUnder = (id) => `quillora-answer-${id}`;
const lockOf = (id) => `quillora-tab-${id}`;

const writtenTimes = (local) => {
  try {
    const times = JSON.parse(local.getItem(written));
    return times && typeof times === 'object' && !Array.isArray(times) ? times : {};
  } catch (error) {
    return {};
  }
};

const newId = () => `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;

// This tab's id and what it keeps (stored: null for nothing yet; answer: the
// answer as last typed, or null), or { refused: true } where the browser
// gives the page no storage (turned off, or refused to a page opened from
// disk). Called before the first paint and again by the page's script; the
// second call finds what the first one chose.
export function openKept() {
  try {
    const local = window.localStorage;
    const session = window.sessionStorage;
    let id = session.getItem(tabId);
    let stored = id && local.getItem(keptUnder(id));
    if (id && stored !== null) {
      return { id, stored, answer: local.getItem(answerUnder(id)), from: session.getItem(copiedFrom) };
    }
    id = newId();
    session.setItem(tabId, id);
    const from = local.getItem(lastTab);
    stored = from && local.getItem(keptUnder(from));
    if (!stored) return { id, stored: null, answer: null, from: null };
    const answer = local.getItem(answerUnder(from));
    local.setItem(keptUnder(id), stored);
    if (answer !== null) local.setItem(answerUnder(id), answer);
    session.setItem(copiedFrom, from);
    return { id, stored, answer, from };
  } catch (error) {
    return { refused: true };
  }
}

// What keeps this tab's runs: soon() keeps what state() gives a moment
// later, shown() right after the page has shown the change, and both at once
// when the page is hidden or left (a phone may discard a hidden tab without
// another word); answer(text) keeps the answer box's text right after it
// shows; forget()
// drops them. refused() is called once if the browser will not keep them.
export function keeper(opened, { state, refused }) {
  let { id } = opened;
  let timer = 0;
  let changed = false;
  let said = false;
  let asked = false; // whether the browser was asked to keep the storage
  const refuse = () => {
    if (!said) refused();
    said = true;
  };
  if (opened.refused) refuse();

  function keepNow() {
    clearTimeout(timer);
    timer = 0;
    keepAnswer();
    if (!changed || opened.refused) return;
    changed = false;
    const kept = state();
    if (!kept) return;
    try {
      localStorage.setItem(keptUnder(id), JSON.stringify(kept));
      localStorage.setItem(answerUnder(id), kept.answer);
      localStorage.setItem(lastTab, id);
      localStorage.setItem(written, JSON.stringify({ ...writtenTimes(localStorage), [id]: Date.now() }));
    } catch (error) {
      refuse(); // full, or taken away since the page opened
      return;
    }
    if (!asked) askToKeep();
    asked = true;
  }
  addEventListener('pagehide', keepNow);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepNow();
  });
  claim();

  // Some browsers drop an origin's storage after days without a visit
  // unless asked to keep it (an installed app is kept anyway).
  function askToKeep() {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // This tab holds its id's lock while it is open. A tab that finds its id
  // held by another (a duplicated tab shares its session storage) takes an
  // id of its own, with a copy of what it showed.
  function claim() {
    if (opened.refused || !navigator.locks) return;
    const hold = (lock) => (lock ? new Promise(() => {}) : null);
    navigator.locks
      .request(lockOf(id), { ifAvailable: true }, (lock) => {
        if (!lock) {
          id = newId();
          sessionStorage.setItem(tabId, id);
          sessionStorage.removeItem(copiedFrom);
          navigator.locks.request(lockOf(id), hold).catch(() => {});
          soon();
        }
        dropClosedOriginal();
        return hold(lock);
      })
      .catch(() => {});
  }
  // The runs copied from a tab that is closed now live here alone.
  function dropClosedOriginal() {
    const from = opened.from;
    if (!from || from === id) return;
    navigator.locks
      .request(lockOf(from), { ifAvailable: true }, (lock) => {
        if (!lock) return;
        try {
          localStorage.removeItem(keptUnder(from));
          localStorage.removeItem(answerUnder(from));
          sessionStorage.removeItem(copiedFrom);
        } catch (error) {
          // Nothing to drop, then.
        }
      })
      .catch(() => {});
  }

  function soon() {
    changed = true;
    if (!timer) timer = setTimeout(keepNow, 250);
  }
  // Right after the next frame: the change has shown, and typing goes on
  // with nothing to wait for. A page that gets no frame (hidden, or its
  // frames held back) keeps it a moment later all the same.
  function afterItShows(keep) {
    requestAnimationFrame(() => setTimeout(keep));
    setTimeout(keep, 50);
  }
  function shown() {
    changed = true;
    clearTimeout(timer);
    timer = setTimeout(keepNow, 250);
    afterItShows(keepNow);
  }
  // The answer's own key, written once the key's echo has shown, so that
  // typing waits for no storage.
  let answerWaiting = null;
  function keepAnswer() {
    const text = answerWaiting;
    answerWaiting = null;
    if (text === null || opened.refused) return;
    try {
      localStorage.setItem(answerUnder(id), text);
    } catch (error) {
      refuse();
    }
  }
  function answer(text) {
    if (answerWaiting === null) afterItShows(keepAnswer);
    answerWaiting = text;
  }
  function forget() {
    clearTimeout(timer);
    timer = 0;
    changed = false;
    answerWaiting = null;
    try {
      localStorage.removeItem(keptUnder(id));
      localStorage.removeItem(answerUnder(id));
      if (localStorage.getItem(lastTab) === id) localStorage.removeItem(lastTab);
    } catch (error) {
      // Nothing was kept.
    }
  }
  return { soon, shown, answer, forget };
}
