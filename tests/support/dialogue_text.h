// The program's texts as a user sees them, spelled out independently of the
// sources so that a changed byte in either place fails a test. The banner's
// version is the program's, not the release's number: a release that changes
// no byte of the dialogue leaves it as it is.

#ifndef QUILLORA_TESTS_DIALOGUE_TEXT_H_
#define QUILLORA_TESTS_DIALOGUE_TEXT_H_

#include <string>

namespace text {

inline const std::string kBanner =
    "Quillora\xAA Brellisto v0.2b by the backyard rocketry workbench\n\n";
inline const std::string kForm = "\nDo you want an X-form or circular 'chute?";
inline const std::string kXC = "(x/c) -> ";
inline const std::string kDrogue = "\nWill your rocket use a drogue 'chute? ";
inline const std::string kYN = "(y/n) -> ";
inline const std::string kWeight = "\nYour rocket's weight in ounces? -> ";
inline const std::string kNoteQuestion = "\nSee note about rocket parachute sizes?";
inline const std::string kNote =
    "\nNote:\n"
    "All parachute sizes are approximate.\n"
    "To make a rocket come down quicker, cut the 'chute's  diameter by 1 or 2 inches.\n"
    "To make a rocket come down slower, increase the 'chute diameter by 1 or 2 "
    "inches.\n\n";
inline const std::string kAgain = "\nCalculate a parachute size for another rocket?\n";
inline const std::string kClosing =
    "\nThanks for using Quillora\xA8 May all your rockets land softly.\a";
inline const std::string kPause = "\n \n Press Enter to continue \n";

inline std::string repeat(const std::string& piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += piece;
  return all;
}

/// The form and drogue questions answered at the first try.
inline const std::string kAsked = kForm + kXC + kDrogue + kYN;

/// The result block: two line breaks, then the given lines.
inline std::string sizes(const std::string& lines) { return "\n\n" + lines; }

/// The see-note question answered at the first try, without the note.
inline const std::string kNoNote = kNoteQuestion + kYN;
/// The again question answered at the first try.
inline const std::string kAgainOnce = kAgain + kYN;

/// The result for the rocket most tests size: X-form, no drogue, 40 ounces.
inline const std::string kXForm40 =
    sizes("Your 2.50 pound rocket needs a 54.87 inch x-form parachute.\n");

/// What follows the results when the user declines the note and another rocket.
inline const std::string kDeclineAll = kNoNote + kAgainOnce + kClosing;

/// A session's input and every byte of its output, banner included.
struct Exchange {
  std::string input;
  std::string output;
};

/// That rocket alone, the note and another rocket declined.
inline const Exchange kOneXForm40 = {"x\nn\n40\nn\nn\n",
                                     kBanner + kAsked + kWeight + kXForm40 + kDeclineAll};

/// `count` such rockets, each with the note, another asked for after all but
/// the last: a long session whose output is large for its input.
inline Exchange notedRockets(int count) {
  Exchange session{"", kBanner};
  for (int i = 1; i <= count; ++i) {
    session.input += i < count ? "x\nn\n40\ny\ny\n" : "x\nn\n40\ny\nn\n";
    session.output += kAsked + kWeight + kXForm40 + kNoNote + kNote + kAgainOnce;
  }
  session.output += kClosing;
  return session;
}

}  // namespace text

#endif  // QUILLORA_TESTS_DIALOGUE_TEXT_H_
