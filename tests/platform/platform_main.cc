// platform_tests: the tests every platform is held to, run against its program
// through its launcher, if it needs one (this machine's own needs none).
// Usage: platform_tests [--crlf] [LAUNCHER...] PROGRAM

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform.h"
#include "program_runner.h"

namespace {

Platform thePlatform;

// Wine runs in a prefix of the tests' own, made for the run and removed after
// it: the user's own prefix and its server are never touched, and two builds
// testing at once keep apart. Preparing the prefix takes seconds; a
// persistent server makes every run after it quick, and stopping it stops
// that prefix's server alone.
class WineServer : public testing::Environment {
 public:
  void SetUp() override {
    std::string folder =
        (std::filesystem::temp_directory_path() / "quillora-wine-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr) << "no folder for a Wine prefix";
    prefix_ = folder;
    setenv("WINEPREFIX", prefix_.c_str(), 1);
    std::system("wineserver --persistent");
    ASSERT_EQ(std::system("wineboot --init >/dev/null 2>&1"), 0);
  }
  void TearDown() override {
    std::system("wineserver --kill");
    std::error_code ignored;
    std::filesystem::remove_all(prefix_, ignored);
  }

 private:
  std::string prefix_;
};

// Wine's own failures, which no program run under it can cause: a start that
// makes nothing at all (status 1, not a byte on either stream), and its
// loader's assertion as the process ends (status 127, seen once on two cores
// beside other builds). Either is said on standard error, and the run made
// once more.
const char* wineFailedItself(const Outcome& outcome) {
  if (outcome.exitCode == 1 && outcome.out.empty() && outcome.err.empty()) {
    return "Wine started nothing (status 1, no output)";
  }
  if (outcome.exitCode == 127 &&
      outcome.err.rfind("Inconsistency detected by ld.so: ", 0) == 0 &&
      outcome.err.find('\n') == outcome.err.size() - 1) {
    return "Wine's loader failed as the run ended (status 127, ld.so's assertion alone)";
  }
  return nullptr;
}

}  // namespace

const Platform& platform() { return thePlatform; }

Outcome runThroughLauncher(const Launch& launch) {
  Outcome outcome = runQuillora(launch);
  if (thePlatform.launcher() != "wine") return outcome;
  if (const char* failure = wineFailedItself(outcome)) {
    std::fprintf(stderr, "%s: run again\n", failure);
    outcome = runQuillora(launch);
  }
  return outcome;
}

std::string Platform::launcher() const {
  if (command.size() < 2) return "";
  const std::string& path = command.front();
  return path.substr(path.find_last_of('/') + 1);
}

// Line feeds as Windows writes them: each one not already after a carriage
// return gets one. Elsewhere, the text as it is.
std::string Platform::lineBreaks(const std::string& text) const {
  if (!crlf) return text;
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += '\r';
    converted += text[i];
  }
  return converted;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--crlf") == 0) {
      thePlatform.crlf = true;
    } else {
      thePlatform.command.push_back(argv[i]);
    }
  }
  // Listing the tests (CTest's discovery) needs no program.
  if (thePlatform.command.empty() && !testing::GTEST_FLAG(list_tests)) {
    std::fprintf(stderr, "usage: %s [--crlf] [LAUNCHER...] PROGRAM\n", argv[0]);
    return 2;
  }
  if (thePlatform.launcher() == "wine") testing::AddGlobalTestEnvironment(new WineServer);
  return RUN_ALL_TESTS();
}
