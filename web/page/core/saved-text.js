// The screen as a text file, to save, copy or share: every run the screen
// holds, as shown (the banner's marks as the characters ™ and ®, the bell
// not at all), and a line of its own where each run after the first begins.
import { pieces } from './screen.js';

export const runLine = (run) => `--- Run ${run} ---\n`;

export function savedText(screen) {
  let text = '';
  for (const piece of pieces(screen)) {
    if (typeof piece === 'string') {
      text += piece;
    } else {
      if (text && !text.endsWith('\n')) text += '\n';
      text += runLine(piece.run);
    }
  }
  return text;
}

// The file's name, after the day it is saved on (the device's own date).
export function savedName(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `quillora-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}.txt`;
}
