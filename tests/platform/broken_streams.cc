/*
 * Supplies launches with an odd standard stream and the checks that run them. Each table entry
 * pairs a launch with the text expected from it; a test takes an entry, may set its command, and
 * hands it to the matching check. Both checks run the launch and compare status, standard error
 * and, where captured, output.
 */
#include "broken_streams.h"

#include <gtest/gtest.h>

#include "dialogue_text.h"

using namespace text;

namespace {

Launch withStdin(const char* path, bool closed = false) {
  Launch launch;
  launch.stdinPath = path;
  launch.closeStdin = closed;
  return launch;
}

// Input is a whole one-rocket session, so that standard output is the only odd stream in the run.
Launch withStdout(const char* path, bool closed = false) {
  Launch launch;
  launch.input = text::kOneXForm40.input;
  launch.stdoutPath = path;
  launch.closeStdout = closed;
  return launch;
}

}  // namespace

const std::vector<BrokenStream>& brokenStreamTable() {
  static const std::vector<BrokenStream> table = {
      {"StdinIsADirectory", withStdin("/"), kForm + kXC + kClosing,
       "quillora: error reading standard input: Is a directory\n"},
      {"StdinClosed", withStdin("", true), kForm + kXC + kClosing,
       "quillora: error reading standard input: Bad file descriptor\n"},
      {"StdoutIsFull", withStdout("/dev/full"), "",
       "quillora: error writing standard output: No space left on device\n"},
      {"StdoutClosed", withStdout("", true), "",
       "quillora: error writing standard output: Bad file descriptor\n"},
  };
  return table;
}

const std::vector<BrokenStream>& nullDeviceTable() {
  // Here the expected output starts with the banner, because expectQuietSuccess compares it whole;
  // expectFailsWithOneLine adds the banner itself.
  static const std::vector<BrokenStream> table = {
      {"StdinIsTheNullDevice", withStdin("/dev/null"), kBanner + kForm + kXC + kClosing,
       ""},
      {"StdoutIsTheNullDevice", withStdout("/dev/null"), "", ""},
  };
  return table;
}

void expectQuietSuccess(const BrokenStream& c, const std::string& output) {
  const Outcome outcome = runQuillora(c.launch);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.err, "");
  if (c.launch.stdoutPath.empty() && !c.launch.closeStdout) {
    EXPECT_EQ(outcome.out, output);
  }
}

void expectFailsWithOneLine(const BrokenStream& c) {
  const Outcome outcome = runQuillora(c.launch);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, c.error);
  if (c.launch.stdoutPath.empty() && !c.launch.closeStdout) {
    EXPECT_EQ(outcome.out, kBanner + c.output);
  }
}
