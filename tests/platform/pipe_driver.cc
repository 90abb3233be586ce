/*
 * Plays one fixed session against a child process in lockstep over two pipes. For each step,
 * readPrompt gathers output until the expected ending shows, the whole stretch is compared, and
 * only then is the answer written. A prompt the child leaves unflushed therefore runs into the
 * read deadline and fails the comparison.
 */
#include "pipe_driver.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "dialogue_text.h"
#include "program_runner.h"

using namespace text;

namespace {

class PipedProgram {
 public:
  explicit PipedProgram(const std::vector<std::string>& command) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      // The child drops its copy of the input pipe's write end; holding it, it could never see end
      // of input.
      close(toChild[0]), close(toChild[1]), close(fromChild[0]), close(fromChild[1]);
      execProgram(command);
    }
    close(toChild[0]);
    // Otherwise the parent would hold the output pipe open itself, and read would never report the
    // child's end.
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
  }
  ~PipedProgram() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0) {
      // waitpid has no time limit, so a child that is still running is killed first.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Waits up to half a minute (a launcher may be slow to start) for output
  // ending in `prompt`; returns what came.
  std::string readPrompt(const std::string& prompt) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && seen.size() < kOutputCap &&
           (seen.size() < prompt.size() ||
            seen.compare(seen.size() - prompt.size(), prompt.size(), prompt) != 0)) {
      pollfd ready{output_, POLLIN, 0};
      // The short timeout brings the loop back to its deadline check while the child is silent.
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

}  // namespace

void drivePromptByPrompt(
    const std::vector<std::string>& command,
    const std::function<std::string(const std::string&)>& onPlatform) {
  PipedProgram program(command);
  // Each step: the output up to the prompt the program now waits at, then
  // the answer, sent only once that prompt has been seen.
  const std::pair<std::string, const char*> steps[] = {
      {kBanner + kForm + kXC, "x\n"},
      {kDrogue + kYN, "n\n"},
      {kWeight, "abc\n"},
      {kWeight, "40\n"},
      {kXForm40 + kNoNote, "q\n"},
      {kYN, "n\n"},
      {kAgainOnce, "n\n"},
      {kClosing, nullptr},
  };
  for (const auto& [output, answer] : steps) {
    const std::string expected = onPlatform(output);
    // The last 9 characters are the ending waited for; an expected text shorter than that would
    // wrap the subtraction and make substr throw.
    ASSERT_EQ(program.readPrompt(expected.substr(expected.size() - 9)), expected);
    if (answer) program.answer(answer);
  }
}
