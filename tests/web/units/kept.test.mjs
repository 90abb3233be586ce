// What the page keeps on the device, and how a run is brought back from it:
// the state as stored (JSON), read back whatever the storage holds, and a
// kept run replayed into a new machine, event by event, with no program.
// (machine-properties.test.js reloads generated sessions against the
// program itself.)
import test from 'node:test';
import assert from 'node:assert';
import { createRequire } from 'node:module';
import { keptOf, readKept, runText } from '../../../web/page/core/kept.js';
import {
  cannotBringBack,
  createMachine,
  dispatch,
  keptAsText,
  recordOf,
  runEnded,
} from '../../../web/page/core/machine.js';
import { aheadText } from '../../../web/page/core/lines.js';
import { frame } from '../../../web/page/core/screen.js';
import { startUp } from '../../../web/page/core/start-up.js';
import { savedName, savedText } from '../../../web/page/core/saved-text.js';

// fast-check is found as the other tests find it (NODE_PATH), which ES
// modules' own imports do not read.
const fc = createRequire(import.meta.url)('fast-check');

const bytes = (text) => Array.from(text, (c) => c.charCodeAt(0));
const enter = { type: 'key', key: 'Enter', collapsed: true };
const read = (run = 1) => ({ type: 'read', run, size: 4096 });
const write = (text, run = 1) => ({ type: 'write', run, bytes: bytes(text) });
const typing = (raw) => ({ type: 'input', raw, at: [raw.length, raw.length], inputType: 'insertText' });
const typed = (line) => [typing(line), enter];

function through(events, machine = createMachine(), before = []) {
  const effects = [...before, ...events.flatMap((event) => dispatch(machine, event))];
  effects.push(...frame(machine.screen));
  const shown = effects.filter((e) => e.type === 'append').map((e) => e.text);
  const given = effects.filter((e) => e.type === 'give').map((e) => String.fromCharCode(...e.bytes));
  return { machine, effects, shown: shown.join(''), given };
}
const loaded = [{ type: 'script', raw: '' }, { type: 'programLoaded' }];
const stored = (machine) => JSON.stringify(keptOf(machine));

// A run up to its third question: the page's program, as this test plays it.
const asked = [
  ...loaded,
  write('Q1? '),
  read(),
  ...typed('c'),
  write('\nQ2? '),
  read(),
  ...typed('n'),
  write('\nQ3? '),
  read(),
];
// What the program writes again, question by question, when it is given
// the same answers.
const replayed = [write('Q1? '), read(), write('\nQ2? '), read(), write('\nQ3? '), read()];

// The kept state of a machine, read back, restored into a new one as the
// page does it: the kept lines typed ahead and the answer are on the page
// when the page's script takes it over, as the small script after the
// screen put them back.
function reloaded(machine, events = []) {
  const { kept } = readKept(stored(machine));
  assert.ok(kept, 'the state read back');
  const started = startUp({ kept, typed: { ahead: aheadText(kept.early), answer: kept.answer } });
  return through([{ type: 'programLoaded' }, ...events], started.machine, started.effects);
}

test("the answer kept apart, as last typed, stands for the state's own where the program can take it", () => {
  const machine = through(asked).machine;
  dispatch(machine, typing('4'));
  const text = stored(machine);
  assert.strictEqual(readKept(text).kept.answer, '4');
  assert.strictEqual(readKept(text, '40').kept.answer, '40');
  for (const odd of [null, undefined, 40, 'a\nb', '\u{1F680}', {}]) {
    assert.strictEqual(readKept(text, odd).kept.answer, '4', JSON.stringify(odd));
  }
  assert.deepStrictEqual(readKept(null, '40'), { kept: null });
  assert.deepStrictEqual(readKept('{', '40'), { damaged: true });
});

test('a run brought back: the kept record handed to the same reads, nothing shown twice, then on as usual', () => {
  const before = through(asked).machine;
  dispatch(before, typing('4'));
  const after = reloaded(before, replayed);
  assert.deepStrictEqual(after.given, ['c\n', 'n\n'], 'each read given what it took before');
  assert.strictEqual(
    after.shown,
    'Q1? c\n\nQ2? n\n\nQ3? ',
    'the kept text shown once, and the replay not at all',
  );
  assert.strictEqual(after.machine.answer, '4', 'the half-typed answer back in the box');
  assert.strictEqual(after.machine.run.replay, null, 'brought back');
  assert.deepStrictEqual(
    recordOf(after.machine).map(({ line, read: by }) => [line, by]),
    recordOf(before).map(({ line, read: by }) => [line, by]),
  );
  // Kept again, it is what was kept.
  assert.deepStrictEqual(keptOf(after.machine), { ...keptOf(before), answer: '4' });
  const next = through([...typed('40'), write('\nDone\n')], after.machine);
  assert.deepStrictEqual([next.given, next.shown], [['40\n'], '40\n\nDone\n']);
});

