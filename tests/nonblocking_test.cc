// Standard input may come in non-blocking mode, left so by another program
// that shares the pipe or terminal. "Not ready yet" is no error: the run must
// be byte for byte what it is on blocking descriptors. (The rest of the
// non-blocking cases, which every platform is held to, are in
// platform_fault_test.cc.)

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

}  // namespace
