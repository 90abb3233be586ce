// The page's console as one state machine: what the answer box holds, what is
// typed ahead for the program and what each of its reads takes, and the life
// of its runs. It knows no DOM and no program. Events go in through
// dispatch(): what the person did (as the page's DOM layer reads it from the
// browser), what the program did (a read, a write, the pause, its end) and
// how far the page has loaded. What to do comes out as a list of effects,
// which the DOM layer applies and which the page's runs answer.
//
// Lines typed before a run's program first waits for one (the page shows the
// first question before the program has even loaded) wait in a list of their
// own, shown between the output and the answer box. Each read the program
// makes then takes the next of them, echoed at that moment, so that the
// screen reads as it would had each answer been typed after its question.
// Once a read finds none waiting, lines are handed over as a terminal hands
// them over: echoed at Enter, and read when the program asks.
import { decodeOutput, fitToProgram } from './charset.js';
import { lineCount, scrollbackLines } from './blocks.js';
import { beginRun, createScreen, followAgain, showPieces, write } from './screen.js';
import { answerKey, typesIntoAnswer } from './keys.js';
import { endOfLine, enterLine, pause, read, typeAhead } from './type-ahead.js';
import { aheadText, hasLineBreak, linesOf } from './lines.js';
import { browsersEdit, editedText, typedInto, withoutCaretHolder } from './typing.js';

// What the page writes when a run ends otherwise than at its pause.
export const runEnded = '\n\n[Run ended: press Enter or New run for a new run]\n';

// What the page writes when a run it kept could not be brought back: the
// text stays, and a new run begins below it.
export const cannotBringBack = '\n[This run could not be brought back: a new run begins below]\n';
export const keptAsText =
  '\n[This run was longer than the screen keeps, so only its text came back: a new run begins below]\n';

export const cannotStartMessage = (error) =>
  'Quillora cannot start in this browser: it needs WebAssembly, which this browser ' +
  `does not run here (${error && error.message ? error.message : error}). ` +
  'A current Chrome, Edge, Firefox or Safari runs it.';

// The machine's state, a plain object:
// - life: 'loading' (no program yet), 'running', 'paused' (at the end-of-run
//   pause), 'ended' (the run ended otherwise: Enter or New run starts one),
//   'failed' (the program cannot start here);
// - programLoaded: whether the program is there to start a run with;
// - answer: the answer box's text, one line: what is not yet answered;
// - early: lines waiting for the run's reads ({ line, newline }), and waits:
//   whether lines still wait for reads rather than go to the program at once;
// - run: the run in progress (see newRunState), runs: how many were begun;
// - replay: a kept run to bring back (kept.js), until a run starts with it;
// - composing, uncancelled: an input method's composition, and an insertion
//   that could not be stopped, until the browser's event that ends them;
// - screen: the screen's text and whether it follows (screen.js), whose ops
//   are among the machine's effects.
export function createMachine() {
  return {
    life: 'loading',
    programLoaded: false,
    answer: '',
    early: [],
    waits: true,
    run: null,
    runs: 0,
    replay: null,
    composing: null,
    uncancelled: null,
    screen: createScreen(),
  };
}

// A run: its id (the effects and the program's events name it), what is
// handed to its program (type-ahead.js), the size of the read that waits (or
// null), how many reads it made, and the record of what it was given: each
// line, with the number of the read that took its first byte. What it
// showed is kept too, for the run to be brought back (kept.js): its output,
// and how long its text is (output and echoes), until it grows longer than
// the scrollback (textOnly). While replay is set, the run is being brought
// back: its program is handed the kept record, and what it writes is checked
// against the kept output instead of shown.
function newRunState(id) {
  return {
    id,
    ahead: typeAhead(),
    reading: null,
    reads: 0,
    record: [],
    handed: 0,
    given: 0,
    output: '',
    shown: 0,
    lines: 0,
    textOnly: false,
    replay: null,
  };
}

// The record of the run in progress: [{ line, newline, read }], read being
// null while the program has not yet taken the line.
export const recordOf = (machine) => (machine.run ? machine.run.record : []);

// The text shown for the lines waiting for the program.
export const earlyText = (machine) => aheadText(machine.early);

