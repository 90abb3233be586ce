// Input that ends anywhere, against this machine's own program: the run ends
// with what it had said, never a crash or a hang. (The fault table, which
// every platform is held to, is platform_fault_test.cc.)

#include <gtest/gtest.h>

#include "dialogue_text.h"
#include "program_runner.h"

using namespace text;

namespace {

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
