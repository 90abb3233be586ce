// What a key does in the answer, and which keys typed elsewhere belong there.
import test from 'node:test';
import assert from 'node:assert';
import { answerKey, typesIntoAnswer } from '../../../web/page/core/keys.js';

const key = (name, modifiers = {}) => ({
  key: name,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  ...modifiers,
});

test('Enter, Ctrl-D and Ctrl-C, with Shift or Caps Lock too; everything else is the browser’s', () => {
  const ctrl = { ctrlKey: true };
  const cases = [
    [key('Enter'), true, 'enter'],
    [key('Enter', ctrl), true, null],
    [key('d', ctrl), true, 'end-of-line'],
    [key('D', ctrl), true, 'end-of-line'], // Shift held or Caps Lock on
    [key('c', ctrl), true, 'interrupt'],
    [key('C', ctrl), true, 'interrupt'],
    [key('c', ctrl), false, null], // text selected: Ctrl-C copies it
    [key('d'), true, null],
    [key('v', ctrl), true, null],
    [key('c', { ctrlKey: true, altKey: true }), true, null],
    [key('Enter', { metaKey: true }), true, null],
    [key('Enter', { isComposing: true }), true, null], // an input method's own Enter
  ];
  for (const [event, collapsed, action] of cases) {
    assert.strictEqual(answerKey(event, collapsed), action, JSON.stringify([event, collapsed]));
  }
});

test('keys typed with nothing focused go to the answer: characters, Enter and Backspace', () => {
  const cases = [
    [key('4'), true],
    [key('é'), true],
    [key('Enter'), true],
    [key('Backspace'), true],
    [key('Tab'), false],
    [key('ArrowUp'), false],
    [key('c', { ctrlKey: true }), false],
    [key('x', { isComposing: true }), false],
  ];
  for (const [event, taken] of cases)
    assert.strictEqual(typesIntoAnswer(event), taken, JSON.stringify(event));
});
