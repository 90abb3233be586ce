// Whole sessions against the program of any platform, run through its
// launcher (none for this machine's own; qemu-user for another architecture,
// Wine for Windows, node for WebAssembly): exact input bytes in, every output
// byte and the exit status checked. On Windows every line break goes out as
// CR LF and CR LF comes back in as one line break; every other byte, 0xAA,
// 0xA8 and the bell among them, stays as it is everywhere.

#include <gtest/gtest.h>

#include "dialogue_text.h"
#include "pipe_driver.h"
#include "platform.h"
#include "program_runner.h"
#include "session_table.h"

using namespace text;

namespace {

std::string onPlatform(const std::string& text) { return platform().lineBreaks(text); }

Outcome runOnPlatform(const std::string& input) {
  Launch launch;
  launch.command = platform().command;
  launch.input = input;
  return runThroughLauncher(launch);
}

class PlatformSessionTest : public testing::TestWithParam<Session> {};

TEST_P(PlatformSessionTest, WritesExactlyTheDialogue) {
  const Session& session = GetParam();
  const Outcome outcome = runOnPlatform(onPlatform(session.input));
  EXPECT_EQ(outcome.out, onPlatform(kBanner + session.output));
  EXPECT_EQ(outcome.exitCode, 0) << "standard error: " << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

const auto sessionName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Table, PlatformSessionTest, testing::ValuesIn(sessionTable()),
                         sessionName);
INSTANTIATE_TEST_SUITE_P(NearTies, PlatformSessionTest, testing::ValuesIn(nearTieTable()),
                         sessionName);

TEST(PlatformArgumentsTest, AreIgnored) {
  Launch launch;
  launch.command = platform().command;
  for (const char* argument : {"--help", "-v", "weights.txt"})
    launch.command.push_back(argument);
  launch.input = onPlatform(kOneXForm40.input);
  const Outcome outcome = runThroughLauncher(launch);
  EXPECT_EQ(outcome.out, onPlatform(kOneXForm40.output));
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST(PlatformPipeTest, EveryPromptArrivesBeforeTheProgramWaits) {
  drivePromptByPrompt(platform().command, onPlatform);
}

TEST(PlatformBytesTest, BareLineFeedsAreReadToo) {
  if (!platform().crlf) GTEST_SKIP() << "line feeds are all there is here";
  const Outcome outcome = runOnPlatform(kOneXForm40.input);
  EXPECT_EQ(outcome.out, onPlatform(kOneXForm40.output));
}

TEST(PlatformBytesTest, MarksAndBellAreSingleBytes) {
  const Outcome outcome = runOnPlatform("");
  ASSERT_FALSE(outcome.out.empty());
  EXPECT_EQ(outcome.out.substr(0, 10), "Quillora\xAA ");
  EXPECT_NE(outcome.out.find("Quillora\xA8 May"), std::string::npos);
  EXPECT_EQ(outcome.out.back(), '\a');
}

}  // namespace
