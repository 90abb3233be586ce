// The program's runs: compiling the module, and each run with a console of
// its own, so that nothing typed for one run reaches the next.
import { setAnswer } from './answer-box.js';
import { decodeOutput } from './charset.js';
import { answer, newRunButton, screen } from './elements.js';
import { beginRun, ringBell, show } from './transcript.js';
import { endOfLine, enterLine, pause, read, typeAhead } from './type-ahead.js';

function reportTrouble(message) {
  const paragraph = document.createElement('p');
  paragraph.className = 'trouble';
  paragraph.setAttribute('role', 'alert');
  paragraph.textContent = message;
  screen.after(paragraph);
}

// The module's bytes, inline in the page as base64.
function moduleBytes(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The module is compiled once; each run instantiates it afresh.
let compiled = null;
export function compileModule() {
  try {
    compiled = WebAssembly.compile(moduleBytes(document.getElementById('module').textContent.trim()));
  } catch (error) {
    compiled = Promise.reject(error);
  }
  compiled.catch(reportCannotStart);
}

// Compiling and instantiating can each fail; the page says so once, and
// begins no run after that.
let failed = false;
function reportCannotStart(error) {
  if (failed) return;
  failed = true;
  reportTrouble(
    'Quillora cannot start in this browser: it needs WebAssembly, which this browser ' +
      `does not run here (${error && error.message ? error.message : error}). ` +
      'A current Chrome, Edge, Firefox or Safari runs it.',
  );
  answer.contentEditable = 'false';
  newRunButton.disabled = true;
}

// What a run's module writes is shown, unless the run was abandoned (by
// Ctrl-C or a new run): then it is dropped. All of it is taken.
function written(run, bytes) {
  if (!run.abandoned) show(decodeOutput(bytes, ringBell));
  return bytes.length;
}

// What the user typed, shown as a terminal echoes it and not said: the screen
// reader said each key as it was typed.
function echo(text) {
  show(text, false);
}

// Lines typed before the program first asked (editing.js keeps them): a
// read that finds nothing handed takes the next, if there is one. Only the
// page's first run has them: a new run ends them.
let early = { next: () => null, end: () => {} };
export function takeEarlyLinesFrom(source) {
  early = source;
}

// One run of the program, with a console of its own.
class Run {
  constructor() {
    this.ahead = typeAhead(); // what is handed to the program (type-ahead.js)
    this.wake = null; // resolves the read that is waiting, if one is
    this.abandoned = false;
    // The module's side of the console: the object src/console_web.cc
    // calls as Module.quillora (node-console.js is node's).
    // - read(fd, size): resolves to up to size bytes (a Uint8Array) once
    //   a line, or what Ctrl-D handed over, is there; to no bytes at the
    //   end of input (Ctrl-D on an empty line), after which reads wait
    //   again. The module is suspended (Asyncify) until it resolves.
    // - write(fd, bytes): shows the bytes (a view into the module's
    //   memory, used before returning) and returns how many it took: all.
    // - isConsole(): true. The program then pauses at the end of a run.
    // - discardTypeAhead(): the pause begins. What was typed ahead is
    //   dropped, and the next line read answers the pause.
    // - endRun(status): main has returned. A run whose pause was answered
    //   starts the next at once; any other ends with the page's own line.
    // - lastError: never set; the page's reads and writes do not fail.
    this.console = {
      read: async (fd, size) => {
        let bytes;
        while ((bytes = read(this.ahead, size)) === null) {
          const line = early.next();
          if (line !== null) {
            this.enter(line);
            continue;
          }
          await new Promise((resolve) => {
            this.wake = resolve;
          });
          this.wake = null;
        }
        return bytes;
      },
      write: (fd, bytes) => written(this, bytes),
      isConsole: () => true,
      endRun: () => {
        if (run === this) afterRun(this);
      },
      discardTypeAhead: () => {
        pause(this.ahead);
        setAnswer('');
      },
    };
  }

  enter(line) {
    echo(`${line}\n`);
    enterLine(this.ahead, line);
    if (this.wake) this.wake();
  }

  // Ctrl-D: as a terminal does, the line so far, with no line break.
  endOfLine(line) {
    echo(line);
    endOfLine(this.ahead, line);
    if (this.wake) this.wake();
  }

  abandon() {
    this.abandoned = true;
    if (run === this) run = null;
  }
}

export let run = null; // the run in progress

// The module's instance for a run, made from the one compiled module.
function instantiate(imports, receive) {
  compiled
    .then((module) => WebAssembly.instantiate(module, imports))
    .then((instance) => receive(instance))
    .catch(reportCannotStart);
  return {};
}

export function startRun() {
  // Without WebAssembly at all the module's script cannot even be called;
  // the failed compile says why. Before the module is there to compile (it
  // stands after the page's own script), there is nothing to start yet: the
  // page starts a run once it is.
  if (failed || !compiled || typeof WebAssembly !== 'object') return;
  run = new Run();
  createQuillora({
    quillora: run.console,
    instantiateWasm: instantiate,
    print: () => {},
    printErr: (text) => console.error(text),
  });
}

// A page has no window to close: the Enter that ends the pause starts the
// next run at once. A run that ended otherwise offers another.
function afterRun(ended) {
  if (ended.ahead.answered) newRun();
  else offerNewRun();
}

// After a run that did not end at the pause, the page offers another.
export function offerNewRun() {
  run = null;
  show('\n\n[Run ended: press Enter or New run for a new run]\n');
}

export function newRun() {
  early.end();
  if (run) run.abandon();
  beginRun();
  setAnswer('');
  startRun();
}
