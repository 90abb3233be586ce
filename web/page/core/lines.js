// Lines as the page reads them from what is typed or pasted, and the lines
// typed ahead of the program as they show. A module of its own, importing
// nothing, so that the small scripts that run before the page's script
// (early.js, kept-screen.js) share it with the machine at little cost.

// Line breaks as keyboards, input methods and pastes bring them: LF, CR LF
// or CR, each one Enter.
export function hasLineBreak(text) {
  return /[\r\n]/.test(text);
}
export function linesOf(text) {
  return text.split(/\r\n|\r|\n/);
}

// The text shown for lines typed ahead ({ line, newline }: ended with Enter,
// or not).
export const aheadText = (lines) => lines.map(({ line, newline }) => (newline ? `${line}\n` : line)).join('');
