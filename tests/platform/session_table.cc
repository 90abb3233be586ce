#include "session_table.h"

#include <fstream>
#include <iterator>

#include "dialogue_text.h"

using namespace text;

namespace {

const std::string kCircular32 =
    sizes("Your 2.00 pound rocket needs a 37.73 inch circular parachute.\n");
const std::string kCircular40Drogue = sizes(
    "Your 2.50 pound rocket needs a 42.19 inch circular parachute.\n"
    "You also need a 25.57 inch drogue parachute.\n");

std::string xForm(const char* pounds, const char* diameter) {
  return sizes(std::string("Your ") + pounds + " pound rocket needs a " + diameter +
               " inch x-form parachute.\n");
}

const std::string kXForm7 = xForm("0.44", "22.95");
const std::string kXFormLargest = xForm("134217727.94", "402013.00");

std::string readGolden(const char* name) {
  std::ifstream file(std::string(QUILLORA_GOLDEN_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The session the README shows, kept as a pair of files that the package and
// page tests read too. The table's outputs leave out the banner; a golden
// output that does not start with it is kept whole, so that the case fails.
Session goldenSession() {
  std::string output = readGolden("one-rocket.output");
  if (output.compare(0, kBanner.size(), kBanner) == 0) output.erase(0, kBanner.size());
  return {"OneRocketAsInTheReadme", readGolden("one-rocket.input"), output};
}

}  // namespace

const std::vector<Session>& sessionTable() {
  static const std::vector<Session> table = {
      {"WholeRunCircular", "c\nn\n32\nn\nn\n",
       kAsked + kWeight + kCircular32 + kDeclineAll},
      {"UpperCaseAnswers", "C\nY\n40\nY\nN\n",
       kAsked + kWeight + kCircular40Drogue + kNoNote + kNote + kAgainOnce + kClosing},
      {"RejectedLettersRepeatOnlyThePrompt", "q\n1\n?\nx\nq\nn\n40\nn\nn\n",
       kForm + repeat(kXC, 4) + kDrogue + repeat(kYN, 2) + kWeight + kXForm40 +
           kDeclineAll},
      {"RejectedLettersOnOneLine", "qx\nn\n40\nn\nn\n",
       kForm + repeat(kXC, 2) + kDrogue + kYN + kWeight + kXForm40 + kDeclineAll},
      {"YesAtNoteLeavesEAndSForTheAgainQuestion", "x\nn\n40\nyes\nn\n",
       kAsked + kWeight + kXForm40 + kNoNote + kNote + kAgain + repeat(kYN, 3) +
           kClosing},
      {"EmptyLinesAreSkippedSilently", "\n\nx\n\n \t\nn\n\n\n40\n\nn\n\nn\n",
       kAsked + kWeight + kXForm40 + kDeclineAll},
      {"TwoRocketsBannerOnceDrogueCleared", "c\ny\n40\nn\ny\nx\nn\n40\nn\nn\n",
       kAsked + kWeight + kCircular40Drogue + kNoNote + kAgainOnce + kAsked + kWeight +
           kXForm40 + kDeclineAll},
      {"ZeroAndNegativeWeightsAskAgain", "x\nn\n0\n-5\n40\nn\nn\n",
       kAsked + repeat(kWeight, 3) + kXForm40 + kDeclineAll},
      {"SmallestNegativeWeightAsksAgain", "x\nn\n-2147483648\n40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"LargestWeight", "x\nn\n2147483647\nn\nn\n",
       kAsked + kWeight + kXFormLargest + kDeclineAll},
      {"DecimalWeightLeavesTheFractionForTheNextQuestion", "x\nn\n12.5\nn\nn\n",
       kAsked + kWeight + xForm("0.75", "30.05") + kNoteQuestion + repeat(kYN, 3) +
           kAgainOnce + kClosing},
      {"UnitAfterWeightIsLeftForTheNextQuestion", "x\nn\n12oz\nn\nn\n",
       kAsked + kWeight + xForm("0.75", "30.05") + kNoteQuestion + repeat(kYN, 3) +
           kAgainOnce + kClosing},
      {"LeadingZeros", "x\nn\n007\nn\nn\n", kAsked + kWeight + kXForm7 + kDeclineAll},
      {"PlusSign", "x\nn\n+40\nn\nn\n", kAsked + kWeight + kXForm40 + kDeclineAll},
      {"NoDigitGrouping", "x\nn\n1,000\nn\nn\n",
       kAsked + kWeight + xForm("0.06", "8.68") + kNoteQuestion + repeat(kYN, 5) +
           kAgainOnce + kClosing},
      {"CrLfInput", "c\r\nn\r\n32\r\nn\r\nn\r\n",
       kAsked + kWeight + kCircular32 + kDeclineAll},

      // A weight that cannot be read costs one extra prompt and the rest of its line.
      {"LettersAtWeight", "x\nn\nabc 7\n40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"LoneSignAtWeight", "x\nn\n-\n40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"DoubleSignAtWeight", "x\nn\n+-5\n40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"OutOfRangeWeightIsNeverTaken", "x\nn\n99999999999 7\n40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"OutOfRangeNegativeWeight", "x\nn\n-99999999999\n40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"JustOutOfRange", "x\nn\n2147483648\n40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},

      // The limits with another number after them on the line: a weight in
      // range leaves it for the next read; one out of range costs the whole
      // line, so the 40 is never taken and the 7 on the next line is.
      {"SmallestWeightThenAnother", "x\nn\n-2147483648 40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"NextToSmallestThenAnother", "x\nn\n-2147483647 40\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm40 + kDeclineAll},
      {"BelowSmallestThenAnother", "x\nn\n-2147483649 40\n7\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm7 + kDeclineAll},
      {"FurtherBelowSmallestThenAnother", "x\nn\n-2147483650 40\n7\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm7 + kDeclineAll},
      {"LargestWeightThenAnother", "x\nn\n2147483647 40\nn\nn\n",
       kAsked + kWeight + kXFormLargest + kNoteQuestion + repeat(kYN, 3) + kAgainOnce +
           kClosing},
      {"AboveLargestThenAnother", "x\nn\n2147483648 40\n7\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm7 + kDeclineAll},
      {"FurtherAboveLargestThenAnother", "x\nn\n2147483649 40\n7\nn\nn\n",
       kAsked + repeat(kWeight, 2) + kXForm7 + kDeclineAll},

      // End of input ends the run at once with the closing text.
      {"NoInputAtAll", "", kForm + kXC + kClosing},
      {"OnlyBlankLines", "\n\n \n", kForm + kXC + kClosing},
      {"EndAtDrogue", "x", kForm + kXC + kDrogue + kYN + kClosing},
      {"EndAtWeight", "x\nn\n", kAsked + kWeight + kClosing},
      {"WeightRunningToTheEndIsTaken", "x\nn\n40",
       kAsked + kWeight + kXForm40 + kNoNote + kClosing},
      {"ZeroRunningToTheEnd", "x\nn\n0", kAsked + repeat(kWeight, 2) + kClosing},
      {"EndAfterLoneSign", "x\nn\n-", kAsked + kWeight + kClosing},
      {"EndInsideDiscardedLine", "x\nn\nabc", kAsked + kWeight + kClosing},
      {"EndAfterDiscardedLine", "x\nn\nabc\n", kAsked + repeat(kWeight, 2) + kClosing},
      {"EndInsideOutOfRangeNumber", "x\nn\n99999999999", kAsked + kWeight + kClosing},
      {"EndAtNote", "x\nn\n40\n", kAsked + kWeight + kXForm40 + kNoNote + kClosing},
      {"EndAtAgain", "x\nn\n40\ny\n",
       kAsked + kWeight + kXForm40 + kNoNote + kNote + kAgainOnce + kClosing},
      {"EndAfterRejectedAnswer", "x\nn\n40\nn\nq",
       kAsked + kWeight + kXForm40 + kNoNote + kAgain + repeat(kYN, 2) + kClosing},
      goldenSession(),
  };
  return table;
}

const std::vector<Session>& nearTieTable() {
  // Weights whose square root lands a hair from a tie at the second decimal:
  // the printed diameter is right only if every step rounds to a double.
  // Each rocket has a drogue; the form and the result lines differ.
  const auto nearTie = [](const char* name, const char* form, const char* ounces,
                          const char* results) {
    return Session{name, std::string(form) + "\ny\n" + ounces + "\nn\nn\n",
                   kAsked + kWeight + sizes(results) + kDeclineAll};
  };
  static const std::vector<Session> table = {
      nearTie("XForm367740", "x", "367740",
              "Your 22983.75 pound rocket needs a 5260.72 inch x-form parachute.\n"
              "You also need a 2451.60 inch drogue parachute.\n"),
      nearTie("XForm767260", "x", "767260",
              "Your 47953.75 pound rocket needs a 7598.83 inch x-form parachute.\n"
              "You also need a 3541.20 inch drogue parachute.\n"),
      nearTie("XForm3309660", "x", "3309660",
              "Your 206853.75 pound rocket needs a 15782.17 inch x-form parachute.\n"
              "You also need a 7354.80 inch drogue parachute.\n"),
      nearTie("Circular1581943730", "c", "1581943730",
              "Your 98871483.12 pound rocket needs a 265313.07 inch circular parachute.\n"
              "You also need a 160795.80 inch drogue parachute.\n"),
  };
  return table;
}
