// The text of the page's screen since the current run began, as a function
// to run in the page: runs follow each other on one screen, each after a
// mark of its own (an element of class run-start), and a run's checks look
// at its own text. The page's answer box is part of it.
'use strict';

function currentRunText() {
  const screen = document.getElementById('screen');
  const marks = screen.querySelectorAll('.run-start');
  if (!marks.length) return screen.textContent;
  const range = document.createRange();
  range.setStartAfter(marks[marks.length - 1]);
  range.setEnd(screen, screen.childNodes.length);
  return range.toString();
}

module.exports = { currentRunText };
