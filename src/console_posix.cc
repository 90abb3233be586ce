#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "console.h"

namespace {

// Whether a failed read or write only means "not yet": a descriptor that
// another program left in non-blocking mode has nothing for us, or no room,
// right now. If so, waits until it is ready. The mode itself is not ours to
// change, since the descriptor may be shared with that other program.
bool waitedUntilReady(int fd, short events) {
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd ready{fd, events, 0};
  while (poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;  // ready, or hung up: the retried call tells which
}

}  // namespace

namespace console {

long readSome(int fd, char* data, unsigned size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || !waitedUntilReady(fd, POLLIN)) return static_cast<long>(n);
  }
}

long writeSome(int fd, const char* data, unsigned size) {
  for (;;) {
    const ssize_t n = ::write(fd, data, size);
    if (n >= 0 || !waitedUntilReady(fd, POLLOUT)) return static_cast<long>(n);
  }
}

bool outputIsInteractive() { return isatty(STDOUT_FILENO) == 1; }

void discardTypeAhead() {
  if (isatty(STDIN_FILENO) == 1) tcflush(STDIN_FILENO, TCIFLUSH);
}

int endRun(int status) { return status; }

}  // namespace console
