// The page's console machine, event by event, with no DOM and no program:
// what the person typed, what each read of the program takes, and the runs'
// lives. (machine-properties.test.js holds it to the program itself.)
import test from 'node:test';
import assert from 'node:assert';
import { createMachine, dispatch, earlyText, recordOf, runEnded } from '../../../web/page/core/machine.js';
import { frame } from '../../../web/page/core/screen.js';

const bytes = (text) => Array.from(text, (c) => c.charCodeAt(0));
const enter = { type: 'key', key: 'Enter', collapsed: true };
const ctrl = (key) => ({ type: 'key', key, ctrlKey: true, collapsed: true });
const read = (run = 1) => ({ type: 'read', run, size: 4096 });
const typing = (raw) => ({ type: 'input', raw, at: [raw.length, raw.length], inputType: 'insertText' });

// Runs the events through a new machine, and a frame after them; returns
// it, every effect, the text put on the screen, and the bytes given, in order.
function through(events, machine = createMachine()) {
  const effects = events.flatMap((event) => dispatch(machine, event));
  effects.push(...frame(machine.screen));
  const screen = effects
    .filter((effect) => effect.type === 'append')
    .map((effect) => effect.text)
    .join('');
  const given = effects.filter((effect) => effect.type === 'give').map((effect) => [...effect.bytes]);
  return { machine, effects, screen, given };
}
const loaded = [{ type: 'script', raw: '' }, { type: 'programLoaded' }];

test('lines typed before the page took over wait for the reads; what follows stays in the box', () => {
  const { machine, effects } = through([{ type: 'script', raw: 'c\ny\n4' }]);
  assert.strictEqual(earlyText(machine), 'c\ny\n');
  assert.strictEqual(machine.answer, '4');
  assert.deepStrictEqual(
    effects.filter((effect) => effect.type === 'answer').at(-1),
    { type: 'answer', text: '4', caret: 1 },
    'the caret after the 4',
  );
  // A browser's own line feed at the end, to hold the caret, is no Enter.
  assert.strictEqual(earlyText(through([{ type: 'script', raw: 'c\n\n' }]).machine), 'c\n');
});

test('each read takes the next waiting line, echoed then; a read that finds none ends the waiting', () => {
  const { machine } = through([...loaded, typing('c'), enter, typing('y'), enter, typing('4')]);
  assert.strictEqual(earlyText(machine), 'c\ny\n', 'nothing echoed before the program asks');
  let step = through([read()], machine);
  assert.deepStrictEqual([step.screen, step.given], ['c\n', [bytes('c\n')]]);
  step = through([{ type: 'write', run: 1, bytes: bytes('Q? ') }, read()], machine);
  assert.deepStrictEqual([step.screen, step.given], ['Q? y\n', [bytes('y\n')]]);
  step = through([read()], machine);
  assert.deepStrictEqual([step.screen, step.given], ['', []], 'the half answer is not handed over');
  assert.strictEqual(machine.answer, '4');
  step = through([typing('40'), enter], machine);
  assert.deepStrictEqual([step.screen, step.given], ['40\n', [bytes('40\n')]], 'once it reads, as typed');
  assert.deepStrictEqual(
    recordOf(machine).map(({ line, read: by }) => [line, by]),
    [
      ['c', 1],
      ['y', 2],
      ['40', 3],
    ],
    'each line with the read that took it',
  );
});

test('lines entered at once while the program waits are taken by its one read', () => {
  const { machine } = through([...loaded, read()]);
  const { given, screen } = through(
    [{ type: 'beforeInput', inputType: 'insertFromPaste', text: 'x\nn\n', cancelable: true, at: [0, 0] }],
    machine,
  );
  assert.deepStrictEqual([screen, given], ['x\nn\n', [bytes('x\nn\n')]]);
});

