// Whole sessions against the built program: exact input bytes in, every
// output byte and the exit status checked.

#include <gtest/gtest.h>

#include "dialogue_text.h"
#include "program_runner.h"
#include "session_table.h"

using namespace text;

namespace {

// Runs once for each Session in the two tables below, with `command` left empty so that the built
// quillora is started.
class SessionTest : public testing::TestWithParam<Session> {};

TEST_P(SessionTest, WritesExactlyTheDialogue) {
  const Session& session = GetParam();
  Launch launch;
  launch.input = session.input;
  const Outcome outcome = runQuillora(launch);
  EXPECT_EQ(outcome.out, kBanner + session.output);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(Table, SessionTest, testing::ValuesIn(sessionTable()),
                         [](const auto& info) { return std::string(info.param.name); });
// A prefix of its own keeps these cases apart from the first table's, even if both used the same
// name.
INSTANTIATE_TEST_SUITE_P(NearTies, SessionTest, testing::ValuesIn(nearTieTable()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArgumentsTest, AreIgnored) {
  Launch launch;
  // A filled `command` goes through execvp, so the program's path must come first, as argv[0].
  launch.command = {quilloraPath(), "--help", "-v", "weights.txt"};
  launch.input = kOneXForm40.input;
  const Outcome outcome = runQuillora(launch);
  // Compared without adding kBanner, unlike the table's outputs: this text must hold the whole
  // output.
  EXPECT_EQ(outcome.out, kOneXForm40.output);
  EXPECT_EQ(outcome.exitCode, 0);
}

}  // namespace
