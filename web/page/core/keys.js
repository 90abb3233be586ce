// Caps Lock or Shift held: the same keys.
const letterOf = (key) => key.toLowerCase();

// What a key pressed in the answer does, from the keydown event's key and
// modifiers, and whether text is selected: 'enter' (the line to the program),
// 'end-of-line' (Ctrl-D), 'interrupt' (Ctrl-C) or null (the browser's own).
export function answerKey({ key, ctrlKey, altKey, metaKey, isComposing }, selectionCollapsed) {
  if (isComposing || altKey || metaKey) return null;
  if (key === 'Enter') return ctrlKey ? null : 'enter';
  if (!ctrlKey) return null;
  const letter = letterOf(key);
  if (letter === 'd') return 'end-of-line';
  // With text selected, Ctrl-C copies it, as everywhere else.
  if (letter === 'c' && selectionCollapsed) return 'interrupt';
  return null;
}

// Whether a key typed while nothing that takes keys has the focus belongs in
// the answer: a character, Enter or Backspace, with no modifier but Shift.
export function typesIntoAnswer({ key, ctrlKey, altKey, metaKey, isComposing }) {
  if (ctrlKey || altKey || metaKey || isComposing) return false;
  return key.length === 1 || key === 'Enter' || key === 'Backspace';
}