test('at the pause, what was typed ahead goes; lines still waiting answer it', () => {
  // Typed ahead once the program ran: dropped with the box, as at a console.
  const live = through([...loaded, read(), typing('c'), enter, typing('zz')]).machine;
  through([{ type: 'pause', run: 1 }], live);
  assert.strictEqual(live.answer, '', 'text typed after the last answer left in the box at the pause');
  assert.deepStrictEqual(
    through([read()], live).given,
    [],
    'what was handed and not read answered the pause',
  );
  // Typed before the program asked: the pause is one more question.
  const early = through([...loaded, typing(''), enter, typing('ab')]).machine;
  through([{ type: 'pause', run: 1 }], early);
  assert.strictEqual(early.answer, 'ab');
  const { given, effects } = through([read(), { type: 'exit', run: 1 }], early);
  assert.deepStrictEqual(given, [bytes('\n')]);
  assert.deepStrictEqual(
    effects.filter((effect) => ['mark', 'start'].includes(effect.type)),
    [
      { type: 'mark', run: 2 },
      { type: 'start', run: 2 },
    ],
    'the Enter at the pause starts the next run',
  );
  assert.strictEqual(early.answer, 'ab', 'the answer typed for the next run stays');
});

test('a run that ends otherwise offers another; Enter then starts one, with nothing echoed', () => {
  const { machine, screen } = through([...loaded, read(), ctrl('d'), { type: 'exit', run: 1 }]);
  assert.ok(screen.endsWith(runEnded), screen);
  assert.strictEqual(machine.life, 'ended');
  const typed = through([typing('c')], machine);
  assert.strictEqual(machine.answer, '', 'no run takes what is typed');
  assert.deepStrictEqual(typed.effects.filter((effect) => effect.type === 'answer').at(-1), {
    type: 'answer',
    text: '',
    caret: 0,
  });
  const { screen: echoed, effects } = through([enter], machine);
  assert.strictEqual(echoed, '');
  assert.ok(effects.some((effect) => effect.type === 'start' && effect.run === 2));
});

test('Ctrl-C ends the run with its answer echoed; before the program has come it does nothing', () => {
  assert.deepStrictEqual(through([{ type: 'script', raw: 'c' }, ctrl('c')]).screen, '');
  const { machine, screen, effects } = through([...loaded, read(), typing('4'), ctrl('c')]);
  assert.strictEqual(screen, `4^C\n${runEnded}`);
  assert.ok(effects.some((effect) => effect.type === 'abandon' && effect.run === 1));
  assert.strictEqual(machine.life, 'ended');
  // With text selected, Ctrl-C copies it.
  const copying = through([...loaded, { ...ctrl('c'), collapsed: false }]);
  assert.strictEqual(copying.machine.life, 'running');
});

test('New run drops what waits and starts afresh; the old run is never heard again', () => {
  const { machine } = through([...loaded, typing('c'), enter, typing('y')]);
  const { effects } = through([{ type: 'newRun' }], machine);
  assert.deepStrictEqual([earlyText(machine), machine.answer], ['', '']);
  assert.deepStrictEqual(
    effects
      .map((effect) => effect.type)
      .filter((type) => ['abandon', 'early', 'mark', 'answer', 'start', 'focus'].includes(type)),
    ['abandon', 'early', 'mark', 'answer', 'start', 'focus'],
  );
  const late = through(
    [
      read(1),
      { type: 'write', run: 1, bytes: bytes('old') },
      { type: 'exit', run: 1 },
      { type: 'pause', run: 1 },
    ],
    machine,
  );
  assert.strictEqual(late.screen, '', 'an abandoned run is ignored');
  assert.ok(!late.effects.some((effect) => ['give', 'start', 'answer'].includes(effect.type)));
});

test('events that do not fit the state change nothing and throw nothing', () => {
  for (const event of [
    { type: 'read', run: 7, size: 1 },
    { type: 'write', run: 7, bytes: bytes('x') },
    { type: 'exit', run: 7 },
    { type: 'no such event' },
    { type: 'toString' },
  ]) {
    const machine = createMachine();
    assert.deepStrictEqual(dispatch(machine, event), [], JSON.stringify(event));
    assert.deepStrictEqual(machine, createMachine());
  }
});

test('a word composed in the middle of an answer lands at the caret', () => {
  const { machine } = through([...loaded, read(), typing('40')]);
  const { effects } = through(
    [
      { type: 'compositionStart', at: [1, 1] },
      { type: 'input', raw: '4é0', at: [2, 2], isComposing: true },
      { type: 'compositionEnd', data: 'é', raw: '4é0', at: [2, 2] },
    ],
    machine,
  );
  assert.strictEqual(machine.answer, '4é0');
  assert.deepStrictEqual(effects.filter((effect) => effect.type === 'answer').at(-1), {
    type: 'answer',
    text: '4é0',
    caret: 2,
  });
});

