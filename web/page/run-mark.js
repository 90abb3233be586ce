// Where a run begins on the screen: a separator that a screen reader names,
// drawn by the transcript and, before the page's script has come, by the
// small script that shows what was kept (kept-screen.js). It imports nothing.

export function runMark(run) {
  const mark = document.createElement('span');
  mark.className = 'run-start';
  mark.setAttribute('role', 'separator');
  mark.setAttribute('aria-label', `Run ${run}`);
  return mark;
}
