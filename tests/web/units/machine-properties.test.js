// The page's console machine against the program itself, by generated cases:
// whatever a person does while the page loads (typing, Enter, Backspace, a
// paste, an input method's word, Ctrl-D, a tap), and whenever the page's
// script and the program come, the screen ends as it would had each line been
// typed after its question. The program (stepped-program.js) takes each step
// when the case says, so every order of the two is reached, and nothing is
// timed. Once the program has asked for a line and found none, it is faster
// than a person: each later action waits for it to settle, as it does in a
// browser. A case that fails is printed with its seed (fast-check);
// QUILLORA_PROPERTY_RUNS and QUILLORA_PROPERTY_SEED run others.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fc = require('fast-check');
const fs = require('fs');
const { SteppedProgram, steppedProgram } = require('./stepped-program');

// The page's modules are ES modules, imported once the test begins.
let decodeOutput,
  encode,
  createMachine,
  dispatch,
  recordOf,
  runEnded,
  frame,
  keptOf,
  readKept,
  aheadText,
  startUp;
// The program's first screen, as the page is built with it: all it writes
// before its first read.
let firstScreen = '';
async function importPage() {
  ({ decodeOutput, encode } = await import('../../../web/page/core/charset.js'));
  ({ createMachine, dispatch, recordOf, runEnded } = await import('../../../web/page/core/machine.js'));
  ({ frame } = await import('../../../web/page/core/screen.js'));
  ({ aheadText } = await import('../../../web/page/core/lines.js'));
  ({ startUp } = await import('../../../web/page/core/start-up.js'));
  ({ keptOf, readKept } = await import('../../../web/page/core/kept.js'));
  const program = new SteppedProgram();
  for (let event = await program.next(); event.type === 'write'; event = await program.next())
    firstScreen += decodeOutput(event.bytes);
  program.stop();
}

// How the screen here shows the mark where a run begins.
const mark = '\n[mark]\n';

// The page: the machine's effects applied to a screen of text (its blocks,
// as the page's elements hold them), and a program for each run the machine
// starts. The page opens with the program's first screen on it; its
// machine starts as the page's script comes (startUp).
class Page {
  constructor() {
    this.machine = createMachine();
    this.open = { text: firstScreen };
    this.blocks = [this.open];
    this.sealed = []; // the sealed blocks and marks, oldest first
    this.framed = false;
    this.early = '';
    this.answer = '';
    this.caret = 0;
    this.raw = ''; // the box as the browser edits it before the page's script
    this.scripted = false;
    this.programs = new Map();
    this.blocked = new Set(); // runs whose read waits for the machine
  }

  get screen() {
    return this.blocks.map((block) => block.text).join('') + this.early + this.answer;
  }

  // A frame comes, if one was asked for.
  frame() {
    if (!this.framed) return;
    this.framed = false;
    this.apply(frame(this.machine.screen));
  }

  send(event) {
    return this.apply(dispatch(this.machine, event));
  }

  // The page's script comes: what was kept (or null), and what was typed
  // before it ({ ahead, answer }).
  start(kept, typed) {
    this.scripted = true;
    const started = startUp({ kept, firstScreen, typed });
    this.machine = started.machine;
    this.apply(started.effects);
  }

  apply(effects) {
    let prevented = false;
    for (const effect of effects) {
      if (effect.type === 'answer') [this.answer, this.caret] = [effect.text, effect.caret];
      else if (effect.type === 'early') this.early = effect.text;
      else if (effect.type === 'frame') this.framed = true;
      else if (effect.type === 'cancelFrame') this.framed = false;
      else if (effect.type === 'clear') [this.blocks, this.open] = [[], null];
      else if (effect.type === 'open') this.blocks.push((this.open = { text: '' }));
      else if (effect.type === 'append') this.open.text += effect.text;
      else if (effect.type === 'trim') this.open.text = effect.text;
      else if (effect.type === 'seal') [this.sealed[this.sealed.length], this.open] = [this.open, null];
      else if (effect.type === 'mark') this.blocks.push((this.sealed[this.sealed.length] = { text: mark }));
      else if (effect.type === 'drop') {
        const gone = this.sealed.splice(effect.start, effect.count);
        this.blocks = this.blocks.filter((block) => !gone.includes(block));
      } else if (effect.type === 'start') this.programs.set(effect.run, new SteppedProgram());
      else if (effect.type === 'give') {
        this.blocked.delete(effect.run);
        this.programs.get(effect.run).answer(effect.bytes);
      } else if (effect.type === 'abandon') this.programs.get(effect.run)?.stop();
      else if (effect.type === 'prevent') prevented = true;
    }
    return prevented;
  }

