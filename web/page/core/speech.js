// What a screen reader is given to say: the answer box's name, and a line
// asked again told apart from the last.

// The name for the answer box, from the text of the open block, whose last,
// unfinished line is the prompt; '' if there is none. Where the prompt stands
// on a line of its own, as "(y/n) -> " does after "another rocket?", the
// question it belongs to comes first.
export function answerName(text) {
  const lines = text.split('\n');
  let name = lines.pop().trim();
  if (name.startsWith('(')) {
    const asked = lines.reverse().find((line) => line.includes('?'));
    if (asked) name = `${asked.slice(0, asked.indexOf('?') + 1)} ${name}`;
  }
  return name;
}

// Orca takes a live region's text that is the same as the last as a
// duplicate event and says nothing; a question asked again (after an answer
// it refused), however often, must be heard again, so a repeat differs from
// the last by a blank.
export function differingFrom(last, text) {
  return last === text ? `${text} ` : text;
}
