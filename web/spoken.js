// What a screen reader hears: the program's new output, and the answer
// box's name. DOM, but for answerName; see page.js for how the page's files fit.
'use strict';

// What a screen reader says goes to a live region of its own, a block a
// frame, and not to the transcript: as the transcript grows inline around
// the answer, Chromium reports all of its text as new at each change, and
// a screen reader then reads the whole session again after every Enter.
// Only the newest block is kept, so that reading the page through meets
// each line once more at most, and the region costs nothing over a long
// session.
function say(text) {
  if (text.trim() === '') return;
  const block = document.createElement('div');
  const last = spoken.lastChild;
  block.textContent = differingFrom(last ? last.textContent : null, text);
  spoken.append(block);
  while (spoken.firstChild !== block) spoken.firstChild.remove();
}

// The answer box is named after the question it answers, so that coming
// back to it says what to type: the unfinished last line (the prompt),
// after the question it belongs to where the prompt stands on a line of
// its own, as "(y/n) -> " does after "another rocket?".
function nameAnswer() {
  const name = answerName(transcript.open ? transcript.open.textContent : '');
  answer.setAttribute('aria-label', name || 'Your answer');
}

// Orca takes a live region's text that is the same as the last as a
// duplicate event and says nothing; a question asked again (after an answer
// it refused), however often, must be heard again, so a repeat differs from
// the last by a blank.
function differingFrom(last, text) {
  return last === text ? `${text} ` : text;
}

// The name for the answer box, from the text of the open block, whose last,
// unfinished line is the prompt; '' if there is none.
function answerName(text) {
  const lines = text.split('\n');
  let name = lines.pop().trim();
  if (name.startsWith('(')) {
    const asked = lines.reverse().find((line) => line.includes('?'));
    if (asked) name = `${asked.slice(0, asked.indexOf('?') + 1)} ${name}`;
  }
  return name;
}