  // The run's program takes its next step, if it has one to take now.
  async step() {
    const run = this.machine.run;
    const program = run && this.programs.get(run.id);
    if (!program || this.blocked.has(run.id)) return false;
    const event = await program.next();
    if (!event) return false;
    if (event.type === 'read') this.blocked.add(run.id);
    this.send({ ...event, run: run.id });
    return true;
  }

  async settle() {
    while (await this.step());
  }

  // The page loaded again: a new page, with what this one kept as the
  // storage holds it, brought back as the page's script does it, and its
  // program let run until it waits.
  async reloaded() {
    await this.settle();
    this.frame();
    const { kept } = readKept(JSON.stringify(keptOf(this.machine)));
    assert.ok(kept, 'nothing kept');
    this.stop();
    const page = new Page();
    page.start(kept, { ahead: aheadText(kept.early), answer: kept.answer });
    page.send({ type: 'programLoaded' });
    await page.settle();
    page.frame();
    return page;
  }

  stop() {
    for (const program of this.programs.values()) program.stop();
  }

  // What the browser does with the person's actions: before the page's
  // script it edits the box itself; after, it tells the machine.
  edit(raw, caret, inputType) {
    this.send({ type: 'beforeInput', inputType, text: null, cancelable: true, at: [this.caret, this.caret] });
    this.send({ type: 'input', raw, at: [caret, caret], inputType });
  }
  insert(text) {
    const { answer, caret } = this;
    this.edit(answer.slice(0, caret) + text + answer.slice(caret), caret + text.length, 'insertText');
  }
  key(key, ctrlKey = false) {
    return this.send({ type: 'key', key, ctrlKey, altKey: false, metaKey: false, collapsed: true });
  }

  async act(action) {
    // A person is slower than the program once it runs.
    if (!this.machine.waits || action.kind === 'ctrlC' || action.kind === 'newRun') await this.settle();
    const { kind, text } = action;
    if (kind === 'program') await this.step();
    else if (kind === 'frame') this.frame();
    else if (kind === 'script') this.start(null, { ahead: '', answer: this.raw });
    else if (kind === 'programLoaded') this.send({ type: 'programLoaded' });
    else if (!this.scripted) this.actBeforeScript(action);
    else if (kind === 'type') this.insert(text);
    else if (kind === 'enter') this.key('Enter');
    else if (kind === 'ctrlD') this.key('d', true);
    else if (kind === 'ctrlC') this.key('c', true);
    else if (kind === 'newRun') this.send({ type: 'newRun' });
    else if (kind === 'tap') this.send({ type: 'tap', collapsed: true, inAnswer: false });
    else if (kind === 'backspace') {
      if (this.caret > 0) {
        const { answer, caret } = this;
        this.edit(answer.slice(0, caret - 1) + answer.slice(caret), caret - 1, 'deleteContentBackward');
      }
    } else if (kind === 'paste' && !this.machine.waits) {
      // A paste while the program runs is echoed at once, as a terminal
      // echoes it (doc/page.md says why): not as typed after each question.
      // Here it is typed instead, a line at a time.
      const [first, ...rest] = text.split(/\r\n|\r|\n/);
      this.insert(first);
      for (const part of rest) {
        this.key('Enter');
        await this.settle();
        this.insert(part);
      }
    } else if (kind === 'paste') {
      const at = [this.caret, this.caret];
      if (!this.send({ type: 'beforeInput', inputType: 'insertFromPaste', text, cancelable: true, at }))
        this.insert(text);
    } else if (kind === 'compose') {
      const { answer, caret } = this;
      this.send({ type: 'compositionStart', at: [caret, caret] });
      const raw = answer.slice(0, caret) + text + answer.slice(caret);
      this.send({ type: 'input', raw, at: [caret + text.length], isComposing: true });
      this.send({ type: 'compositionEnd', data: text, raw, at: [caret + text.length] });
    }
  }

  // Chromium's own editing of the box: Enter a line feed, with one more at
  // the very end to hold the caret.
  actBeforeScript({ kind, text }) {
    const holder = this.raw.endsWith('\n') ? 1 : 0;
    let typed = this.raw.slice(0, this.raw.length - holder);
    if (kind === 'type' || kind === 'compose') typed += text;
    else if (kind === 'paste') typed += text.replace(/\r\n?/g, '\n');
    else if (kind === 'enter') typed += '\n';
    else if (kind === 'backspace' && typed && !typed.endsWith('\n')) typed = typed.slice(0, -1);
    this.raw = typed.endsWith('\n') ? `${typed}\n` : typed;
  }
}

