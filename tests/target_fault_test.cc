// The fault table, against a build for another machine through its launcher
// (qemu-user, Wine, node): broken and closed streams, a reader that goes
// away, a huge number, descriptors in non-blocking mode and a console. Each
// case ends as it does for the native program; where one cannot apply to a
// launcher, the table says why.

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
#include <thread>

#include "broken_streams.h"
#include "dialogue_text.h"
#include "program_runner.h"
#include "target.h"

using namespace text;

namespace {

// Why a case cannot apply under Wine: the Windows C runtime under it knows no
// POSIX descriptor states, so these are the native program's alone there.
constexpr const char* kWindowsWhy =
    "the Windows runtime under Wine maps Unix descriptor errors its own way";

class TargetBrokenStreamTest : public testing::TestWithParam<BrokenStream> {};

TEST_P(TargetBrokenStreamTest, FailsWithOneLineAndStatusOne) {
  if (target().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  BrokenStream c = GetParam();
  c.launch.command = target().command;
  expectFailsWithOneLine(c);
}

INSTANTIATE_TEST_SUITE_P(Streams, TargetBrokenStreamTest,
                         testing::ValuesIn(brokenStreamTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// The null device is no broken stream: node, which opens it in place of a
// closed descriptor, must still tell a shell's /dev/null from its own.
class TargetNullDeviceTest : public testing::TestWithParam<BrokenStream> {};

TEST_P(TargetNullDeviceTest, IsAnOrdinaryStream) {
  BrokenStream c = GetParam();
  c.launch.command = target().command;
  c.launch.input = target().lineBreaks(c.launch.input);
  expectQuietSuccess(c, target().lineBreaks(c.output));
}

INSTANTIATE_TEST_SUITE_P(Streams, TargetNullDeviceTest,
                         testing::ValuesIn(nullDeviceTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader takes a little output and goes away while answers keep coming:
// the run ends quietly, as a shell sees a program killed by SIGPIPE (status
// 141, which is how node, where that signal is ignored, ends it too).
TEST(TargetReaderGoneTest, EndsQuietlyAsBySigpipe) {
  if (target().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  int out[2];
  int err[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (!freopen("/dev/zero", "r", stdin)) _exit(126);
    execProgram(target().command);
  }
  close(out[1]);
  close(err[1]);
  char some[4096];
  for (int i = 0; i < 4; ++i) {
    if (read(out[0], some, sizeof some) <= 0) break;
  }
  close(out[0]);
  int status = 0;
  ASSERT_TRUE(waitWithin(pid, std::chrono::minutes(1), status));
  std::string said;
  for (ssize_t n = 0; (n = read(err[0], some, sizeof some)) > 0;) said.append(some, n);
  close(err[0]);
  const bool bySigpipe = WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE;
  const bool as141 = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGPIPE;
  EXPECT_TRUE(bySigpipe || as141) << "wait status " << status;
  EXPECT_EQ(said, "");
}

// A huge number streams through: the program's memory stays within a few MiB
// of what a one-rocket run takes under the same launcher, and does not grow
// with the number's length. Node's allowance is larger: V8's young generation
// grows to 16 MiB under any steady allocation (each read makes a little
// garbage), the same for a 20 MiB number as for a 200 MiB one.
class TargetBigInputTest : public testing::Test {
 protected:
  Outcome runWithNumber(std::size_t digits) {
    Launch launch;
    launch.command = target().command;
    launch.stdinPath = scratch_.file("in");
    {
      std::ofstream file(launch.stdinPath, std::ios::binary);
      file << target().lineBreaks("x\nn\n");
      const std::string piece(1 << 16, '7');
      for (std::size_t left = digits; left > 0; left -= std::min(left, piece.size())) {
        file.write(piece.data(),
                   static_cast<std::streamsize>(std::min(left, piece.size())));
      }
      file << target().lineBreaks("\n40\nn\nn\n");
    }
    launch.limit = std::chrono::minutes(5);
    Outcome outcome = runQuillora(launch);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, target().lineBreaks(kBanner + kAsked + repeat(kWeight, 2) +
                                               kXForm40 + kDeclineAll));
    return outcome;
  }

 private:
  ScratchDir scratch_;
};

TEST_F(TargetBigInputTest, TwoHundredMebibyteNumberInBoundedMemory) {
  Launch one;
  one.command = target().command;
  one.input = target().lineBreaks(kOneXForm40.input);
  const Outcome small = runQuillora(one);
  ASSERT_EQ(small.exitCode, 0);
  const Outcome tenth = runWithNumber(std::size_t{20} << 20);
  const Outcome big = runWithNumber(std::size_t{200} << 20);
  const bool node = target().launcher().rfind("node", 0) == 0;  // node or nodejs
  const long allowanceKiB = (node ? 16 : 8) * 1024;
  EXPECT_LT(big.peakKiB, small.peakKiB + allowanceKiB) << "one rocket: " << small.peakKiB;
  // Node's collector runs on threads of its own, which lag a little further
  // behind on a machine with two cores: a little more room there.
  EXPECT_LT(big.peakKiB, tenth.peakKiB + (node ? 4 : 2) * 1024)
      << "a 20 MiB number: " << tenth.peakKiB;
  RecordProperty("peakKiB", std::to_string(big.peakKiB));
}

// Standard input in non-blocking mode, its writer open until the program has
// ended, answers arriving late: each is waited for.
TEST(TargetNonBlockingTest, LateAnswersOnAPipeThatStaysOpen) {
  if (target().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  int input[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  setNonBlocking(input[0]);
  bool done = false;
  std::thread typist([&] {
    blockSigpipeOnThisThread();
    for (const char* answer : {"x\n", "n\n", "40\n", "y\n", "n\n"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (write(input[1], answer, std::strlen(answer)) < 0) break;
    }
    while (!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(input[1]);
  });
  Launch launch;
  launch.command = target().command;
  launch.stdinFd = input[0];
  launch.limit = std::chrono::seconds(30);
  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = runQuillora(launch);
  __atomic_store_n(&done, true, __ATOMIC_RELEASE);
  typist.join();
  EXPECT_FALSE(outcome.timedOut);
  EXPECT_EQ(outcome.out, kBanner + kAsked + kWeight + kXForm40 + kNoNote + kNote +
                             kAgainOnce + kClosing);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  // Waiting is sleeping, under any launcher: a second of answers costs a
  // small part of that in CPU beyond what the same rocket costs with its
  // answers all there at once (a launcher's start-up, node's compiling of
  // the module, which a loaded machine makes slower).
  const long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  Launch atOnce;
  atOnce.command = target().command;
  atOnce.input = "x\nn\n40\ny\nn\n";
  const long baseline = runQuillora(atOnce).cpuMillis;
  EXPECT_LT((outcome.cpuMillis - baseline) * 3, waited)
      << outcome.cpuMillis << " ms of CPU in " << waited << " ms, " << baseline
      << " ms with every answer there at once";
}

// Standard output in non-blocking mode on a small pipe that a slow reader
// drains: every byte arrives.
TEST(TargetNonBlockingTest, SlowReaderOnANonBlockingPipe) {
  if (target().launcher() == "wine") GTEST_SKIP() << kWindowsWhy;
  const Exchange session = notedRockets(300);
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  fcntl(output[1], F_SETPIPE_SZ, 4096);
  Launch launch;
  launch.command = target().command;
  launch.input = session.input;
  std::string received;
  const Outcome outcome = runWithSlowReader(launch, output, received);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(received == session.output)
      << received.size() << " of " << session.output.size() << " bytes";
}

// Standard output on a terminal, answers from a file: the run ends with the
// pause text, and does not wait, since input has ended.
TEST(TargetConsoleTest, PauseWhenOutputIsATerminal) {
  if (target().launcher() == "wine")
    GTEST_SKIP() << "Wine has no Windows console on a pty";
  ScratchDir scratch;
  writeFile(scratch.file("answers"), kOneXForm40.input);
  termios mode{};
  mode.c_cflag = CS8 | CREAD;
  mode.c_lflag = ICANON;
  mode.c_cc[VEOF] = 4;
  mode.c_cc[VMIN] = 1;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, &mode, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!freopen(scratch.file("answers").c_str(), "r", stdin)) _exit(126);
    execProgram(target().command);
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