test('a run not brought back keeps its text, says why, and a new run begins below it', () => {
  const cases = [
    ['the program writes otherwise', [write('Q1? '), read(), write('\nQ9? ')]],
    ['the program ends', [write('Q1? '), read(), { type: 'exit', run: 1 }]],
    ['the program asks for more than was given', [write('Q1? '), read(), write('\nQ2? '), read(), read()]],
    ['the program writes less', [write('Q1? '), read(), write('\nQ2'), read(), write('\nQ3? ')]],
  ];
  for (const [why, events] of cases) {
    const after = reloaded(through(asked).machine, events);
    assert.ok(after.shown.startsWith('Q1? c\n\nQ2? n\n\nQ3? '), why);
    assert.ok(after.shown.endsWith(cannotBringBack), `${why}: ${JSON.stringify(after.shown)}`);
    const types = after.effects.map((e) => e.type);
    assert.ok(types.includes('abandon') && types.includes('mark'), why);
    assert.strictEqual(after.machine.run.id, 2, `${why}: a new run`);
    assert.strictEqual(after.machine.run.replay, null, why);
  }
});

test('what is kept of runs that ended, of a run at its pause and of lines typed ahead', () => {
  const ended = through([...asked, { type: 'key', key: 'c', ctrlKey: true, collapsed: true }]).machine;
  const back = reloaded(ended);
  assert.strictEqual(back.machine.life, 'ended');
  assert.ok(back.shown.endsWith(runEnded));
  assert.ok(!back.effects.some((e) => e.type === 'start'), 'no run starts before Enter or New run');

  const paused = through([
    ...asked,
    ...typed('4'),
    write('\nPress Enter'),
    { type: 'pause', run: 1 },
    read(),
  ]);
  const resumed = reloaded(paused.machine, [
    ...replayed,
    write('\nPress Enter'),
    { type: 'pause', run: 1 },
    read(),
  ]);
  assert.strictEqual(resumed.machine.life, 'paused');
  assert.strictEqual(resumed.machine.run.replay, null);
  const { effects } = through([enter, { type: 'exit', run: 1 }], resumed.machine);
  assert.ok(
    effects.some((e) => e.type === 'start' && e.run === 2),
    'Enter at the pause starts the next run',
  );

  const early = through([{ type: 'script', raw: 'c\nn\n4' }]).machine;
  const { kept } = readKept(stored(early));
  assert.deepStrictEqual(kept.early, [
    { line: 'c', newline: true },
    { line: 'n', newline: true },
  ]);
  assert.strictEqual(kept.answer, '4');
});

test('runs before the one in progress come back with their marks; the first screen only as written', () => {
  const machine = through([...loaded, write('Run one\n'), read()]).machine;
  through([{ type: 'newRun' }, write('Q1? ', 2), read(2)], machine);
  const { kept } = readKept(stored(machine));
  assert.deepStrictEqual(kept.screen, ['Run one\n', { run: 2 }, 'Q1? ']);
  assert.strictEqual(kept.run.text, 'Q1? ');
  // Shown before the program wrote it, the first screen is not yet its text.
  const fresh = createMachine();
  fresh.screen.firstScreen = fresh.screen.unwritten = 'Banner\nQ1? ';
  fresh.screen.openText = 'Banner\nQ1? ';
  fresh.screen.open = true;
  assert.deepStrictEqual(keptOf(fresh).screen, []);
});

test('a run longer than the scrollback is kept as its text alone, and a new run begins below it', () => {
  const machine = through(loaded).machine;
  dispatch(machine, write('line\n'.repeat(10001)));
  frame(machine.screen);
  dispatch(machine, read());
  const kept = keptOf(machine);
  assert.strictEqual(kept.run.textOnly, true);
  const lines = [...kept.screen, kept.run.text].join('').split('\n').length - 1;
  assert.ok(lines <= 10000 + 32, `${lines} lines kept: more than the scrollback`);
  const after = reloaded(machine);
  assert.ok(after.shown.endsWith(keptAsText), after.shown.slice(-200));
  assert.ok(after.effects.some((e) => e.type === 'start' && e.run === 1));
  assert.strictEqual(after.machine.run.replay, null);
});

