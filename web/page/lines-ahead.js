// Where the lines typed ahead of the program show: a span of their own,
// between the output and the answer box. The small script before the screen
// (early.js) makes it when a line is first typed before the page's script
// has come; the page's script then finds it there.

// The span, found, or made right before the answer box (if make).
export function linesAhead(answer, make = true) {
  let ahead = document.getElementById('typed-ahead');
  if (!ahead && make) {
    ahead = document.createElement('span');
    ahead.id = 'typed-ahead';
    answer.before(ahead);
  }
  return ahead;
}