const handlers = {
  // The page's script has taken over the answer box: what the browser itself
  // put in before then is taken as typed, line by line.
  script(machine, { raw }, effects) {
    const lines = linesOf(withoutCaretHolder(raw)).map(fitToProgram);
    const rest = lines.pop();
    for (const line of lines) enter(machine, line, true, effects);
    setAnswer(machine, rest, rest.length, effects);
  },
  // What the page kept before (kept.js: its screen, its run in progress, its
  // life and the lines typed ahead), shown again before any run has begun; a
  // run in progress is brought back when its program starts. (The answer
  // that was kept comes back as typed: start-up.js.)
  restore(machine, { kept }, effects) {
    if (machine.life !== 'loading' || machine.runs) return;
    effects.push(...showPieces(machine.screen, kept.screen));
    machine.early = kept.early;
    showEarly(machine, effects);
    if (kept.life === 'ended') machine.life = 'ended';
    else if (kept.run && kept.run.textOnly)
      effects.push(...write(machine.screen, keptAsText), ...beginRun(machine.screen));
    else if (kept.run) machine.replay = kept.run;
    if (machine.life === 'loading' && machine.programLoaded) start(machine, effects);
  },
  // Everything kept is forgotten, and a run starts afresh on an empty screen.
  clear(machine, event, effects) {
    if (machine.life === 'failed') return;
    if (machine.run) effects.push({ type: 'abandon', run: machine.run.id });
    Object.assign(machine, { run: null, replay: null, early: [], waits: true });
    effects.push(...showPieces(machine.screen, []), { type: 'forget' });
    showEarly(machine, effects);
    setAnswer(machine, '', 0, effects);
    if (machine.programLoaded) start(machine, effects);
    else machine.life = 'loading';
    effects.push({ type: 'focus' });
  },
  // The program's module is there: runs can start (each waits for it to
  // compile).
  programLoaded(machine, event, effects) {
    machine.programLoaded = true;
    if (machine.life === 'loading') start(machine, effects);
  },
  // Compiling or instantiating the program failed: said once, and no run
  // begins after that.
  failed(machine, { error }, effects) {
    if (machine.life === 'failed') return;
    machine.life = 'failed';
    machine.run = null;
    machine.early = [];
    showEarly(machine, effects);
    effects.push({ type: 'cannotStart', message: cannotStartMessage(error) });
  },

  // The program's side.
  read(machine, { run, size }, effects) {
    const current = machine.run;
    if (!current || current.id !== run) return; // an abandoned run's read is never answered
    current.reading = size;
    current.reads += 1;
    if (current.replay) replayRead(machine, effects);
    serve(machine, effects);
  },
  write: written,
  pause(machine, { run }, effects) {
    if (!machine.run || machine.run.id !== run) return;
    machine.life = 'paused';
    pause(machine.run.ahead);
    // What was typed ahead is dropped, as at a console; but lines typed
    // before the program asked, and what follows them, are answers to come.
    if (!machine.waits) setAnswer(machine, '', 0, effects);
  },
  // main has returned. The Enter that answered the pause starts the next run
  // at once, as a page has no window to close; a run that ended otherwise
  // offers another.
  exit(machine, { run }, effects) {
    if (!machine.run || machine.run.id !== run) return;
    if (machine.run.replay) replayFailed(machine, effects);
    else afterRun(machine, effects);
  },

  // The person's side. `at` is where the caret stands in the answer box
  // ([start, end] offsets), as the browser has it when the event comes.
  key(machine, event, effects) {
    const action = answerKey(event, event.collapsed);
    if (!action) return;
    effects.push({ type: 'prevent' });
    const end = machine.answer.length;
    if (action === 'enter') typed(machine, '\n', [end, end], effects);
    else if (action === 'end-of-line') endLine(machine, effects);
    else interrupt(machine, effects);
  },
  // A key typed while nothing that takes keys has the keyboard.
  strayKey(machine, event, effects) {
    if (typesIntoAnswer(event)) giveKeyboard(effects);
  },
  // A tap or click on the screen (or, before the page's script has taken
  // over, anywhere on the page), unless it is selecting text to copy.
  tap(machine, { collapsed, inAnswer }, effects) {
    if (collapsed && !inAnswer) giveKeyboard(effects);
  },
  newRun(machine, event, effects) {
    if (machine.life === 'failed') return;
    newRun(machine, effects);
    effects.push({ type: 'focus' });
  },
  // Line breaks that arrive as text (an input method or a phone keyboard
  // committing a word, a paste) are taken before the browser puts them in.
  beforeInput(machine, { inputType, text, cancelable, at }, effects) {
    if (machine.composing) return;
    if (inputType === 'insertParagraph' || inputType === 'insertLineBreak') {
      effects.push({ type: 'prevent' });
      typed(machine, '\n', at, effects);
      return;
    }
    if (!text || !hasLineBreak(text)) return;
    if (cancelable) {
      effects.push({ type: 'prevent' });
      typed(machine, text, at, effects);
    } else {
      rememberUncancelled(machine, text, at, effects);
    }
  },
  endOfTask(machine) {
    machine.uncancelled = null;
  },
  input(machine, event, effects) {
    if (!event.isComposing && !machine.composing) fitAnswer(machine, event, effects);
  },
  // An input method composes in the answer, as the browser shows it, and
  // what it commits is taken once, into the answer as it stood when the
  // composition began.
  compositionStart(machine, { at }, effects) {
    machine.composing = { before: machine.answer, at };
  },
  compositionEnd: takeComposed,
};

