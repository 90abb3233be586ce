// The page's side of the seam with the program: the console object that the
// module calls as Module.quillora (src/console_web.cc; node-console.js is
// node's), one for each run. What the program does goes up to the machine
// as its events (send); each read waits until the machine gives it bytes.
// - read(fd, size): resolves to up to size bytes (a Uint8Array) once the
//   machine gives them; to no bytes at the end of input. The module is
//   suspended (Asyncify) until it resolves.
// - write(fd, bytes): shown; the bytes are a view into the module's memory,
//   used before it returns. Returns how many it took: all.
// - isConsole(): true. The program then pauses at the end of a run.
// - discardTypeAhead(): the pause begins.
// - endRun(status): main has returned.
// - lastError: never set; the page's reads and writes do not fail.
export function programConsoles(send) {
  const waiting = new Map(); // the read each run's program waits on
  return {
    consoleFor: (run) => ({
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
    }),
    give(run, bytes) {
      const resolve = waiting.get(run);
      waiting.delete(run);
      if (resolve) resolve(bytes);
    },
    // An abandoned run's read is never answered: its program waits for
    // ever, and is collected with its instance.
    abandon(run) {
      waiting.delete(run);
    },
  };
}