// What the person typed, line by line: each line with how it was ended
// (newline: Enter; without, Ctrl-D), Ctrl-C and New run where they came, and
// what stays in the answer box.
function typedLines(actions) {
  const lines = [];
  let scripted = false;
  let box = '';
  for (const { kind, text } of actions) {
    if (kind === 'script') scripted = true;
    else if (kind === 'type' || kind === 'compose') box += text;
    else if (kind === 'backspace') box = box.slice(0, -1);
    else if (kind === 'enter') [lines[lines.length], box] = [{ line: box, newline: true }, ''];
    else if (kind === 'paste') {
      const [first, ...rest] = text.split(/\r\n|\r|\n/);
      box += first;
      for (const part of rest) [lines[lines.length], box] = [{ line: box, newline: true }, part];
    } else if (!scripted)
      continue; // the browser's own keys before the page's script
    else if (kind === 'ctrlD') [lines[lines.length], box] = [{ line: box, newline: false }, ''];
    else if (kind === 'ctrlC') [lines[lines.length], box] = [{ interrupt: box }, ''];
    else if (kind === 'newRun') [lines[lines.length], box] = [{ newRun: true }, ''];
  }
  return { lines, box };
}

// The screen when each line is typed after its question: the program run
// again, each read given the next line once the program asks for it, each
// line echoed then, as at a terminal.
async function typedAfterEachQuestion(lines) {
  let screen = '';
  let next = 0;
  for (;;) {
    const program = new SteppedProgram();
    let paused = false;
    let answered = false;
    let ended = false;
    try {
      for (let event = await program.next(); event && !ended; event = await program.next()) {
        if (event.type === 'write') screen += decodeOutput(event.bytes);
        else if (event.type === 'pause') paused = true;
        else if (event.type === 'exit') ended = true;
        else if (next === lines.length) return { screen, ended: false };
        else {
          const line = lines[next++];
          if (line.newRun) break;
          if (line.interrupt !== undefined) {
            screen += `${line.interrupt}^C\n`;
            answered = false;
            ended = true;
            break;
          }
          screen += line.newline ? `${line.line}\n` : line.line;
          const bytes = [...encode(line.line), ...(line.newline ? [0x0a] : [])];
          if (bytes.length > event.size) throw new Error('a line longer than a read: not generated');
          answered ||= paused && bytes.length > 0;
          program.answer(bytes);
        }
      }
    } finally {
      program.stop();
    }
    // A run that ended otherwise than at its pause waits for Enter or New
    // run; Ctrl-C and Ctrl-D do nothing then.
    if (ended && !answered) {
      screen += runEnded;
      while (next < lines.length && !lines[next].newRun && !lines[next].newline) next++;
      if (next === lines.length) return { screen, ended: true };
      next++;
    }
    screen += mark;
  }
}

const letters = fc.constantFrom('c', 'x', 'y', 'n', 'C', 'N', 'q', '4', '0', '1', ' ', '.', '-', 'é');
const word = fc.string({ unit: letters, minLength: 1, maxLength: 4 });
const lineBreak = fc.constantFrom('\n', '\r\n', '\r');
const typing = [
  { weight: 5, arbitrary: word.map((text) => ({ kind: 'type', text })) },
  { weight: 5, arbitrary: fc.constant({ kind: 'enter' }) },
  { weight: 1, arbitrary: fc.constant({ kind: 'backspace' }) },
  { weight: 1, arbitrary: fc.constant({ kind: 'ctrlD' }) },
  { weight: 1, arbitrary: fc.constant({ kind: 'tap' }) },
  { weight: 1, arbitrary: word.map((text) => ({ kind: 'compose', text })) },
  {
    weight: 1,
    arbitrary: fc
      .tuple(fc.array(fc.oneof(word, fc.constant('')), { minLength: 2, maxLength: 4 }), lineBreak)
      .map(([parts, separator]) => ({ kind: 'paste', text: parts.join(separator) })),
  },
  { weight: 6, arbitrary: fc.constant({ kind: 'program' }) },
  { weight: 2, arbitrary: fc.constant({ kind: 'frame' }) },
];
const whileLoading = fc.array(fc.oneof(...typing), { maxLength: 24 });
const afterwards = fc.array(
  fc.oneof(
    ...typing,
    { weight: 1, arbitrary: fc.constant({ kind: 'ctrlC' }) },
    { weight: 1, arbitrary: fc.constant({ kind: 'newRun' }) },
  ),
  { maxLength: 24 },
);
// The page's script and then the program come at any point of what the
// person does while the page loads.
const cases = fc
  .tuple(whileLoading, fc.nat(), fc.nat(), afterwards)
  .map(([loading, scriptAt, loadedAt, later]) => {
    const actions = [...loading];
    const script = scriptAt % (actions.length + 1);
    actions.splice(script, 0, { kind: 'script' });
    actions.splice(script + 1 + (loadedAt % (actions.length - script)), 0, { kind: 'programLoaded' });
    return [...actions, ...later];
  });