// What the program wrote, shown; an abandoned run's output is dropped.
function written(machine, { run, bytes }, effects) {
  const current = machine.run;
  if (!current || current.id !== run) return;
  if (current.replay) {
    replayWritten(machine, decodeOutput(bytes), effects);
    return;
  }
  const text = decodeOutput(bytes, () => effects.push({ type: 'bell' }));
  if (!text) return;
  shown(current, text, true);
  effects.push(...write(machine.screen, text));
}

// What a run showed, kept for it to be brought back, while it fits the
// scrollback.
function shown(run, text, isOutput) {
  run.shown += text.length;
  run.lines += lineCount(text);
  if (run.textOnly) return;
  if (isOutput) run.output += text;
  if (run.lines >= scrollbackLines) Object.assign(run, { textOnly: true, output: '' });
}

// Bringing a kept run back (kept.js gives { text, output, record, reads }):
// each read is handed the lines the kept run's same read took, and what the
// program writes must be the kept output, in order. Once every line is
// handed and all of the output written, the run is where the kept one was,
// its text already on the screen, and goes on as usual. Anything else (the
// program writes otherwise, waits for a line the record lacks, or ends)
// leaves the text as it is, and a new run begins below it.
function replayRead(machine, effects) {
  const run = machine.run;
  const replay = run.replay;
  // Lines no read took were dropped at the pause: their echo is all that
  // is left of them.
  for (let entry = replay.record[replay.next]; entry; entry = replay.record[replay.next]) {
    if (entry.read !== null && entry.read !== run.reads) break;
    replay.next += 1;
    if (entry.read === null) continue;
    run.shown = entry.shown;
    hand(machine, entry.line, entry.newline, effects, false);
  }
  if (replay.next === replay.record.length && replay.at === replay.output.length) {
    Object.assign(run, { replay: null, shown: replay.text.length, lines: lineCount(replay.text) });
  }
}

function replayWritten(machine, text, effects) {
  const { replay } = machine.run;
  if (replay.output.startsWith(text, replay.at) && replay.at + text.length <= replay.output.length) {
    replay.at += text.length;
    machine.run.output += text;
  } else {
    replayFailed(machine, effects);
  }
}

function replayFailed(machine, effects) {
  machine.run.replay = null;
  effects.push(...write(machine.screen, cannotBringBack));
  newRun(machine, effects);
}

// The Enter that answered the pause starts the next run at once, as a page
// has no window to close; a run that ended otherwise offers another.
function afterRun(machine, effects) {
  if (machine.run.ahead.answered) newRun(machine, effects, true);
  else endRun(machine, effects, true);
}

// An input method's commit cannot be stopped, and what the browser makes of
// a line break in it is no answer: the text is taken as it was inserted when
// its input event comes, in this same task if the browser puts it in at all.
function rememberUncancelled(machine, text, at, effects) {
  machine.uncancelled = { text, before: machine.answer, at };
  effects.push({ type: 'endOfTask' });
}

