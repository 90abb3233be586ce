// The console of quillora.js under node: the process's standard descriptors,
// read and written synchronously, so every byte is out before the module goes
// on, and nothing is lost or reordered when the process ends.

Module.quillora = (() => {
  const fs = require('fs');
  const tty = require('tty');
  const failure = (code) => {
    // The module asks for the error's name (node's code, an errno name such
    // as EBADF) right after it sees -1.
    Module.quillora.lastError = code;
    return -1;
  };

  // Node opens /dev/null, for reading and writing, in place of a standard
  // descriptor that was closed when it started, so the module would never
  // learn of it. A shell opens /dev/null for one or the other (`</dev/null`,
  // `>/dev/null`), so /dev/null open both ways is taken for node's own: the
  // stream was closed. Linux shows both in /proc; elsewhere nothing is found.
  const closedAtStart = (fd) => {
    try {
      if (fs.readlinkSync(`/proc/self/fd/${fd}`) !== '/dev/null') return false;
      const flags = /^flags:\s*([0-7]+)/m.exec(fs.readFileSync(`/proc/self/fdinfo/${fd}`, 'utf8'));
      return flags !== null && (parseInt(flags[1], 8) & 3) === 2; // O_RDWR
    } catch (error) {
      return false;
    }
  };
  const closed = [closedAtStart(0), closedAtStart(1)];

  // A descriptor left non-blocking answers EAGAIN: wait a moment, try again.
  const pause = new Int32Array(new SharedArrayBuffer(4));
  const retry = (fd, operation) => {
    if (closed[fd]) return failure('EBADF');
    for (;;) {
      try {
        return operation();
      } catch (error) {
        if (error.code === 'EAGAIN') {
          Atomics.wait(pause, 0, 0, 5);
        } else if (error.code === 'EOF') {
          return 0; // Windows' way of saying the pipe has ended
        } else if (error.code === 'EPIPE' && fd === 1) {
          // The reader has gone. The native program dies of SIGPIPE there;
          // node ignores that signal, so end as a shell would see the native
          // program end: status 128 + 13, and nothing said.
          process.exit(141);
        } else {
          return failure(error.code);
        }
      }
    }
  };
  let buffer = Buffer.alloc(0);
  return {
    // One buffer for every read, which the module copies from at once: a
    // fresh one each time would leave the collector megabytes to catch up on.
    read(fd, size) {
      if (buffer.length < size) buffer = Buffer.alloc(size);
      const n = retry(fd, () => fs.readSync(fd, buffer, 0, size, null));
      return n < 0 ? n : buffer.subarray(0, n);
    },
    write(fd, bytes) {
      return retry(fd, () => fs.writeSync(fd, bytes, 0, bytes.length, null));
    },
    isConsole: () => !closed[1] && tty.isatty(1),
    discardTypeAhead() {}, // node cannot reach the terminal's queue
    endRun(status) {
      process.exitCode = status; // the process ends once nothing is left to do
    },
  };
})();
