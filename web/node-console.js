// The console of quillora.js under node: the process's standard descriptors,
// read and written synchronously, so every byte is out before the module goes
// on, and nothing is lost or reordered when the process ends.

Module.quillora = (() => {
  const fs = require('fs');
  const tty = require('tty');
  // The errors the module knows, in the order of its codes -1, -2, ...
  const errors = ['EIO', 'EBADF', 'EISDIR', 'ENOSPC', 'EPIPE', 'EINVAL'];
  const failure = (error) => -(errors.indexOf(error.code) + 1 || 1);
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
