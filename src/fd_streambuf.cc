#include "fd_streambuf.h"

#include <cerrno>

#include "console.h"

FdInBuf::int_type FdInBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  while (!ended_) {
    const long n = console::readSome(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(*gptr());
    }
    if (n < 0 && errno == EINTR) continue;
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
    const long n = console::writeSome(fd_, next, static_cast<unsigned>(pptr() - next));
    if (n > 0) {
      next += n;
    } else if (n == 0) {
      error_ = EIO;  // no progress and no reason: give up rather than spin
    } else if (errno != EINTR) {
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
