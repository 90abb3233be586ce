// Another program drives quillora through pipes, answering each prompt only
// once it has seen it: every prompt must be flushed before quillora waits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "dialogue_text.h"
#include "program_runner.h"

using namespace text;

namespace {

class PipedProgram {
 public:
  PipedProgram() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[0]), close(toChild[1]), close(fromChild[0]), close(fromChild[1]);
      execl(quilloraPath(), "quillora", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
  }
  ~PipedProgram() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Waits up to ten seconds for output ending in `prompt`; returns what came.
  std::string readPrompt(const std::string& prompt) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && seen.size() < kOutputCap &&
           (seen.size() < prompt.size() ||
            seen.compare(seen.size() - prompt.size(), prompt.size(), prompt) != 0)) {
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char chunk[512];
      const ssize_t n = read(output_, chunk, sizeof chunk);
      if (n <= 0) break;
      seen.append(chunk, static_cast<std::size_t>(n));
    }
    return seen;
  }

  void answer(const std::string& line) {
    ASSERT_EQ(write(input_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

TEST(PipeTest, EveryPromptArrivesBeforeTheProgramWaits) {
  PipedProgram program;
  EXPECT_EQ(program.readPrompt(kXC), kBanner + kForm + kXC);
  program.answer("x\n");
  EXPECT_EQ(program.readPrompt(kYN), kDrogue + kYN);
  program.answer("n\n");
  EXPECT_EQ(program.readPrompt(kWeight), kWeight);
  program.answer("abc\n");
  EXPECT_EQ(program.readPrompt(kWeight), kWeight);
  program.answer("40\n");
  EXPECT_EQ(
      program.readPrompt(kYN),
      sizes("Your 2.50 pound rocket needs a 54.87 inch x-form parachute.\n") + kNoNote);
  program.answer("q\n");
  EXPECT_EQ(program.readPrompt(kYN), kYN);
  program.answer("n\n");
  EXPECT_EQ(program.readPrompt(kYN), kAgainOnce);
  program.answer("n\n");
  EXPECT_EQ(program.readPrompt(kClosing), kClosing);
}

}  // namespace
