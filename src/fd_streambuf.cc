#include "fd_streambuf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

// The library's own version is out of line in the C++ library; this one stays
// beside the rest of the output path, and is nearly always one copy.
std::streamsize FdOutBuf::xsputn(const char_type* data, std::streamsize count) {
  if (count <= epptr() - pptr()) {  // nearly always: the dialogue flushes often
    std::memcpy(pptr(), data, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  std::streamsize done = 0;
  while (done < count) {
    if (pptr() == epptr() && !drain()) break;
    const std::streamsize room =
        std::min<std::streamsize>(epptr() - pptr(), count - done);
    std::memcpy(pptr(), data + done, static_cast<std::size_t>(room));
    pbump(static_cast<int>(room));
    done += room;
  }
  return done;
}

int FdOutBuf::sync() {
  // Most syncs find nothing pending (the tied input stream flushes the output
  // before every read, just after the dialogue's own flush): answer those
  // without the write loop.
  if (pptr() == pbase()) return error_ == 0 ? 0 : -1;
  return drain() ? 0 : -1;
}
