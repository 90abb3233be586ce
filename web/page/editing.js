// The answer box's events as the machine's: what the browser did to the
// answer and where its caret stands, read from the DOM. What the machine
// makes of them, the page applies (page.js).
import { caretOffsets, readAnswer } from './answer-box.js';

const selectionCollapsed = () => getSelection().isCollapsed;

export const keydown = (event) => ({
  type: 'key',
  key: event.key,
  ctrlKey: event.ctrlKey,
  altKey: event.altKey,
  metaKey: event.metaKey,
  isComposing: event.isComposing,
  collapsed: selectionCollapsed(),
});

export const beforeInput = (event) => ({
  type: 'beforeInput',
  inputType: event.inputType,
  text: event.data ?? (event.dataTransfer && event.dataTransfer.getData('text/plain')),
  cancelable: event.cancelable,
  at: caretOffsets(),
});

// What the browser put into the answer: the answer as edited, and the caret.
const edited = (type, event) => ({
  type,
  raw: readAnswer(),
  at: caretOffsets(),
  inputType: event.inputType,
  isComposing: event.isComposing,
  data: event.data,
});
export const input = (event) => edited('input', event);
export const compositionStart = () => ({ type: 'compositionStart', at: caretOffsets() });
export const compositionEnd = (event) => edited('compositionEnd', event);