function takeComposed(machine, event, effects) {
  if (!machine.composing) {
    fitAnswer(machine, event, effects);
    return;
  }
  const { before, at } = machine.composing;
  machine.composing = null;
  machine.uncancelled = null;
  machine.answer = before;
  typed(machine, event.data || '', at, effects);
  follow(machine, effects);
}

// Takes one event; returns the effects, in the order they are to be applied.
// An event the machine does not know, or one that does not fit its state (a
// read of a run that has gone, output after the end), changes nothing.
export function dispatch(machine, event) {
  const effects = [];
  const handler = Object.hasOwn(handlers, event.type) ? handlers[event.type] : null;
  if (handler) handler(machine, event, effects);
  return effects;
}

// Whether what is typed is kept for a run: one in progress, or one to come.
const takesAnswers = (machine) => machine.life !== 'ended' && machine.life !== 'failed';

function setAnswer(machine, text, caret, effects) {
  machine.answer = text;
  effects.push({ type: 'answer', text, caret });
}

function giveKeyboard(effects) {
  effects.push({ type: 'focus' });
}

function showEarly(machine, effects) {
  effects.push({ type: 'early', text: earlyText(machine) });
}

function start(machine, effects) {
  machine.runs += 1;
  machine.run = newRunState(machine.runs);
  machine.life = 'running';
  if (machine.replay) {
    machine.run.replay = { ...machine.replay, at: 0, next: 0 };
    machine.replay = null;
  }
  effects.push({ type: 'start', run: machine.run.id });
}

// A new run begins below what the earlier runs wrote. Started by the person
// (New run, Enter after a run ended), what was typed for the old run does not
// reach it. Started by the old run's own end (kept), the lines still waiting
// and the answer being typed are for the new one, as if typed after its
// questions.
function newRun(machine, effects, kept = false) {
  if (machine.run) effects.push({ type: 'abandon', run: machine.run.id });
  machine.run = null;
  machine.replay = null;
  machine.waits = true;
  if (!kept) {
    machine.early = [];
    showEarly(machine, effects);
  }
  effects.push(...beginRun(machine.screen));
  if (!kept) setAnswer(machine, '', 0, effects);
  if (machine.programLoaded) start(machine, effects);
  else machine.life = 'loading';
}

// A run that ended otherwise than at its pause offers another. Ended by the
// program (kept), the next line still waiting starts it, as Enter would.
function endRun(machine, effects, kept = false) {
  effects.push({ type: 'abandon', run: machine.run.id });
  machine.run = null;
  machine.life = 'ended';
  effects.push(...write(machine.screen, runEnded));
  if (kept) startFromWaiting(machine, effects);
  else machine.early = [];
  showEarly(machine, effects);
  // No run takes what is typed now.
  if (machine.life === 'ended' && machine.answer) setAnswer(machine, '', 0, effects);
}

// After a run's end, the lines still waiting are typed as after it: the
// first ended with Enter starts the next run (lines ended with Ctrl-D, before
// it, end nothing).
function startFromWaiting(machine, effects) {
  while (machine.life === 'ended' && machine.early.length) {
    if (machine.early.shift().newline) newRun(machine, effects, true);
  }
}

// A line the person ended (newline: with Enter; without, with Ctrl-D).
function enter(machine, line, newline, effects) {
  if (machine.life === 'failed') return;
  if (machine.life === 'ended') {
    if (newline) newRun(machine, effects); // the line itself is no answer of a run
    return;
  }
  if (machine.waits) {
    machine.early.push({ line, newline });
    showEarly(machine, effects);
    return;
  }
  hand(machine, line, newline, effects);
}

// What the person typed, shown as a terminal echoes it and not said: the
// screen reader said each key as it was typed.
function echo(machine, text, effects) {
  shown(machine.run, text, false);
  effects.push(...write(machine.screen, text, false));
}

// The person typed, or handed a line over: the screen follows again, and
// goes to its end.
function follow(machine, effects) {
  followAgain(machine.screen);
  effects.push({ type: 'toEnd', all: true });
}

// A line to the program, echoed as a terminal echoes it (unless it is being
// brought back, and its echo is on the screen already).
function hand(machine, line, newline, effects, echoed = true) {
  const run = machine.run;
  run.record.push({ line, newline, read: null, at: run.handed, shown: run.shown });
  const text = newline ? `${line}\n` : line;
  if (echoed) echo(machine, text, effects);
  else shown(run, text, false);
  const before = run.ahead.ready.length;
  if (newline) enterLine(run.ahead, line);
  else endOfLine(run.ahead, line);
  run.handed += run.ahead.ready.length - before;
}

