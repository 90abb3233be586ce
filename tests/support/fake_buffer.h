// The stream buffer the in-memory tests give their streams: a device that
// keeps what it is sent and hands out a text, each way set up for the fault a
// test wants to see. Sync is one thing here for every test: pending output
// goes to the device, and the length of what the device then holds is noted.
#ifndef QUILLORA_TESTS_FAKE_BUFFER_H_
#define QUILLORA_TESTS_FAKE_BUFFER_H_

#include <cstddef>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

class FakeBuffer : public std::streambuf {
 public:
  // How the text is handed out.
  enum class Reads {
    kWhole,         // all of it to the stream at once
    kByteByByte,    // a byte a read, so each read is seen
    kShowThenThrow  // the first byte shown to a look ahead, and taking it throws
  };

  explicit FakeBuffer(std::string text = "", Reads reads = Reads::kWhole)
      : text_(std::move(text)), reads_(reads) {
    if (reads_ == Reads::kWhole)
      setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

  // The output side. The device takes `budget` bytes, then fails for good.
  // With `holding` bytes of buffer, writes wait there until a sync or a full
  // buffer; with none, each goes to the device at once, where `takes` bounds
  // a write (0: a single byte fails too).
  std::string kept;                  // what reached the device
  std::vector<std::size_t> flushes;  // kept.size() at each sync
  std::size_t budget = std::string::npos;
  std::streamsize takes = -1;  // -1: no bound
  bool failSync = false;       // every sync fails
  bool throws = false;         // every write and sync throws

  void hold(std::size_t holding) {
    held_.assign(holding, '\0');
    setp(held_.data(), held_.data() + held_.size());
  }
  int syncs() const { return static_cast<int>(flushes.size()); }
  bool failed() const { return failed_; }
  bool pending() const { return pptr() != pbase(); }

  // The input side. At the end of the text, a read finds the end of input,
  // or with `throwsAtEnd` throws, as a device that went away does; each such
  // read is counted. A read with `watched` set notes whether that buffer's
  // output was still pending, or had failed.
  bool throwsAtEnd = false;
  int readsAtEnd = 0;
  const FakeBuffer* watched = nullptr;
  int readsWithOutputPending = 0;
  int readsAfterOutputFailed = 0;

  // What is left to read.
  std::string rest() const {
    if (reads_ == Reads::kShowThenThrow) return text_;
    std::string left(gptr(), egptr());
    if (reads_ == Reads::kByteByByte) left += text_.substr(next_);
    return left;
  }
  // How many bytes were handed out a byte at a time.
  std::size_t consumed() const { return next_; }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    if (!held_.empty()) return std::streambuf::xsputn(data, count);
    // Not for nothing: libc++ never asks a buffer to write nothing at all.
    if (throws && count > 0) throw std::runtime_error("the device went away");
    if (takes >= 0 && count > takes) count = takes;
    return deliver(data, count);
  }

  int_type overflow(int_type ch) override {
    if (throws) throw std::runtime_error("the device went away");
    const bool some = !traits_type::eq_int_type(ch, traits_type::eof());
    if (!held_.empty()) {
      if (!drain()) return traits_type::eof();
      if (some) sputc(traits_type::to_char_type(ch));
      return traits_type::not_eof(ch);
    }
    if (takes == 0) return traits_type::eof();
    if (some) {
      const char c = traits_type::to_char_type(ch);
      if (deliver(&c, 1) != 1) return traits_type::eof();
    }
    return traits_type::not_eof(ch);
  }

  int sync() override {
    if (throws) throw std::runtime_error("the device went away");
    const bool drained = held_.empty() || drain();
    flushes.push_back(kept.size());
    return drained && !failSync ? 0 : -1;
  }

  int_type underflow() override {
    if (watched != nullptr) {
      readsWithOutputPending += watched->pending();
      readsAfterOutputFailed += watched->failed();
    }
    if (reads_ == Reads::kShowThenThrow && !text_.empty()) {
      return traits_type::to_int_type(text_[0]);
    }
    if (reads_ == Reads::kByteByByte && next_ < text_.size()) {
      setg(&text_[next_], &text_[next_], &text_[next_] + 1);
      ++next_;
      return traits_type::to_int_type(*gptr());
    }
    ++readsAtEnd;
    if (throwsAtEnd) throw std::runtime_error("the device went away");
    return traits_type::eof();
  }

  int_type uflow() override {
    if (reads_ == Reads::kShowThenThrow) throw std::runtime_error("the device went away");
    return std::streambuf::uflow();
  }

 private:
  // Hands `count` bytes to the device, as far as its budget goes.
  std::streamsize deliver(const char* data, std::streamsize count) {
    std::streamsize taken = 0;
    while (taken < count && !failed_) {
      if (kept.size() == budget) {
        failed_ = true;
      } else {
        kept += data[taken++];
      }
    }
    return taken;
  }

  bool drain() {
    const std::streamsize count = pptr() - pbase();
    const bool whole = deliver(pbase(), count) == count;
    setp(held_.data(), held_.data() + held_.size());
    return whole && !failed_;
  }

  std::string text_;
  Reads reads_;
  std::size_t next_ = 0;
  std::vector<char> held_;
  bool failed_ = false;
};

#endif  // QUILLORA_TESTS_FAKE_BUFFER_H_
