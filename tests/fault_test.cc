// Broken streams and hostile input against the built program: it must never
// crash, hang, grow without bound, or report a failure as success.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "broken_streams.h"
#include "dialogue_text.h"
#include "program_runner.h"

using namespace text;

namespace {

const std::string kXForm40Declined = kXForm40 + kDeclineAll;

class BrokenStreamTest : public testing::TestWithParam<BrokenStream> {};

TEST_P(BrokenStreamTest, FailsWithOneLineAndStatusOne) {
  expectFailsWithOneLine(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Streams, BrokenStreamTest,
                         testing::ValuesIn(brokenStreamTable()),
                         [](const auto& info) { return std::string(info.param.name); });

class NullDeviceTest : public testing::TestWithParam<BrokenStream> {};

TEST_P(NullDeviceTest, IsAnOrdinaryStream) {
  expectQuietSuccess(GetParam(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Streams, NullDeviceTest, testing::ValuesIn(nullDeviceTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads a little of quillora's output, then goes away while endless answers
// (NUL bytes, each a wrong answer) keep coming. Returns the wait status.
int runWithReaderLeaving(bool ignoreSigpipe) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (ignoreSigpipe) signal(SIGPIPE, SIG_IGN);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    if (!freopen("/dev/zero", "r", stdin)) _exit(126);
    execl(quilloraPath(), "quillora", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char some[4096];
  for (int i = 0; i < 4; ++i) {
    if (read(out[0], some, sizeof some) <= 0) break;
  }
  close(out[0]);
  int status = 0;
  return waitWithin(pid, std::chrono::minutes(1), status) ? status : -1;
}

TEST(ReaderGoneTest, SigpipeEndsTheRun) {
  const int status = runWithReaderLeaving(false);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

TEST(ReaderGoneTest, IgnoredSigpipeIsAWriteError) {
  const int status = runWithReaderLeaving(true);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// Huge inputs stream through without being held whole: each is a weight the
// program cannot take, followed by a good one.
class BigInputTest : public testing::Test {
 protected:
  // The bad weight is `lead`, then `count` copies of `fill`. The file is
  // written in pieces: a child's peak memory counts what the parent held when
  // it forked, so the test itself must never hold the input whole.
  void expectStreamedThrough(const std::string& lead, char fill, std::size_t count) {
    Launch launch;
    launch.stdinPath = scratch_.file("in");
    std::ofstream file(launch.stdinPath, std::ios::binary);
    file << "x\nn\n" << lead;
    const std::string piece(1 << 16, fill);
    for (std::size_t left = count; left > 0; left -= std::min(left, piece.size())) {
      file.write(piece.data(),
                 static_cast<std::streamsize>(std::min(left, piece.size())));
    }
    file << "\n40\nn\nn\n";
    file.close();
    const Outcome outcome = runQuillora(launch);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, kBanner + kAsked + repeat(kWeight, 2) + kXForm40Declined);
    EXPECT_LT(outcome.peakKiB, kLimitKiB);
    RecordProperty("peakKiB", std::to_string(outcome.peakKiB));
  }

 private:
  // A sanitized build maps shadow memory of its own, so only a plain build
  // says anything about our footprint.
#ifdef QUILLORA_SANITIZED
  static constexpr long kLimitKiB = 1L << 40;
#else
  static constexpr long kLimitKiB = 8 * 1024;
#endif
  ScratchDir scratch_;
};

TEST_F(BigInputTest, TwoHundredMebibyteNumber) {
  expectStreamedThrough("", '7', 200 << 20);
}

TEST_F(BigInputTest, HundredMebibyteLineAfterAFailedWeight) {
  expectStreamedThrough("abc", 'z', 100 << 20);
}

// Two rockets with every kind of noise. The weights are single digits on
// purpose: a number cut short by the end of input is another number, and is
// taken as such, so its output is not a prefix of the full run's.
const std::string kNoisy =
    "q\r\n\nc\nyes\n0\n-\nabc 9\n 9\nyes\ny\n?X\n\n N\n7.5\nn\r\nn\n";

TEST(EndOfInputTest, AtEveryByteTheRunEndsWithWhatItHadSaid) {
  Launch launch;
  launch.input = kNoisy;
  const std::string full = runQuillora(launch).out;
  ASSERT_EQ(full.substr(full.size() - kClosing.size()), kClosing);
  std::size_t previous = 0;
  for (std::size_t cut = 0; cut < kNoisy.size(); ++cut) {
    launch.input = kNoisy.substr(0, cut);
    const Outcome outcome = runQuillora(launch);
    EXPECT_EQ(outcome.exitCode, 0) << cut;
    ASSERT_GE(outcome.out.size(), kClosing.size()) << cut;
    const std::size_t said = outcome.out.size() - kClosing.size();
    EXPECT_EQ(outcome.out.substr(said), kClosing) << cut;
    // What came before the closing text is the full run up to a prompt, the
    // point where the program waited for input that never came.
    EXPECT_EQ(outcome.out.substr(0, said), full.substr(0, said)) << cut;
    EXPECT_EQ(outcome.out.substr(said - 3, 3), "-> ") << cut;
    EXPECT_GE(said, previous) << cut;
    previous = said;
  }
}

}  // namespace
