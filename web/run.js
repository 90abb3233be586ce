// The program's runs: compiling the module, each run with a console of its
// own, and keeping the app for use offline. See page.js for how the page's
// files fit.
'use strict';

// Served as the app (the site folder, with its manifest), the page has a
// worker keep every file of the site, so that it opens with no network.
// The one-file page, from disk or a web server, has no worker to ask for
// and asks for none. A worker that cannot be had leaves the page as it is.
function keepForUseOffline() {
  if (!('serviceWorker' in navigator) || !document.querySelector('link[rel="manifest"]')) return;
  // Trusted Types: the worker's address is the one script address the page
  // ever gives the browser.
  let address = 'service-worker.js';
  if (window.trustedTypes) {
    const policy = trustedTypes.createPolicy('quillora', {
      createScriptURL: (url) => {
        if (url !== 'service-worker.js') throw new TypeError(`not the app's worker: ${url}`);
        return url;
      },
    });
    address = policy.createScriptURL(address);
  }
  navigator.serviceWorker.register(address).catch(() => {});
}

function reportTrouble(message) {
  const paragraph = document.createElement('p');
  paragraph.className = 'trouble';
  paragraph.setAttribute('role', 'alert');
  paragraph.textContent = message;
  screen.after(paragraph);
}

// The module is compiled once, from the bytes inline in the page; each run
// instantiates it afresh.
let compiled = null;
function compileModule() {
  try {
    const text = document.getElementById('module').textContent.trim();
    let bytes;
    if (Uint8Array.fromBase64) {
      bytes = Uint8Array.fromBase64(text);
    } else {
      const binary = atob(text);
      bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    }
    compiled = WebAssembly.compile(bytes);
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

// One run of the program, with a console of its own: nothing typed for one
// run reaches the next.
class Run {
  constructor() {
    this.ready = []; // bytes handed to the program but not yet read
    this.endOfInputPending = false; // Ctrl-D on an empty line: the next read gets end of input
    this.wake = null; // resolves the read that is waiting, if one is
    this.abandoned = false; // by Ctrl-C or a new run: what the module still writes is dropped
    this.paused = false; // the program waits for Enter before it ends
    this.answered = false; // ...and got it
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
        while (this.ready.length === 0 && !this.endOfInputPending) {
          await new Promise((resolve) => {
            this.wake = resolve;
          });
          this.wake = null;
        }
        if (this.ready.length === 0) {
          this.endOfInputPending = false;
          return new Uint8Array(0);
        }
        if (this.paused) this.answered = true;
        return Uint8Array.from(this.ready.splice(0, size));
      },
      write: (fd, bytes) => {
        if (!this.abandoned) show(decodeOutput(bytes, ringBell));
        return bytes.length;
      },
      isConsole: () => true,
      endRun: () => {
        if (run === this) afterRun(this);
      },
      discardTypeAhead: () => {
        this.ready = [];
        setAnswer('');
        this.paused = true;
      },
    };
  }

  // Hands bytes to the program, waking the read that waits for them.
  hand(bytes) {
    for (const byte of bytes) this.ready.push(byte); // a long pasted line may be large
    if (this.wake) this.wake();
  }

  enter(line) {
    show(`${line}\n`, false);
    this.hand([...encode(line), 0x0a]);
  }

  endOfLine(line) {
    // Ctrl-D: as a terminal does, the line so far, no line break
    if (line === '') {
      this.endOfInputPending = true;
      if (this.wake) this.wake();
    } else {
      show(line, false);
      this.hand(encode(line));
    }
  }

  abandon() {
    this.abandoned = true;
    if (run === this) run = null;
  }
}

let run = null; // the run in progress

function startRun() {
  // Without WebAssembly at all the module's script cannot even be called;
  // the failed compile says why.
  if (failed || typeof WebAssembly !== 'object') return;
  run = new Run();
  createQuillora({
    quillora: run.console,
    instantiateWasm(imports, receive) {
      compiled
        .then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance))
        .catch(reportCannotStart);
      return {};
    },
    print: () => {},
    printErr: (text) => console.error(text),
  });
}

// A page has no window to close: the Enter that ends the pause starts the
// next run at once. A run that ended otherwise offers another.
function afterRun(ended) {
  if (ended.answered) newRun();
  else offerNewRun();
}

// After a run that did not end at the pause, the page offers another.
function offerNewRun() {
  run = null;
  show('\n\n[Run ended: press Enter or New run for a new run]\n');
}

function newRun() {
  if (run) run.abandon();
  clearTranscript();
  setAnswer('');
  startRun();
}
