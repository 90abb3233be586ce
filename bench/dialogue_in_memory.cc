// Times the dialogue alone: a session file run in memory, with output thrown
// away, so no system call is counted. What is left is the cost of our own code
// and the standard library's formatting. Also counts the writes the program
// makes for the session: each time the dialogue hands over pending output
// (a flush, or a full buffer), and once more for the flush at the end of main.
// Usage: dialogue_in_memory SESSION_FILE ROCKETS
// Prints: microseconds per rocket (best of 5), and the count of writes.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "dialogue.h"

namespace {

// Discards everything, a buffer at a time, like a write to /dev/null, and
// counts the writes that would have gone to a descriptor: only a flush with
// something pending makes one, as in the program's own output buffer.
class NullBuf : public std::streambuf {
 public:
  NullBuf() { setp(buffer_, buffer_ + sizeof buffer_); }
  long writes() const { return writes_; }

 protected:
  int_type overflow(int_type ch) override {
    drain();
    if (!traits_type::eq_int_type(ch, traits_type::eof()))
      sputc(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }
  int sync() override {
    drain();
    return 0;
  }

 private:
  void drain() {
    if (pptr() > pbase()) ++writes_;
    setp(buffer_, buffer_ + sizeof buffer_);
  }

  char buffer_[4096];
  long writes_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  std::ostringstream session;
  session << file.rdbuf();
  const double rockets = std::atof(argv[2]);

  double best = 1e9;
  long writes = 0;
  for (int round = 0; round < 5; ++round) {
    std::istringstream in(session.str());
    NullBuf sink;
    std::ostream out(&sink);
    in.tie(&out);
    const auto start = std::chrono::steady_clock::now();
    runDialogue(in, out);
    out.flush();  // as main does once the dialogue is over
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
    writes = sink.writes();
  }
  std::cout << best * 1e6 / rockets << ' ' << writes << '\n';
}
