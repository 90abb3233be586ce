// The program's runs: compiling the module once, and instantiating it for
// each run the machine starts, with a console of its own, so that nothing
// typed for one run reaches the next. What the program does goes up as the
// machine's events, through the send function the page's entry gives.
import { answer, newRunButton, screen } from './elements.js';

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

let send = () => {};
// The module is compiled once; each run instantiates it afresh. Once it is
// compiled, the machine hears of it (and starts the first run).
let compiled = null;
export function compileModule(sendEvent) {
  send = sendEvent;
  // Without WebAssembly at all, compiling throws, and the page says why.
  try {
    compiled = WebAssembly.compile(moduleBytes(document.getElementById('module').textContent.trim()));
  } catch (error) {
    compiled = Promise.reject(error);
  }
  compiled.then(() => send({ type: 'compiled' }), reportCannotStart);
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
  send({ type: 'failed' });
}

// The read each run's program waits on, by run: resolved by give().
const waiting = new Map();

// The module's side of the console: the object src/console_web.cc calls as
// Module.quillora (node-console.js is node's).
// - read(fd, size): resolves to up to size bytes (a Uint8Array) once the
//   machine gives them; to no bytes at the end of input. The module is
//   suspended (Asyncify) until it resolves.
// - write(fd, bytes): shows the bytes (a view into the module's memory,
//   used before returning) and returns how many it took: all.
// - isConsole(): true. The program then pauses at the end of a run.
// - discardTypeAhead(): the pause begins.
// - endRun(status): main has returned.
// - lastError: never set; the page's reads and writes do not fail.
function consoleFor(run) {
  return {
    read: (fd, size) =>
      new Promise((resolve) => {
        waiting.set(run, resolve);
        send({ type: 'read', run, size });
      }),
    write: (fd, bytes) => {
      send({ type: 'write', run, bytes });
      return bytes.length;
    },
    isConsole: () => true,
    discardTypeAhead: () => send({ type: 'pause', run }),
    endRun: () => send({ type: 'exit', run }),
  };
}

// The module's instance for a run, made from the one compiled module.
function instantiate(imports, receive) {
  compiled
    .then((module) => WebAssembly.instantiate(module, imports))
    .then((instance) => receive(instance))
    .catch(reportCannotStart);
  return {};
}

export function startRun(run) {
  if (failed) return;
  createQuillora({
    quillora: consoleFor(run),
    instantiateWasm: instantiate,
    print: () => {},
    printErr: (text) => console.error(text),
  });
}

export function give(run, bytes) {
  const resolve = waiting.get(run);
  waiting.delete(run);
  if (resolve) resolve(bytes);
}

// An abandoned run's read is never answered: its program waits for ever,
// and is collected with its instance.
export function abandonRun(run) {
  waiting.delete(run);
}
