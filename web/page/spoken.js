// What a screen reader hears: the program's new output, and the answer box's
// name.
import { answer, spoken } from './elements.js';
import { answerName, differingFrom } from './core/speech.js';

// What a screen reader says goes to a live region of its own, a block a
// frame, and not to the transcript: as the transcript grows inline around
// the answer, Chromium reports all of its text as new at each change, and
// a screen reader then reads the whole session again after every Enter.
// Only the newest block is kept, so that reading the page through meets
// each line once more at most, and the region costs nothing over a long
// session.
export function say(text) {
  if (text.trim() === '') return;
  const block = document.createElement('div');
  const last = spoken.lastChild;
  block.textContent = differingFrom(last ? last.textContent : null, text);
  spoken.append(block);
  while (spoken.firstChild !== block) spoken.firstChild.remove();
}

// The answer box is named after the question it answers (prompted: the
// unfinished text the screen ends with), so that coming back to it says what
// to type.
export function nameAnswer(prompted) {
  answer.setAttribute('aria-label', answerName(prompted) || 'Your answer');
}