// reloadAt: where the page is loaded again, if it is; it must then show
// what it showed, and go on as if it had not been.
async function check(actions, reloadAt = -1) {
  let page = new Page();
  try {
    for (const [i, action] of actions.entries()) {
      await page.act(action);
      if (i !== reloadAt) continue;
      const shown = (await page.settle(), page.frame(), page.screen);
      page = await page.reloaded();
      assert.strictEqual(page.screen, shown, 'the page loaded again shows otherwise');
    }
    await page.settle();
    page.frame();
    const { lines, box } = typedLines(actions);
    // (While a run has ended, nothing typed stays in the box: no run takes it.)
    const { screen, ended } = await typedAfterEachQuestion(lines);
    const expected = screen + (ended ? '' : box);
    assert.strictEqual(
      page.screen,
      expected,
      `the screen reads otherwise than typed after each question:\n${JSON.stringify(page.screen)}\n` +
        `typed after each question:\n${JSON.stringify(expected)}`,
    );
    // The record of the run in progress: each line handed over once, in
    // order, with the read that took it, and none of them still waiting.
    const reads = recordOf(page.machine).map((entry) => entry.read);
    assert.ok(
      reads.every((read, i) => read !== null && (i === 0 || read >= reads[i - 1])),
      `reads ${reads}`,
    );
  } finally {
    page.stop();
  }
}

// A case and a point after the page and the program have come, where it is
// loaded again.
const reloadedCases = cases.chain((actions) => {
  const loaded = actions.findIndex((action) => action.kind === 'programLoaded');
  const scripted = actions.findIndex((action) => action.kind === 'script');
  const first = Math.max(loaded, scripted);
  return fc.tuple(fc.constant(actions), fc.integer({ min: first, max: actions.length - 1 }));
});

// Cases once found by the generated ones, kept: what was typed while the
// program ran to the end of its input stayed in the box after the run ended
// (typed, or composed), where no run takes it.
const regressions = [
  [{ kind: 'script' }, { kind: 'programLoaded' }, { kind: 'ctrlD' }, { kind: 'type', text: 'c' }],
  [{ kind: 'script' }, { kind: 'programLoaded' }, { kind: 'ctrlC' }, { kind: 'compose', text: 'c' }],
];

test(
  'the screen reads as typed after each question, whenever the page and the program come',
  {
    skip:
      !(steppedProgram && fs.existsSync(steppedProgram)) &&
      `QUILLORA_STEPPED names no stepped program (${steppedProgram}): the native build makes one, stepped_quillora`,
  },
  async () => {
    await importPage();
    // QUILLORA_PROPERTY_CASE: one case, as a failure prints it (JSON).
    if (process.env.QUILLORA_PROPERTY_CASE) return check(JSON.parse(process.env.QUILLORA_PROPERTY_CASE)[0]);
    for (const actions of regressions) await check(actions);
    await fc.assert(fc.asyncProperty(cases, check), {
      numRuns: Number(process.env.QUILLORA_PROPERTY_RUNS || 150),
      seed: process.env.QUILLORA_PROPERTY_SEED ? Number(process.env.QUILLORA_PROPERTY_SEED) : undefined,
    });
  },
);

test(
  'loaded again at any point after it has started, the page shows what it showed and goes on as before',
  {
    skip:
      !(steppedProgram && fs.existsSync(steppedProgram)) &&
      `QUILLORA_STEPPED names no stepped program (${steppedProgram}): the native build makes one, stepped_quillora`,
  },
  async () => {
    if (!createMachine) await importPage();
    await fc.assert(
      fc.asyncProperty(reloadedCases, ([actions, at]) => check(actions, at)),
      {
        numRuns: Number(process.env.QUILLORA_PROPERTY_RUNS || 150),
        seed: process.env.QUILLORA_PROPERTY_SEED ? Number(process.env.QUILLORA_PROPERTY_SEED) : undefined,
      },
    );
  },
);