test('every key that hands text over, or ends input, takes the screen to its end', () => {
  for (const key of [enter, ctrl('d'), ctrl('c')]) {
    const { effects } = through([...loaded, read(), typing('4'), key]);
    assert.ok(
      effects.some((effect) => effect.type === 'toEnd' && effect.all),
      `${key.key}: the screen left where the reader scrolled it`,
    );
  }
});

test('an insertion that cannot be stopped is taken once, when its input comes', () => {
  const { machine } = through([...loaded, read()]);
  const before = { type: 'beforeInput', inputType: 'insertText', text: 'c\n', cancelable: false, at: [0, 0] };
  const { effects, given } = through([before, { type: 'input', raw: 'c\n\n', at: [2, 2] }], machine);
  assert.ok(effects.some((effect) => effect.type === 'endOfTask'));
  assert.deepStrictEqual(given, [bytes('c\n')]);
  assert.strictEqual(machine.answer, '');
});

test('a program that cannot start is said once; no run begins after it', () => {
  const { machine, effects } = through([
    { type: 'script', raw: '' },
    { type: 'failed', error: new Error('no WebAssembly') },
    { type: 'failed', error: new Error('again') },
    { type: 'newRun' },
    typing('c'),
    enter,
    { type: 'programLoaded' },
  ]);
  const said = effects.filter((effect) => effect.type === 'cannotStart');
  assert.deepStrictEqual(
    said.map((effect) => effect.message),
    [
      'Quillora cannot start in this browser: it needs WebAssembly, which this browser does not run ' +
        'here (no WebAssembly). A current Chrome, Edge, Firefox or Safari runs it.',
    ],
  );
  // What is thrown may be no Error at all.
  const plain = through([{ type: 'failed', error: 'CompileError' }]).effects.find(
    (effect) => effect.type === 'cannotStart',
  );
  assert.match(plain.message, /here \(CompileError\)\./);
  const none = through([{ type: 'failed' }]).effects.find((effect) => effect.type === 'cannotStart');
  assert.match(none.message, /here \(undefined\)\./);
  assert.ok(!effects.some((effect) => effect.type === 'start'));
  assert.strictEqual(machine.life, 'failed');
});

test('the page starts with no run and no answer; a run starts once the program is there, once', () => {
  const machine = createMachine();
  assert.deepStrictEqual([machine.life, machine.answer, recordOf(machine)], ['loading', '', []]);
  const early = through([{ type: 'script', raw: '' }, { type: 'newRun' }], machine);
  assert.ok(!early.effects.some((effect) => effect.type === 'start'), 'no program yet');
  assert.strictEqual(machine.life, 'loading');
  const { effects } = through([{ type: 'programLoaded' }, { type: 'programLoaded' }], machine);
  assert.deepStrictEqual(
    effects.filter((effect) => effect.type === 'start'),
    [{ type: 'start', run: 1 }],
  );
});

test("a read, the pause or an end of another run than the machine's own changes nothing", () => {
  const { machine } = through([...loaded, typing('c'), enter]);
  assert.deepStrictEqual(through([read(2)], machine).given, []);
  through(
    [
      { type: 'pause', run: 2 },
      { type: 'exit', run: 2 },
    ],
    machine,
  );
  assert.strictEqual(machine.life, 'running');
  through([{ type: 'pause', run: 1 }], machine);
  assert.strictEqual(machine.life, 'paused');
});

test('Enter, and a line break as an input type, are stopped and taken; other input is the browsers own', () => {
  for (const event of [
    enter,
    { type: 'beforeInput', inputType: 'insertParagraph', at: [1, 1] },
    { type: 'beforeInput', inputType: 'insertLineBreak', at: [1, 1] },
  ]) {
    const { effects, given } = through([...loaded, read(), typing('c'), event]);
    assert.strictEqual(
      effects.filter((effect) => effect.type === 'prevent').length,
      1,
      JSON.stringify(event),
    );
    assert.deepStrictEqual(given, [bytes('c\n')], JSON.stringify(event));
  }
  const plain = { type: 'beforeInput', inputType: 'insertText', text: 'x', cancelable: true, at: [0, 0] };
  assert.ok(!through([...loaded, plain]).effects.some((effect) => effect.type === 'prevent'));
  // While an input method composes, its line breaks are its own.
  const composing = through([...loaded, read(), { type: 'compositionStart', at: [0, 0] }]).machine;
  const during = through(
    [
      { ...plain, text: 'a\nb' },
      { type: 'input', raw: 'a\nb', at: [3, 3], isComposing: true },
    ],
    composing,
  );
  assert.deepStrictEqual(
    [during.effects, during.given],
    [[{ type: 'say', text: '' }, ...frameTail(composing)], []],
  );
});

