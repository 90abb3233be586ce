// What this device kept of the page's earlier visits, on the screen from the
// first paint: this small script stands right after the screen, so that a
// reload, or the app opened again, never shows the first screen for a moment
// (which someone could start answering). It shows the text only; the page's
// script then takes it over and brings the run in progress back (page.js).
import { readKept } from './core/kept.js';
import { openKept } from './keeping.js';
import { linesAhead } from './lines-ahead.js';

const opened = openKept();
const { kept } = opened.refused ? {} : readKept(opened.stored);
if (kept) {
  const output = document.getElementById('output');
  const answer = document.getElementById('answer');
  output.replaceChildren(
    ...kept.screen.map((piece) => {
      const span = document.createElement('span');
      if (typeof piece === 'string') {
        span.textContent = piece;
      } else {
        span.className = 'run-start';
        span.setAttribute('role', 'separator');
        span.setAttribute('aria-label', `Run ${piece.run}`);
      }
      return span;
    }),
  );
  const early = kept.early.map(({ line, newline }) => (newline ? `${line}\n` : line)).join('');
  if (early) linesAhead(answer).textContent = early;
  answer.textContent = kept.answer;
}
