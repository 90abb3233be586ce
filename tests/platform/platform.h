// The platform whose program platform_tests runs, as its command line names
// it: a launcher (qemu-user, Wine, node) where it needs one, and the program.

#ifndef QUILLORA_TESTS_PLATFORM_H_
#define QUILLORA_TESTS_PLATFORM_H_

#include <string>
#include <vector>

struct Platform {
  std::vector<std::string> command;  ///< the launcher and its arguments, then the program
  bool crlf = false;                 ///< whether its line breaks are CR LF (Windows)

  /// The launcher's own name ("wine", "node", "qemu-aarch64"), or "" if none.
  std::string launcher() const;
  /// `text` with its line feeds as the platform writes and reads them.
  std::string lineBreaks(const std::string& text) const;
};

/// The platform of this run of platform_tests.
const Platform& platform();

struct Launch;
struct Outcome;
/// Runs `launch` through the platform's launcher. Under a heavily loaded
/// machine Wine now and then starts nothing: status 1, and not a byte on
/// either stream, which the program itself never ends with (a failure of its
/// own says why on standard error). Such a start is said on standard error
/// and made once more; anything else is the program's outcome.
Outcome runThroughLauncher(const Launch& launch);

#endif  // QUILLORA_TESTS_PLATFORM_H_
