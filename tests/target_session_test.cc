// A build made for another machine, run here through its launcher (qemu-user
// for another architecture, Wine for Windows), on the same sessions as the
// native program. On Windows every line break goes out as CR LF and CR LF
// comes back in as one line break; every other byte, 0xAA, 0xA8 and the bell
// among them, stays as it is everywhere.
//
// Usage: target_tests [--crlf] LAUNCHER... PROGRAM

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogue_text.h"
#include "pipe_driver.h"
#include "program_runner.h"
#include "session_table.h"

using namespace text;

namespace {

std::vector<std::string> targetCommand;
bool crlfLineBreaks = false;

// Line feeds as Windows writes them: each one not already after a carriage
// return gets one. Elsewhere, the text as it is.
std::string onTarget(const std::string& text) {
  if (!crlfLineBreaks) return text;
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}

Outcome runOnTarget(const std::string& input) {
  Launch launch;
  launch.command = targetCommand;
  launch.input = input;
  return runQuillora(launch);
}

// Preparing a Wine prefix takes seconds; a persistent server makes every run
// after it quick.
class WineServer : public testing::Environment {
 public:
  void SetUp() override {
    // wineserver says no when a server for the prefix already runs: fine too.
    std::system("wineserver --persistent");
    ASSERT_EQ(std::system("wineboot --init >/dev/null 2>&1"), 0);
  }
  void TearDown() override { std::system("wineserver --kill"); }
};

class TargetSessionTest : public testing::TestWithParam<Session> {};

TEST_P(TargetSessionTest, WritesExactlyTheDialogue) {
  const Session& session = GetParam();
  const Outcome outcome = runOnTarget(onTarget(session.input));
  EXPECT_EQ(outcome.out, onTarget(kBanner + session.output));
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
}

const auto sessionName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Table, TargetSessionTest, testing::ValuesIn(sessionTable()),
                         sessionName);
INSTANTIATE_TEST_SUITE_P(NearTies, TargetSessionTest, testing::ValuesIn(nearTieTable()),
                         sessionName);

TEST(TargetPipeTest, EveryPromptArrivesBeforeTheProgramWaits) {
  drivePromptByPrompt(targetCommand, onTarget);
}

TEST(TargetBytesTest, BareLineFeedsAreReadToo) {
  if (!crlfLineBreaks) GTEST_SKIP() << "line feeds are all there is here";
  const Outcome outcome = runOnTarget("x\nn\n40\nn\nn\n");
  EXPECT_EQ(
      outcome.out,
      onTarget(kBanner + kAsked + kWeight +
               sizes("Your 2.50 pound rocket needs a 54.87 inch x-form parachute.\n") +
               kNoNote + kAgainOnce + kClosing));
}

TEST(TargetBytesTest, MarksAndBellAreSingleBytes) {
  const Outcome outcome = runOnTarget("");
  ASSERT_FALSE(outcome.out.empty());
  EXPECT_EQ(outcome.out.substr(0, 10), "Quillora\xAA ");
  EXPECT_NE(outcome.out.find("Quillora\xA8 May"), std::string::npos);
  EXPECT_EQ(outcome.out.back(), '\a');
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--crlf") == 0) {
      crlfLineBreaks = true;
    } else {
      targetCommand.push_back(argv[i]);
    }
  }
  if (targetCommand.empty()) {
    std::fprintf(stderr, "usage: %s [--crlf] LAUNCHER... PROGRAM\n", argv[0]);
    return 2;
  }
  if (targetCommand.front() == "wine") testing::AddGlobalTestEnvironment(new WineServer);
  return RUN_ALL_TESTS();
}
