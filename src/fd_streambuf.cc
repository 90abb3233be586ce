#include "fd_streambuf.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// On Windows the C runtime's descriptors are in text mode: the runtime itself
// turns "\n" into CR LF on the way out and CR LF into "\n" on the way in.
long readSome(int fd, char* data, unsigned size) {
#ifdef _WIN32
  return _read(fd, data, size);
#else
  return static_cast<long>(::read(fd, data, size));
#endif
}

long writeSome(int fd, const char* data, unsigned size) {
#ifdef _WIN32
  return _write(fd, data, size);
#else
  return static_cast<long>(::write(fd, data, size));
#endif
}

// Whether a failed read or write only means "not yet": a descriptor that
// another program left in non-blocking mode has nothing for us, or no room,
// right now. If so, waits until it is ready. The mode itself is not ours to
// change, since the descriptor may be shared with that other program.
bool waitedUntilReady(int fd, bool forWriting) {
#ifdef _WIN32
  (void)fd;
  (void)forWriting;
  return false;
#else
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd ready{fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
  while (poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;  // ready, or hung up: the retried call tells which
#endif
}

}  // namespace

FdInBuf::int_type FdInBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  while (!ended_) {
    const long n = readSome(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
    if (n < 0 && (errno == EINTR || waitedUntilReady(fd_, false))) continue;
    if (n < 0) error_ = errno;
    ended_ = true;
  }
  return traits_type::eof();
}

bool FdOutBuf::drain() {
  const char* next = pbase();
  while (error_ == 0 && next < pptr()) {
    // A write may take only part of what it is given (a nearly full pipe or
    // socket, a signal): carry on from where it stopped.
    const long n = writeSome(fd_, next, static_cast<unsigned>(pptr() - next));
    if (n > 0) {
      next += n;
    } else if (n == 0) {
      error_ = EIO;  // no progress and no reason: give up rather than spin
    } else if (errno != EINTR && !waitedUntilReady(fd_, true)) {
      error_ = errno;
    }
  }
  setp(buffer_, buffer_ + sizeof buffer_);
  return error_ == 0;
}

FdOutBuf::int_type FdOutBuf::overflow(int_type ch) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

int FdOutBuf::sync() { return drain() ? 0 : -1; }
