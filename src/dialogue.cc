#include "dialogue.h"

#include <istream>
#include <ostream>

#include "plain_io.h"
#include "rocket.h"

namespace {

// 0xAA and 0xA8 are the trade mark and registered signs of the Mac OS Roman
// character set; they go out as single bytes, whatever the console makes of them.
// The banner's v0.2b is the program's version, part of the dialogue: a release
// that changes no byte of the dialogue keeps it (doc/RELEASING.md).
constexpr std::string_view kBanner =
    "Quillora\xAA Brellisto v0.2b by the backyard rocketry workbench\n\n";
constexpr std::string_view kClosing =
    "Thanks for using Quillora\xA8 May all your rockets land softly.\a";

constexpr std::string_view kYesNo = "(y/n) -> ";

// Only A to Z fold, whatever the locale says about other bytes.
char foldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One rocket, from the form question to the again question. Returns true when
// the user asks for another rocket.
bool runPass(std::istream& in, std::ostream& out, Rocket& rocket) {
  const auto form = askLetter(in, out, "\nDo you want an X-form or circular 'chute?",
                              "(x/c) -> ", 'x', 'c');
  if (!form) return false;
  const auto drogue =
      askLetter(in, out, "\nWill your rocket use a drogue 'chute? ", kYesNo, 'y', 'n');
  if (!drogue || !rocket.getWeight(in, out)) return false;

  rocket.sizeDrogue(*drogue);
  if (*form == 'c') {
    rocket.sizeCircular();
  } else {
    rocket.sizeXForm();
  }
  rocket.showSizes(out);

  plain_io::flushLine(out);
  const auto note =
      askLetter(in, out, "See note about rocket parachute sizes?", kYesNo, 'y', 'n');
  if (!note) return false;
  if (*note == 'y') Rocket::showNote(out);

  const auto again = askLetter(
      in, out, "\nCalculate a parachute size for another rocket?\n", kYesNo, 'y', 'n');
  return again == 'y';
}

}  // namespace

std::optional<char> askLetter(std::istream& in, std::ostream& out,
                              std::string_view question, std::string_view prompt,
                              char first, char second) {
  plain_io::write(out, question);
  char answer = ' ';
  while (answer != first && answer != second) {
    // Flushing here both shows the prompt before we block and surfaces a
    // failed write before we ask for more input that nobody would see.
    if (!plain_io::flush(plain_io::write(out, prompt))) return std::nullopt;
    char typed = 0;
    if (!plain_io::readLetter(in, typed)) return std::nullopt;
    answer = foldCase(typed);
  }
  return answer;
}

void runDialogue(std::istream& in, std::ostream& out) {
  plain_io::write(out, kBanner);
  Rocket rocket;
  while (runPass(in, out, rocket)) {
  }
  plain_io::flushLine(out);
  plain_io::write(out, kClosing);
}
