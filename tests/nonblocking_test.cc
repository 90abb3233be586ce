// Standard input or output may come in non-blocking mode, left so by another
// program that shares the pipe or terminal. "Not ready yet" is no error: the
// run must be byte for byte what it is on blocking descriptors.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "dialogue_text.h"
#include "program_runner.h"

using namespace text;

namespace {

// A pair of connected descriptors, [0] to read and [1] to write, kept from
// the child unless handed over.
struct Channel {
  int ends[2] = {-1, -1};
  explicit Channel(bool socket) {
    if (socket) {
      EXPECT_TRUE(smallSocketPair(ends));
    } else {
      EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
      fcntl(ends[1], F_SETPIPE_SZ, 4096);  // the smallest pipe fills soonest
    }
  }
};

TEST(NonBlockingTest, LateInputIsWaitedFor) {
  Channel input(false);
  setNonBlocking(input.ends[0]);
  // Each answer arrives well after the program has asked for it, so every
  // read first finds the pipe empty.
  std::thread typist([&input] {
    blockSigpipeOnThisThread();
    for (const char* answer : {"x\n", "n\n", "40\n", "y\n", "n\n"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      if (write(input.ends[1], answer, std::strlen(answer)) < 0) break;
    }
    close(input.ends[1]);
  });
  Launch launch;
  launch.stdinFd = input.ends[0];
  const Outcome outcome = runQuillora(launch);
  typist.join();
  EXPECT_EQ(outcome.out, kBanner + kAsked + kWeight + kXForm40 + kNoNote + kNote +
                             kAgainOnce + kClosing);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
}

// Answers that come at intervals into a non-blocking standard input whose
// writer stays open until the program has ended, so that no hang-up ever
// wakes a wait that asked for the wrong thing. The program must wait for each
// answer without spinning, and see the end of input when it comes.
class WaitingTest : public testing::Test {
 protected:
  static constexpr auto kPause = std::chrono::milliseconds(200);

  // Runs the program while `answers` arrive one per pause; then the pipe is
  // closed after one more pause if `endInput`, or else kept open until the
  // program has ended.
  Outcome runWhileTyping(std::vector<std::string> answers, bool endInput) {
    Channel input(false);
    setNonBlocking(input.ends[0]);
    std::promise<void> programEnded;
    std::thread typist([&, ended = programEnded.get_future()] {
      blockSigpipeOnThisThread();
      for (const std::string& answer : answers) {
        std::this_thread::sleep_for(kPause);
        if (write(input.ends[1], answer.data(), answer.size()) < 0) break;
      }
      if (endInput) {
        std::this_thread::sleep_for(kPause);
      } else {
        ended.wait();
      }
      close(input.ends[1]);
    });
    Launch launch;
    launch.stdinFd = input.ends[0];
    launch.limit = std::chrono::seconds(20);
    const auto start = std::chrono::steady_clock::now();
    Outcome outcome = runQuillora(launch);
    waitedMillis_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    programEnded.set_value();
    typist.join();
    return outcome;
  }

  // Waiting is sleeping: the program's CPU time is a small part of the time
  // it spent waiting for its answers.
  void expectSlept(const Outcome& outcome) const {
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_LT(outcome.cpuMillis * 3, waitedMillis_)
        << outcome.cpuMillis << " ms of CPU in " << waitedMillis_ << " ms";
  }

 private:
  long waitedMillis_ = 0;
};

TEST_F(WaitingTest, AnswersOnAPipeThatStaysOpen) {
  const Outcome outcome = runWhileTyping({"x\n", "n\n", "40\n", "y\n", "n\n"}, false);
  EXPECT_EQ(outcome.out, kBanner + kAsked + kWeight + kXForm40 + kNoNote + kNote +
                             kAgainOnce + kClosing);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  expectSlept(outcome);
}

TEST_F(WaitingTest, InputEndsWhileTheProgramWaits) {
  const Outcome outcome = runWhileTyping({"x\n", "n\n"}, true);
  EXPECT_EQ(outcome.out, kBanner + kAsked + kWeight + kClosing);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  expectSlept(outcome);
}

class SlowReaderTest : public testing::TestWithParam<bool> {};

// Enough rockets to fill the pipe or socket hundreds of times over; the reader
// takes a little at a time and pauses, so the program keeps finding it full.
TEST_P(SlowReaderTest, GetsEveryByte) {
  const Exchange session = notedRockets(2000);
  Channel output(GetParam());
  Launch launch;
  launch.input = session.input;
  std::string received;
  const Outcome outcome = runWithSlowReader(launch, output.ends, received);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  ASSERT_EQ(received.size(), session.output.size());
  EXPECT_TRUE(received == session.output) << "same length, different bytes";
}

INSTANTIATE_TEST_SUITE_P(Outputs, SlowReaderTest, testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "Socket" : "Pipe");
                         });

}  // namespace
