// libFuzzer target: the whole dialogue in memory on arbitrary input bytes.
// Whatever the input, the run ends, is framed by the banner and the closing
// text, writes output in proportion to its input, and prints every result in
// its fixed two-decimal form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "dialogue.h"
#include "dialogue_text.h"

namespace {

using text::kBanner;
using text::kClosing;

// A rocket takes at least five input bytes ("xn1yy") and writes well under a
// kilobyte; a rejected answer takes one byte and writes one prompt. Even no
// input at all gets the banner, the first question and the closing text.
constexpr std::size_t kOutputPerInputByte = 200;
constexpr std::size_t kOutputForNoInput = 256;

void check(bool ok) {
  if (!ok) std::abort();
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  runDialogue(in, out);
  const std::string output = out.str();

  check(startsWith(output, kBanner));
  check(output.size() >= kClosing.size() &&
        output.compare(output.size() - kClosing.size(), kClosing.size(), kClosing) == 0);
  check(output.size() <= kOutputForNoInput + kOutputPerInputByte * size);

  static const std::regex result(
      "Your [0-9]+\\.[0-9]{2} pound rocket needs a [0-9]+\\.[0-9]{2} inch "
      "(circular|x-form) parachute\\.");
  static const std::regex drogue(
      "You also need a [0-9]+\\.[0-9]{2} inch drogue parachute\\.");
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (startsWith(line, "Your ") && line.find(" pound rocket") != std::string::npos) {
      check(std::regex_match(line, result));
    } else if (startsWith(line, "You also")) {
      check(std::regex_match(line, drogue));
    }
  }
  return 0;
}
