// The console of quillora.js under node: the process's standard descriptors,
// read and written synchronously, so every byte is out before the module goes
// on, and nothing is lost or reordered when the process ends.

Module.quillora = (() => {
  const fs = require('fs');
  const tty = require('tty');
  // A failure is -1, with the error's name (node's code, an errno name such
  // as EBADF) left where the module asks for it.
  const failure = (error) => {
    Module.quillora.lastError = error.code;
    return -1;
  };
  // A descriptor left non-blocking answers EAGAIN: wait a moment, try again.
  const pause = new Int32Array(new SharedArrayBuffer(4));
  const retry = (operation) => {
    for (;;) {
      try {
        return operation();
      } catch (error) {
        if (error.code === 'EAGAIN') {
          Atomics.wait(pause, 0, 0, 5);
        } else if (error.code === 'EOF') {
          return 0;  // Windows' way of saying the pipe has ended
        } else {
          return failure(error);
        }
      }
    }
  };
  return {
    read(fd, size) {
      const buffer = Buffer.alloc(size);
      const n = retry(() => fs.readSync(fd, buffer, 0, size, null));
      return n < 0 ? n : buffer.subarray(0, n);
    },
    write(fd, bytes) {
      return retry(() => fs.writeSync(fd, bytes, 0, bytes.length, null));
    },
    isConsole: () => tty.isatty(1),
    discardTypeAhead() {},  // node cannot reach the terminal's queue
    endRun(status) {
      process.exitCode = status;  // the process ends once nothing is left to do
    },
  };
})();
