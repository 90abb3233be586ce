// Times the dialogue alone: a session file run in memory, with output thrown
// away, so no system call is counted. What is left is the cost of our own code
// and the standard library's formatting.
// Usage: dialogue_in_memory SESSION_FILE ROCKETS

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "dialogue.h"

namespace {

// Discards everything, a buffer at a time, like a write to /dev/null.
class NullBuf : public std::streambuf {
 public:
  NullBuf() { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type ch) override {
    setp(buffer_, buffer_ + sizeof buffer_);
    return traits_type::not_eof(ch);
  }
  int sync() override {
    setp(buffer_, buffer_ + sizeof buffer_);
    return 0;
  }

 private:
  char buffer_[4096];
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  std::ostringstream session;
  session << file.rdbuf();
  const double rockets = std::atof(argv[2]);

  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    std::istringstream in(session.str());
    NullBuf sink;
    std::ostream out(&sink);
    in.tie(&out);
    const auto start = std::chrono::steady_clock::now();
    runDialogue(in, out);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  std::cout << best * 1e6 / rockets << '\n';
}
