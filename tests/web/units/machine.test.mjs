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
const loaded = [{ type: 'script', raw: '' }, { type: 'compiled' }];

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
    { type: 'compiled' },
  ]);
  const said = effects.filter((effect) => effect.type === 'cannotStart');
  assert.strictEqual(said.length, 1);
  assert.match(said[0].message, /cannot start in this browser.*\(no WebAssembly\)/);
  assert.ok(!effects.some((effect) => effect.type === 'start'));
  assert.strictEqual(machine.life, 'failed');
});
