// The end-of-run pause, on a pseudo-terminal: it shows only on a console,
// waits for a fresh key press, and never waits once input has ended.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "dialogue_text.h"
#include "line_mode_pty.h"
#include "program_runner.h"

using namespace text;

namespace {

// quillora on the far side of a pseudo-terminal in line mode, with echo and
// output processing off so the bytes read back are exactly the bytes written.
class PtyProgram {
 public:
  // Standard input is the terminal too, unless `stdinPath` names a file.
  explicit PtyProgram(const char* stdinPath = nullptr) {
    pid_ = forkLineModePty(master_);
    if (pid_ == 0) {
      if (stdinPath && !freopen(stdinPath, "r", stdin)) _exit(126);
      execl(quilloraPath(), "quillora", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~PtyProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }

  // Another descriptor of the terminal, as the shell that started the program
  // holds one: whatever the program leaves in the terminal's input is read
  // from here once it has gone. Non-blocking; the caller closes it.
  int openTerminal() const {
    return open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  // Everything the program writes until `marker` has appeared, the program
  // closes the terminal, or ten seconds pass.
  std::string readUntil(const std::string& marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen_.find(marker) == std::string::npos && seen_.size() < kOutputCap &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n <= 0) break;  // EIO: the program has closed its side
      seen_.append(chunk, static_cast<std::size_t>(n));
    }
    return seen_;
  }

  bool stillRunning() {
    if (!exited_) exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return !exited_;
  }

  // The exit status, or -1 if it did not exit within ten seconds.
  int exitStatus() {
    if (!exited_) {
      exited_ = true;  // by itself, or killed when ten seconds are up
      if (!waitWithin(pid_, std::chrono::seconds(10), status_)) return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string seen_;
};

const std::string kSession = kOneXForm40.output + kPause;

TEST(ConsolePauseTest, WaitsForAFreshEnter) {
  PtyProgram program;
  ASSERT_TRUE(program.started());
  // The last answer's line carries more, and a whole further line waits in the
  // terminal: neither may count as the key press that ends the pause.
  program.type("x\nn\n40\nn\nn and more\nanother line\n");
  EXPECT_EQ(program.readUntil(kPause), kSession);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(program.stillRunning());
  program.type("\n");
  EXPECT_EQ(program.exitStatus(), 0);
}

TEST(ConsolePauseTest, NoWaitOnceInputHasEnded) {
  PtyProgram program;
  ASSERT_TRUE(program.started());
  program.type("x\nn\n40\nn\n\x04");
  EXPECT_EQ(program.readUntil(kPause), kSession);
  EXPECT_EQ(program.exitStatus(), 0);
}

// Keys typed after Ctrl-D were meant for whatever reads the terminal next
// (the shell): a run whose input has ended must not throw them away.
TEST(ConsolePauseTest, KeysTypedAfterEndOfInputStayForTheShell) {
  PtyProgram program;
  ASSERT_TRUE(program.started());
  const int terminal = program.openTerminal();
  ASSERT_GE(terminal, 0);
  program.type("x\nn\n\x04ls -l\n");
  EXPECT_EQ(program.readUntil(kPause), kBanner + kAsked + kWeight + kClosing + kPause);
  EXPECT_EQ(program.exitStatus(), 0);
  pollfd ready{terminal, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 5000), 1);
  char line[64] = {};
  EXPECT_EQ(read(terminal, line, sizeof line - 1), 6);
  EXPECT_STREQ(line, "ls -l\n");
  close(terminal);
}

}  // namespace
