// The fault table, against the program of any platform through its launcher
// (none for this machine's own; qemu-user, Wine, node): broken and closed
// streams, a reader that goes away, huge input, descriptors in non-blocking
// mode and a console. Each case ends as it does for the native program; where
// one cannot apply to a launcher, the table says why.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "broken_streams.h"
#include "dialogue_text.h"
#include "line_mode_pty.h"
#include "platform.h"
#include "program_runner.h"

using namespace text;

namespace {

// Why a case cannot apply under Wine: the Windows C runtime under it knows no
// POSIX descriptor states, so these are the native program's alone there.
constexpr const char* kWindowsWhy =
    "the Windows runtime under Wine maps Unix descriptor errors its own way";

bool native() { return platform().launcher().empty(); }

class PlatformBrokenStreamTest : public testing::TestWithParam<BrokenStream> {};

TEST_P(PlatformBrokenStreamTest, FailsWithOneLineAndStatusOne) {
  if (platform().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  BrokenStream c = GetParam();
  c.launch.command = platform().command;
  expectFailsWithOneLine(c);
}

INSTANTIATE_TEST_SUITE_P(Streams, PlatformBrokenStreamTest,
                         testing::ValuesIn(brokenStreamTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// The null device is no broken stream: node, which opens it in place of a
// closed descriptor, must still tell a shell's /dev/null from its own.
class PlatformNullDeviceTest : public testing::TestWithParam<BrokenStream> {};

TEST_P(PlatformNullDeviceTest, IsAnOrdinaryStream) {
  BrokenStream c = GetParam();
  c.launch.command = platform().command;
  c.launch.input = platform().lineBreaks(c.launch.input);
  expectQuietSuccess(c, platform().lineBreaks(c.output));
}

INSTANTIATE_TEST_SUITE_P(Streams, PlatformNullDeviceTest,
                         testing::ValuesIn(nullDeviceTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader takes a little output and goes away while answers keep coming:
// the run ends quietly, as a shell sees a program killed by SIGPIPE (status
// 141, which is how node, where that signal is ignored, ends it too).
// Returns the wait status, and what the program said on standard error.
int runWithReaderLeaving(bool ignoreSigpipe, std::string& said) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (ignoreSigpipe) signal(SIGPIPE, SIG_IGN);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (!freopen("/dev/zero", "r", stdin)) _exit(126);
    execProgram(platform().command);
  }
  close(out[1]);
  close(err[1]);
  char some[4096];
  for (int i = 0; i < 4; ++i) {
    if (read(out[0], some, sizeof some) <= 0) break;
  }
  close(out[0]);
  int status = 0;
  if (!waitWithin(pid, std::chrono::minutes(1), status)) return -1;
  for (ssize_t n = 0; (n = read(err[0], some, sizeof some)) > 0;) said.append(some, n);
  close(err[0]);
  return status;
}

TEST(PlatformReaderGoneTest, EndsQuietlyAsBySigpipe) {
  if (platform().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  std::string said;
  const int status = runWithReaderLeaving(false, said);
  const bool bySigpipe = WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE;
  const bool as141 = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGPIPE;
  // Natively, the signal itself.
  EXPECT_TRUE(bySigpipe || (as141 && !native())) << "wait status " << status;
  EXPECT_EQ(said, "");
}

// With SIGPIPE ignored (as some shells and services start programs), the
// reader's going is a write error like any other: one line, status 1.
TEST(PlatformReaderGoneTest, IgnoredSigpipeIsAWriteError) {
  if (!native()) GTEST_SKIP() << "a launcher takes the signal's disposition its own way";
  std::string said;
  const int status = runWithReaderLeaving(true, said);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A huge number streams through: the program's memory stays within a few MiB
// of what a one-rocket run takes under the same launcher, and does not grow
// with the number's length. Node's allowance is larger: V8's young generation
// grows to 16 MiB under any steady allocation (each read makes a little
// garbage), the same for a 20 MiB number as for a 200 MiB one.
class PlatformBigInputTest : public testing::Test {
 protected:
  // The bad weight is `lead`, then `count` copies of `fill`, then a good one.
  // The file is written in pieces: a child's peak memory counts what the
  // parent held when it forked, so the test itself must never hold the input
  // whole.
  Outcome runWithNumber(std::size_t count, const std::string& lead = "",
                        char fill = '7') {
    Launch launch;
    launch.command = platform().command;
    launch.stdinPath = scratch_.file("in");
    {
      std::ofstream file(launch.stdinPath, std::ios::binary);
      file << platform().lineBreaks("x\nn\n") << lead;
      const std::string piece(1 << 16, fill);
      for (std::size_t left = count; left > 0; left -= std::min(left, piece.size())) {
        file.write(piece.data(),
                   static_cast<std::streamsize>(std::min(left, piece.size())));
      }
      file << platform().lineBreaks("\n40\nn\nn\n");
    }
    launch.limit = std::chrono::minutes(5);
    Outcome outcome = runThroughLauncher(launch);
    EXPECT_EQ(outcome.exitCode, 0) << "standard error: " << outcome.err;
    EXPECT_EQ(outcome.out, platform().lineBreaks(kBanner + kAsked + repeat(kWeight, 2) +
                                                 kXForm40 + kDeclineAll));
    return outcome;
  }

 private:
  ScratchDir scratch_;
};

TEST_F(PlatformBigInputTest, TwoHundredMebibyteNumberInBoundedMemory) {
  Launch one;
  one.command = platform().command;
  one.input = platform().lineBreaks(kOneXForm40.input);
  const Outcome small = runThroughLauncher(one);
  ASSERT_EQ(small.exitCode, 0);
  [[maybe_unused]] const Outcome tenth = runWithNumber(std::size_t{20} << 20);
  const Outcome big = runWithNumber(std::size_t{200} << 20);
  RecordProperty("peakKiB", std::to_string(big.peakKiB));
  // A sanitized build maps shadow memory and holds freed memory back of its
  // own, so only a plain one says anything about our footprint.
#ifndef QUILLORA_SANITIZED
  const bool node = platform().launcher().rfind("node", 0) == 0;  // node or nodejs
  const long allowanceKiB = (node ? 16 : 8) * 1024;
  EXPECT_LT(big.peakKiB, small.peakKiB + allowanceKiB) << "one rocket: " << small.peakKiB;
  // Node's collector runs on threads of its own, which lag a little further
  // behind on a machine with two cores: a little more room there.
  EXPECT_LT(big.peakKiB, tenth.peakKiB + (node ? 4 : 2) * 1024)
      << "a 20 MiB number: " << tenth.peakKiB;
  // Natively, within a few MiB in all.
  if (native()) {
    EXPECT_LT(big.peakKiB, 8 * 1024);
  }
#endif
}

TEST_F(PlatformBigInputTest, HundredMebibyteLineAfterAFailedWeight) {
  const Outcome line = runWithNumber(std::size_t{100} << 20, "abc", 'z');
#ifndef QUILLORA_SANITIZED
  if (native()) {
    EXPECT_LT(line.peakKiB, 8 * 1024);
  }
#endif
  RecordProperty("peakKiB", std::to_string(line.peakKiB));
}

// Runs the program on a non-blocking standard input while `answers` arrive
// one per 200 ms; then the input ends 200 ms later if `endInput`, or else
// stays open until the program has ended, so that no hang-up ever wakes a
// wait that asked for the wrong thing. Checks that the program waited
// asleep: a second of answers costs a small part of that in CPU beyond what
// the same answers cost all there at once (a launcher's start-up, node's
// compiling of the module, which a loaded machine makes slower).
Outcome runWhileTyping(const std::vector<std::string>& answers, bool endInput) {
  int input[2];
  EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
  setNonBlocking(input[0]);
  bool done = false;
  std::thread typist([&] {
    blockSigpipeOnThisThread();
    for (const std::string& answer : answers) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (write(input[1], answer.data(), answer.size()) < 0) break;
    }
    if (endInput) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } else {
      while (!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    close(input[1]);
  });
  Launch launch;
  launch.command = platform().command;
  launch.stdinFd = input[0];
  launch.limit = std::chrono::seconds(30);
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = runQuillora(launch);
  __atomic_store_n(&done, true, __ATOMIC_RELEASE);
  typist.join();
  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  const long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  Launch atOnce;
  atOnce.command = platform().command;
  for (const std::string& answer : answers) atOnce.input += answer;
  const long baseline = runQuillora(atOnce).cpuMillis;
  EXPECT_LT((outcome.cpuMillis - baseline) * 3, waited)
      << outcome.cpuMillis << " ms of CPU in " << waited << " ms, " << baseline
      << " ms with every answer there at once";
  return outcome;
}

// Answers arriving late on a pipe that stays open: each is waited for.
TEST(PlatformNonBlockingTest, LateAnswersOnAPipeThatStaysOpen) {
  if (platform().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  const Outcome outcome = runWhileTyping({"x\n", "n\n", "40\n", "y\n", "n\n"}, false);
  EXPECT_EQ(outcome.out, kBanner + kAsked + kWeight + kXForm40 + kNoNote + kNote +
                             kAgainOnce + kClosing);
}

// The end of input while the program waits for the next answer: it sees the
// end when it comes.
TEST(PlatformNonBlockingTest, InputEndsWhileTheProgramWaits) {
  if (platform().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  const Outcome outcome = runWhileTyping({"x\n", "n\n"}, true);
  EXPECT_EQ(outcome.out, kBanner + kAsked + kWeight + kClosing);
}

// Standard output in non-blocking mode on a small pipe or socket that a slow
// reader drains, so that the program keeps finding it full: every byte
// arrives. (Fewer rockets under a launcher, which is slower at it.)
class PlatformSlowReaderTest : public testing::TestWithParam<bool> {};

TEST_P(PlatformSlowReaderTest, GetsEveryByte) {
  if (platform().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  const Exchange session = notedRockets(native() ? 2000 : 300);
  int output[2];
  if (GetParam()) {
    ASSERT_TRUE(smallSocketPair(output));
  } else {
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    fcntl(output[1], F_SETPIPE_SZ, 4096);
  }
  Launch launch;
  launch.command = platform().command;
  launch.input = session.input;
  std::string received;
  const Outcome outcome = runWithSlowReader(launch, output, received);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(received == session.output)
      << received.size() << " of " << session.output.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Outputs, PlatformSlowReaderTest, testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "Socket" : "Pipe");
                         });

// Standard output on a terminal, answers from a file: the run ends with the
// pause text, and does not wait, since input has ended.
TEST(PlatformConsoleTest, PauseWhenOutputIsATerminal) {
  if (platform().launcher() == "wine")
    GTEST_SKIP() << "Wine has no Windows console on a pty";
  ScratchDir scratch;
  writeFile(scratch.file("answers"), kOneXForm40.input);
  int master = -1;
  const pid_t pid = forkLineModePty(master);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!freopen(scratch.file("answers").c_str(), "r", stdin)) _exit(126);
    execProgram(platform().command);
  }
  std::string seen;
  char chunk[4096];
  for (ssize_t n = 0; (n = read(master, chunk, sizeof chunk)) > 0;) seen.append(chunk, n);
  close(master);
  int status = 0;
  ASSERT_TRUE(waitWithin(pid, std::chrono::seconds(30), status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(seen, kBanner + kAsked + kWeight + kXForm40 + kNoNote + kAgainOnce +
                      kClosing + kPause);
}

}  // namespace
