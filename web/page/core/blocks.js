// The transcript's lines in blocks: finished lines are sealed into blocks
// laid out apart from the rest, and past a terminal's scrollback the oldest
// blocks go, so that a long session costs what a short one does.

export const linesPerBlock = 32;
export const scrollbackLines = 10000;

export const lineCount = (text) => text.split('\n').length - 1;
export const isFull = (lines) => lines >= linesPerBlock;

// Text as its finished lines (up to its last line break) and what follows them.
export function splitFinished(text) {
  const finished = text.lastIndexOf('\n') + 1;
  return [text.slice(0, finished), text.slice(finished)];
}

// Finished lines (text ending in a line break), cut where the open block,
// which holds openLines already, fills up: every piece but the last fills a
// block. One frame may bring thousands of lines (a long paste on a slow
// machine or phone); as one block they would be dropped all at once past
// the scrollback, taking far more than the oldest lines with them.
export function blockPieces(text, openLines, perBlock = linesPerBlock) {
  const pieces = [];
  let start = 0;
  let room = Math.max(1, perBlock - openLines);
  for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) {
    if (--room > 0) continue;
    pieces.push(text.slice(start, at + 1));
    start = at + 1;
    room = perBlock;
  }
  if (start < text.length) pieces.push(text.slice(start));
  return pieces;
}

// How many of the sealed blocks (their line counts, oldest first) go, so that
// the rest fit the scrollback.
export function oldestToDrop(sealedLines, scrollback = scrollbackLines) {
  let total = sealedLines.reduce((sum, lines) => sum + lines, 0);
  let count = 0;
  while (total > scrollback) total -= sealedLines[count++];
  return count;
}

// How much of text, written by the program, is the first screen's text still
// to come (unwritten): all of text or all that is left of it, or null if
// text differs from it.
export function takenAsWritten(unwritten, text) {
  const length = Math.min(text.length, unwritten.length);
  return text.slice(0, length) === unwritten.slice(0, length) ? length : null;
}
