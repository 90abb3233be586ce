// What this device kept of the page's earlier visits, on the screen from the
// first paint: this small script stands right after the screen, so that a
// reload, or the app opened again, never shows the first screen (which
// someone could start answering). The first screen stands hidden in the page
// until this script has looked: a browser may paint what it has of a page
// that arrives slowly, between the screen and this script. It shows the text
// only; the page's script then takes it over and brings the run in progress
// back (page.js).
import { readKept } from './core/kept.js';
import { aheadText } from './core/lines.js';
import { openKept } from './keeping.js';
import { linesAhead } from './lines-ahead.js';
import { runMark } from './run-mark.js';

const opened = openKept();
const { kept } = opened.refused ? {} : readKept(opened.stored, opened.answer);
const output = document.getElementById('output');
if (kept) {
  const answer = document.getElementById('answer');
  output.replaceChildren(
    ...kept.screen.map((piece) => {
      if (typeof piece !== 'string') return runMark(piece.run);
      const span = document.createElement('span');
      span.textContent = piece;
      return span;
    }),
  );
  const early = aheadText(kept.early);
  if (early) linesAhead(answer).textContent = early;
  answer.textContent = kept.answer;
} else {
  output.firstElementChild.hidden = false;
}