// The ops a frame ends with, as the screen now stands.
const frameTail = (machine) => frame(machine.screen).slice(1);

test('a tap, or a key while nothing has the keyboard, gives the answer box the keyboard', () => {
  const focus = (event) => through([...loaded, event]).effects.some((effect) => effect.type === 'focus');
  assert.strictEqual(focus({ type: 'tap', collapsed: true, inAnswer: false }), true);
  assert.strictEqual(focus({ type: 'tap', collapsed: false, inAnswer: false }), false, 'selecting text');
  assert.strictEqual(focus({ type: 'tap', collapsed: true, inAnswer: true }), false, 'it has it');
  assert.strictEqual(focus({ type: 'strayKey', key: 'c' }), true);
  assert.strictEqual(focus({ type: 'strayKey', key: 'c', ctrlKey: true }), false, 'a shortcut');
});

test('an input method commits once, into the answer as it stood, whatever the browser made of it', () => {
  const { machine } = through([...loaded, read(), typing('40')]);
  // The browser's own line feed, to hold the caret, in what it shows.
  const { given } = through(
    [
      { type: 'compositionStart', at: [1, 1] },
      { type: 'compositionEnd', data: 'é', raw: '4é\n0', at: [2, 2] },
    ],
    machine,
  );
  assert.deepStrictEqual([machine.answer, given], ['4é0', []]);
  // A composition that commits nothing leaves the answer as it was.
  through(
    [
      { type: 'compositionStart', at: [0, 0] },
      { type: 'compositionEnd', raw: 'x4é0', at: [1, 1] },
    ],
    machine,
  );
  assert.strictEqual(machine.answer, '4é0');
  // Its end with no start: the browser's edit, fitted.
  through([{ type: 'compositionEnd', data: 'z', raw: '4é0z', at: [4, 4] }], machine);
  assert.strictEqual(machine.answer, '4é0z');
});

test("the browser's input while an input method composes is left to it", () => {
  const { machine } = through([...loaded, read(), typing('4')]);
  const { effects } = through([{ type: 'input', raw: '4\n', at: [2, 2], isComposing: true }], machine);
  assert.ok(!effects.some((effect) => effect.type === 'answer' || effect.type === 'give'));
  // Committed, the word is one edit of the answer, and the screen follows once.
  const committed = through(
    [
      { type: 'compositionStart', at: [1, 1] },
      { type: 'compositionEnd', data: '0', raw: '40', at: [2, 2] },
    ],
    machine,
  ).effects;
  assert.deepStrictEqual(
    committed.filter((effect) => effect.type === 'answer'),
    [{ type: 'answer', text: '40', caret: 2 }],
  );
  assert.strictEqual(committed.filter((effect) => effect.type === 'toEnd' && effect.all).length, 2);
});

test('once its task is over, an insertion that could not be stopped is forgotten', () => {
  const { machine } = through([...loaded, read()]);
  const before = { type: 'beforeInput', inputType: 'insertText', text: 'c\n', cancelable: false, at: [0, 0] };
  const { given } = through(
    [before, { type: 'endOfTask' }, { type: 'input', raw: 'c', at: [1, 1] }],
    machine,
  );
  assert.deepStrictEqual([given, machine.answer], [[], 'c']);
});

test('the bell rings; its byte is not shown', () => {
  const { effects, screen } = through([...loaded, { type: 'write', run: 1, bytes: [0x41, 0x07, 0x0a] }]);
  assert.deepStrictEqual([effects.filter((effect) => effect.type === 'bell').length, screen], [1, 'A\n']);
});

test('typed while the program cannot start, nothing is kept', () => {
  const { machine } = through([
    { type: 'script', raw: 'a\nb' },
    { type: 'failed', error: 'x' },
  ]);
  assert.deepStrictEqual([machine.answer, machine.early], ['b', []], 'what waited is gone');
  through([typing('bc')], machine);
  assert.strictEqual(machine.answer, '');
  through([typing('c'), enter], machine);
  assert.deepStrictEqual([machine.answer, earlyText(machine)], ['', '']);
  // Ctrl-D is still the page's key (the browser's own is stopped), and ends nothing.
  assert.deepStrictEqual(through([ctrl('d')], machine).effects.slice(0, -2), [
    { type: 'prevent' },
    { type: 'say', text: '' },
  ]);
});

