// The build for another machine that target_tests runs, as its command line
// names it: a launcher (qemu-user, Wine, node) and the program.

#ifndef QUILLORA_TESTS_TARGET_H_
#define QUILLORA_TESTS_TARGET_H_

#include <string>
#include <vector>

struct Target {
  std::vector<std::string> command;  ///< the launcher and its arguments, then the program
  bool crlf = false;                 ///< whether its line breaks are CR LF (Windows)

  /// The launcher's own name ("wine", "node", "qemu-aarch64"), or "" if none.
  std::string launcher() const;
  /// `text` with its line feeds as the target writes and reads them.
  std::string lineBreaks(const std::string& text) const;
};

/// The target of this run of target_tests.
const Target& target();

#endif  // QUILLORA_TESTS_TARGET_H_
