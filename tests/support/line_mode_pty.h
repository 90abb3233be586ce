// A pseudo-terminal in line mode for a child to run on, with echo and output
// processing off, so that the bytes read back are exactly the bytes written.

#ifndef QUILLORA_TESTS_LINE_MODE_PTY_H_
#define QUILLORA_TESTS_LINE_MODE_PTY_H_

#include <pty.h>
#include <termios.h>
#include <unistd.h>

/// forkpty() with such a terminal as the child's: returns the child's pid in
/// the parent (and stores the terminal's master side in `master`), 0 in the
/// child, -1 if it failed.
inline pid_t forkLineModePty(int& master) {
  termios mode{};
  mode.c_cflag = CS8 | CREAD;
  mode.c_lflag = ICANON;
  mode.c_cc[VEOF] = 4;  // Ctrl-D
  mode.c_cc[VMIN] = 1;
  cfsetispeed(&mode, B38400);
  cfsetospeed(&mode, B38400);
  return forkpty(&master, nullptr, &mode, nullptr);
}

#endif  // QUILLORA_TESTS_LINE_MODE_PTY_H_