// Answers the read that waits, if it can be answered: from what was handed,
// or else from the next line that waits for a read, if any; once a read finds
// none, lines go to the program as they are typed.
function serve(machine, effects) {
  const run = machine.run;
  if (!run || run.reading === null) return;
  for (;;) {
    const bytes = read(run.ahead, run.reading);
    if (bytes !== null) {
      run.reading = null;
      taken(run, bytes.length);
      effects.push({ type: 'give', run: run.id, bytes });
      return;
    }
    // A kept run's program waits for what its record never gave it.
    if (run.replay) {
      replayFailed(machine, effects);
      return;
    }
    if (!takeEarly(machine, effects)) return;
  }
}

// The next line waiting for a read, handed over; once a read finds none,
// none wait any more.
function takeEarly(machine, effects) {
  if (!machine.waits || !machine.early.length) {
    machine.waits = false;
    return false;
  }
  const { line, newline } = machine.early.shift();
  showEarly(machine, effects);
  hand(machine, line, newline, effects);
  return true;
}

// The record's lines whose first byte the read now answered has taken.
function taken(run, count) {
  const end = run.given + count;
  for (const entry of run.record) {
    if (entry.read === null && entry.at < Math.max(end, run.given + 1)) entry.read = run.reads;
  }
  run.given = end;
}

// Typed or pasted text, between offsets start and end of the answer: the
// lines it completes are each Enter, the rest stays in the answer.
function typed(machine, text, [start, end], effects) {
  follow(machine, effects);
  const { lines, rest, caret } = typedInto(machine.answer, text, start, end);
  // The answer is emptied once, not once a line: each emptying moves the
  // caret, which can cost the browser a layout.
  if (lines.length) setAnswer(machine, '', 0, effects);
  for (const line of lines) enter(machine, line, true, effects);
  // The read that waits takes all the lines at once, as the program asks
  // for all it can hold.
  serve(machine, effects);
  if (takesAnswers(machine)) setAnswer(machine, rest, caret, effects);
  else setAnswer(machine, '', 0, effects); // no run takes it
  // Emptying a long answer shortens the screen, and the browser scrolls it
  // back to what it now holds: taken to the end again, so that it is never
  // judged as the reader's.
  if (lines.length) follow(machine, effects);
}

// Whatever the browser did put into the answer, fitted to what the program
// can be given.
function fitAnswer(machine, { raw, at, inputType }, effects) {
  if (machine.uncancelled) {
    const { text, before, at: where } = machine.uncancelled;
    machine.uncancelled = null;
    machine.answer = before;
    typed(machine, text, where, effects);
  } else {
    fitBrowsersEdit(machine, editedText(raw, inputType), at[0], effects);
  }
  follow(machine, effects);
}

function fitBrowsersEdit(machine, raw, at, effects) {
  const edit = browsersEdit(raw, at, machine.answer, takesAnswers(machine));
  if (edit.clear) {
    setAnswer(machine, '', 0, effects);
  } else if (edit.typed !== undefined) {
    machine.answer = edit.kept;
    typed(machine, edit.typed, [0, 0], effects);
  } else if (edit.answer !== undefined) {
    setAnswer(machine, edit.answer, edit.caret, effects);
  }
}

// Ctrl-D: the line so far to the program, with no line break; on an empty
// line, the end of input.
function endLine(machine, effects) {
  if (machine.life === 'ended' || machine.life === 'failed') return;
  follow(machine, effects);
  const line = fitToProgram(machine.answer);
  setAnswer(machine, '', 0, effects);
  enter(machine, line, false, effects);
  serve(machine, effects);
}

// Ctrl-C: the run ends, its answer echoed as a terminal echoes it. Before
// the program has come there is no run to end.
function interrupt(machine, effects) {
  if (machine.life !== 'running' && machine.life !== 'paused') return;
  follow(machine, effects);
  echo(machine, `${fitToProgram(machine.answer)}^C\n`, effects);
  setAnswer(machine, '', 0, effects);
  endRun(machine, effects);
}
