// The native program driven through pipes, one prompt at a time.

#include <gtest/gtest.h>

#include "pipe_driver.h"

namespace {

TEST(PipeTest, EveryPromptArrivesBeforeTheProgramWaits) {
  drivePromptByPrompt({}, [](const std::string& text) { return text; });
}

}  // namespace
