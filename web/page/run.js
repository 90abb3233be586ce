// The program's runs: compiling the module once, and instantiating it for
// each run the machine starts, with a console of its own, so that nothing
// typed for one run reaches the next. What the program does goes up as the
// machine's events, through the send function the page's entry gives.
import { programConsoles } from './core/program-console.js';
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
let consoles = null; // the runs' consoles, once the module is compiled
// The module is compiled once; each run instantiates it afresh, once it is
// compiled. The machine hears at once that the module is there, so that the
// first run starts now and waits for it.
let compiled = null;
export function compileModule(sendEvent) {
  send = sendEvent;
  consoles = programConsoles(send);
  // Without WebAssembly at all, compiling throws, and the page says why.
  try {
    compiled = WebAssembly.compile(moduleBytes(document.getElementById('module').textContent.trim()));
  } catch (error) {
    reportCannotStart(error);
    return;
  }
  compiled.catch(reportCannotStart);
  send({ type: 'programLoaded' });
}

// Compiling and instantiating can each fail: the machine hears of it, and
// says so once (the page's trouble, below).
const reportCannotStart = (error) => send({ type: 'failed', error });

// The program cannot start: the page says why, and takes no answers.
export function cannotStart(message) {
  reportTrouble(message);
  answer.contentEditable = 'false';
  newRunButton.disabled = true;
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
  try {
    createQuillora({
      quillora: consoles.consoleFor(run),
      instantiateWasm: instantiate,
      print: () => {},
      printErr: (text) => console.error(text),
    });
  } catch (error) {
    reportCannotStart(error);
  }
}

export const give = (run, bytes) => consoles.give(run, bytes);
export const abandonRun = (run) => consoles.abandon(run);
