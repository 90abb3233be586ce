// The Windows executable under Wine, on the same sessions as the native one:
// every line break goes out as CR LF and CR LF comes back in as one line break,
// while every other byte, 0xAA, 0xA8 and the bell among them, stays as it is.

#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogue_text.h"
#include "program_runner.h"
#include "session_table.h"

using namespace text;

namespace {

// Line feeds as Windows writes them: each one not already after a carriage
// return gets one.
std::string crlf(const std::string& text) {
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}

Outcome runUnderWine(const std::string& input) {
  Launch launch;
  launch.command = {"wine", QUILLORA_WINDOWS_EXE};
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

class WindowsSessionTest : public testing::TestWithParam<Session> {};

TEST_P(WindowsSessionTest, WritesCrLfLineBreaks) {
  const Session& session = GetParam();
  const Outcome outcome = runUnderWine(crlf(session.input));
  EXPECT_EQ(outcome.out, crlf(kBanner + session.output));
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, WindowsSessionTest, testing::ValuesIn(sessionTable()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsBytesTest, BareLineFeedsAreReadToo) {
  const Outcome outcome = runUnderWine("x\nn\n40\nn\nn\n");
  EXPECT_EQ(outcome.out,
            crlf(kBanner + kAsked + kWeight +
                 sizes("Your 2.50 pound rocket needs a 54.87 inch x-form parachute.\n") +
                 kNoNote + kAgainOnce + kClosing));
}

TEST(WindowsBytesTest, MarksAndBellAreSingleBytes) {
  const Outcome outcome = runUnderWine("");
  EXPECT_EQ(outcome.out.substr(0, 10), "Quillora\xAA ");
  EXPECT_NE(outcome.out.find("Quillora\xA8 May"), std::string::npos);
  EXPECT_EQ(outcome.out.back(), '\a');
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new WineServer);
  return RUN_ALL_TESTS();
}
