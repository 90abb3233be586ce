// What a run hands the program, as a terminal in cooked mode does: each line
// with its line feed once Enter is pressed; Ctrl-D hands over the line so far
// with no line break, or on an empty line makes the next read the end of
// input. The state is a plain object, one a run:
// - ready: bytes handed over but not yet read;
// - endOfInput: the next read gets end of input (no bytes);
// - paused: the program waits for Enter before it ends (what was typed ahead
//   is dropped then), and answered: a line was read in the pause.
import { encode } from './charset.js';

export const typeAhead = () => ({ ready: [], endOfInput: false, paused: false, answered: false });

function hand(ahead, bytes) {
  for (const byte of bytes) ahead.ready.push(byte); // a long pasted line may be large
}

export function enterLine(ahead, line) {
  hand(ahead, [...encode(line), 0x0a]);
}

export function endOfLine(ahead, line) {
  if (line === '') ahead.endOfInput = true;
  else hand(ahead, encode(line));
}

export function pause(ahead) {
  ahead.ready = [];
  ahead.paused = true;
}

// What a read of up to size bytes gets now: bytes, no bytes at the end of
// input, or null: nothing yet, the read waits.
export function read(ahead, size) {
  if (ahead.ready.length) {
    if (ahead.paused) ahead.answered = true;
    return Uint8Array.from(ahead.ready.splice(0, size));
  }
  if (!ahead.endOfInput) return null;
  ahead.endOfInput = false;
  return new Uint8Array(0);
}