test('Clear forgets what is kept and starts afresh on an empty screen', () => {
  const machine = through(asked).machine;
  const { effects } = through([{ type: 'clear' }], machine);
  const types = effects.map((e) => e.type);
  for (const type of ['abandon', 'clear', 'forget', 'start', 'focus']) assert.ok(types.includes(type), type);
  assert.deepStrictEqual(keptOf(machine).screen, []);
  assert.strictEqual(machine.run.id, 2);
  assert.ok(!types.includes('mark'), 'the new run is the first on the screen');
});

test('stored state that is damaged, of another layout or inconsistent is never brought back', () => {
  const good = keptOf(through(asked).machine);
  const damaged = [
    'not json',
    '{"format":1',
    'null',
    '[]',
    JSON.stringify({ ...good, format: 2 }),
    JSON.stringify({ ...good, screen: 'text' }),
    JSON.stringify({ ...good, screen: [{ run: 1 }] }),
    JSON.stringify({ ...good, screen: [{ run: 3 }, { run: 5 }] }),
    JSON.stringify({ ...good, life: 'dreaming' }),
    JSON.stringify({ ...good, answer: 'two\nlines' }),
    JSON.stringify({ ...good, early: [['c', 'yes']] }),
    JSON.stringify({ ...good, run: 7 }),
  ];
  for (const text of damaged) assert.deepStrictEqual(readKept(text), { damaged: true }, text);
  assert.deepStrictEqual(readKept(null), { kept: null });
  // A record that does not make the kept text: the text alone comes back.
  const inconsistent = [
    { ...good.run, output: good.run.output.replace('Q2', 'Q7') },
    { ...good.run, record: good.run.record.slice(1) },
    { ...good.run, record: good.run.record.map(([l, n, r, s]) => [l, n, r + 5, s]) },
    { ...good.run, record: [...good.run.record].reverse() },
    { ...good.run, reads: 'three' },
  ];
  for (const run of inconsistent) {
    const { kept } = readKept(JSON.stringify({ ...good, run }));
    assert.deepStrictEqual(kept.run, { text: good.run.text, textOnly: true }, JSON.stringify(run));
  }
});

test('whatever the storage holds, reading it never throws and gives a state or says it is damaged', () => {
  fc.assert(
    fc.property(
      fc.oneof(
        fc.string(),
        fc.json(),
        fc.jsonValue().map((v) => JSON.stringify(v)),
      ),
      (text) => {
        const result = readKept(text);
        assert.ok(result.damaged === true || (result.kept && Array.isArray(result.kept.screen)));
      },
    ),
  );
  // Near-good states, with one value changed anywhere.
  const good = keptOf(through(asked).machine);
  fc.assert(
    fc.property(fc.jsonValue(), fc.nat(), (value, at) => {
      const copy = JSON.parse(JSON.stringify(good));
      const paths = [];
      const walk = (node, path) => {
        paths.push(path);
        if (node && typeof node === 'object')
          for (const key of Object.keys(node)) walk(node[key], [...path, key]);
      };
      walk(copy, []);
      const path = paths[at % paths.length];
      if (!path.length) return;
      let parent = copy;
      for (const key of path.slice(0, -1)) parent = parent[key];
      parent[path.at(-1)] = value;
      const { kept } = readKept(JSON.stringify(copy));
      if (kept && kept.run && !kept.run.textOnly)
        assert.strictEqual(runText(kept.run.output, kept.run.record), kept.run.text);
    }),
  );
});

test('the screen as a file: each run after the first under a line of its own, the marks as characters', () => {
  const machine = through([...loaded, write('Quillora\xaa \xa8\x07 v1\nQ? '), read()]).machine;
  through([{ type: 'newRun' }, write('Again\n', 2)], machine);
  assert.strictEqual(savedText(machine.screen), 'Quillora™ ® v1\nQ? \n--- Run 2 ---\nAgain\n');
  assert.strictEqual(savedName(new Date(2027, 0, 2, 23, 59)), 'quillora-2027-01-02.txt');
});