test('a run that ends by itself takes the next waiting line as Enter; Ctrl-D lines then do nothing', () => {
  // The end of input, then a line ended with Ctrl-D, a line, another line
  // and half an answer, all typed before the program asked.
  const { machine } = through([
    ...loaded,
    ctrl('d'),
    typing('ab'),
    ctrl('d'),
    typing('n'),
    enter,
    typing('c'),
    enter,
    typing('4'),
  ]);
  const { effects, screen } = through([read(), { type: 'exit', run: 1 }], machine);
  assert.ok(screen.endsWith('[Run ended: press Enter or New run for a new run]\n'), screen);
  assert.ok(effects.some((effect) => effect.type === 'start' && effect.run === 2));
  assert.deepStrictEqual([earlyText(machine), machine.answer], ['c\n', '4'], 'the rest are for the new run');
  // Ctrl-C drops what waits.
  through([ctrl('c')], machine);
  assert.deepStrictEqual([machine.early, machine.answer, machine.life], [[], '', 'ended']);
  assert.deepStrictEqual(
    through([ctrl('d')], machine).effects.filter((effect) => effect.type !== 'say' && effect.type !== 'name'),
    [{ type: 'prevent' }, { type: 'toEnd' }],
    'Ctrl-D after the end: nothing to end',
  );
});

test('an echo is shown and not said; the program is', () => {
  const { machine } = through([...loaded, read(), typing('c')]);
  const said = through([enter, { type: 'write', run: 1, bytes: bytes('Q? ') }], machine).effects.filter(
    (effect) => effect.type === 'say' && effect.text,
  );
  assert.deepStrictEqual(said, [{ type: 'say', text: 'Q? ' }]);
});

test('each line handed over is recorded with the read that took its first byte', () => {
  const small = (run = 1) => ({ type: 'read', run, size: 2 });
  const { machine } = through([...loaded, small(), typing('abc'), enter, typing('d'), enter]);
  through([small(), small(), ctrl('d'), small()], machine);
  assert.deepStrictEqual(
    recordOf(machine).map(({ line, newline, read: by }) => [line, newline, by]),
    [
      ['abc', true, 1],
      ['d', true, 3],
      ['', false, 4],
    ],
  );
});

test('the answer is emptied once for the lines typed, then holds the rest; the screen follows each way', () => {
  const { machine } = through([...loaded, read(), typing('x')]);
  const paste = {
    type: 'beforeInput',
    inputType: 'insertFromPaste',
    text: 'a\nb\ncd',
    cancelable: true,
    at: [1, 1],
  };
  const { effects } = through([paste], machine);
  assert.deepStrictEqual(
    effects.filter((effect) => effect.type === 'answer'),
    [
      { type: 'answer', text: '', caret: 0 },
      { type: 'answer', text: 'cd', caret: 2 },
    ],
  );
  assert.strictEqual(effects.filter((effect) => effect.type === 'toEnd' && effect.all).length, 2);
  const typed = through([typing('cde')], machine).effects;
  assert.deepStrictEqual(
    typed.filter((effect) => effect.type === 'answer'),
    [{ type: 'answer', text: 'cde', caret: 3 }],
  );
  assert.strictEqual(typed.filter((effect) => effect.type === 'toEnd' && effect.all).length, 1);
});

test('a line break the browser put into the answer is Enter for what stands before the caret', () => {
  const { machine } = through([...loaded, read(), typing('abcd')]);
  const { given } = through([{ type: 'input', raw: 'ab\ncd', at: [3, 3], inputType: 'insertText' }], machine);
  assert.deepStrictEqual([given, machine.answer], [[bytes('ab\n')], 'cd']);
});

test('Ctrl-C at the pause ends the run there', () => {
  const { machine } = through([...loaded, read(), { type: 'pause', run: 1 }]);
  const { screen } = through([typing('q'), ctrl('c')], machine);
  assert.strictEqual(screen, 'q^C\n\n\n[Run ended: press Enter or New run for a new run]\n');
  assert.strictEqual(machine.answer, '');
});
