// Stream buffers over the standard file descriptors that remember why a read
// or write failed, so the program can name the error instead of just stopping.

#ifndef QUILLORA_FD_STREAMBUF_H_
#define QUILLORA_FD_STREAMBUF_H_

#include <streambuf>

/// Reads a file descriptor through a buffer. End of input and read errors are
/// final: once either happens the descriptor is not read again, so a console
/// whose user pressed the end-of-input key is not asked a second time.
class FdInBuf : public std::streambuf {
 public:
  explicit FdInBuf(int fd) : fd_(fd) {}
  FdInBuf(const FdInBuf&) = delete;
  FdInBuf& operator=(const FdInBuf&) = delete;

  /// The errno of the failed read, or 0 if every read succeeded.
  int error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  bool ended_ = false;
  char buffer_[4096]{};
};

/// Writes a file descriptor through a buffer. The first failed write is final:
/// everything after it fails at once, without touching the descriptor again.
class FdOutBuf : public std::streambuf {
 public:
  explicit FdOutBuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  FdOutBuf(const FdOutBuf&) = delete;
  FdOutBuf& operator=(const FdOutBuf&) = delete;

  /// The errno of the failed write, or 0 if every write succeeded.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char_type* data, std::streamsize count) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int error_ = 0;
  char buffer_[4096]{};
};

#endif  // QUILLORA_FD_STREAMBUF_H_
