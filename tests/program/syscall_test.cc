// What the program costs the system: one write call per flush point and no
// more, and reads that fill the input buffer. The same output can come from
// many more system calls (a buffer a few bytes long, say), which no byte
// comparison would ever notice.

#include <gtest/gtest.h>

#include <fstream>

#include "program_runner.h"

namespace {

// One rocket: X-form, no drogue, 40 ounces, no note, and another rocket
// unless it is the last.
std::string rockets(int count) {
  std::string input;
  for (int i = 1; i <= count; ++i)
    input += i < count ? "x\nn\n40\nn\ny\n" : "x\nn\n40\nn\nn\n";
  return input;
}

// Where such a rocket's dialogue flushes (the order is pinned in memory by
// RunDialogueTest.FlushesExactlyWhereTheDialogueSays): the form, drogue and
// weight prompts, the line break before the weight prompt, the two line
// breaks before the result, the line break before the note question, and
// the note and again prompts.
constexpr long kFlushesPerRocket = 9;
constexpr long kInputBuffer = 4096;

TEST(SystemCallTest, OneWritePerFlushAndReadsAWholeBufferAtATime) {
  if (!std::ifstream("/proc/self/io"))
    GTEST_SKIP() << "no /proc/PID/io to count calls with";
  Launch one, many;
  one.input = rockets(1);
  many.input = rockets(1000);
  const Outcome small = runQuillora(one);
  const Outcome large = runQuillora(many);
  ASSERT_EQ(small.exitCode, 0);
  ASSERT_EQ(large.exitCode, 0);
  ASSERT_GE(small.writeCalls, 0);
  ASSERT_GE(large.writeCalls, 0);
  // Whatever start-up and the end of the run cost is the same for both.
  EXPECT_EQ(large.writeCalls - small.writeCalls, 999 * kFlushesPerRocket);
  const long extraInput = static_cast<long>(many.input.size() - one.input.size());
  EXPECT_LE(large.readCalls - small.readCalls, extraInput / kInputBuffer + 2)
      << "read calls " << small.readCalls << " for one rocket, " << large.readCalls
      << " for 1000 (" << many.input.size() << " bytes of input)";
}

}  // namespace
