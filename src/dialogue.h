// The question-and-answer run: banner, one pass per rocket, closing line.

#ifndef QUILLORA_DIALOGUE_H_
#define QUILLORA_DIALOGUE_H_

#include <iosfwd>
#include <optional>
#include <string_view>

/// Writes `question` once, then `prompt` before every read until the next
/// non-blank character from `in`, folded to lower case, is `first` or `second`.
/// Returns that letter, or nothing when input ended or failed, or output failed.
std::optional<char> askLetter(std::istream& in, std::ostream& out,
                              std::string_view question, std::string_view prompt,
                              char first, char second);

/// Runs the whole dialogue until the user declines another rocket or input
/// runs out; always ends with the closing line. Errors stay in the streams'
/// states for the caller to report.
void runDialogue(std::istream& in, std::ostream& out);

#endif  // QUILLORA_DIALOGUE_H_
