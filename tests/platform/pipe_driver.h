// Another program drives quillora through pipes, answering each prompt only
// once it has seen it: every prompt must be flushed before quillora waits.

#ifndef QUILLORA_TESTS_PIPE_DRIVER_H_
#define QUILLORA_TESTS_PIPE_DRIVER_H_

#include <functional>
#include <string>
#include <vector>

/// Runs `command` (the built quillora when empty) with pipes for standard
/// input and output, and goes through a session one prompt at a time,
/// expecting each stretch of output as `onPlatform` turns the native text.
void drivePromptByPrompt(
    const std::vector<std::string>& command,
    const std::function<std::string(const std::string&)>& onPlatform);

#endif  // QUILLORA_TESTS_PIPE_DRIVER_H_
