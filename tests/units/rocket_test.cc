// The sizing rules and the report, in memory.

#include "rocket.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "dialogue_text.h"

namespace {

// One row of expected results for both chute forms. The three diameters are rounded to six
// decimals, while pounds is exact, because a sixteenth of a 32-bit integer always fits in a
// double.
struct Weight {
  std::int32_t ounces;
  double pounds, circular, xForm, drogue;
  const char* circularLine;  // the report for a circular chute with a drogue
  const char* xFormLine;     // the report for an X-form chute without one
};

// Diameters grow with the square root of the weight: 16 times the ounces, from 1 to 16, gives 4
// times the circular size, 6.670573 to 26.682291. The last row is the largest value a 32-bit
// signed ounce count can hold.
const Weight kWeights[] = {
    {1, 0.0625, 6.670573, 8.675113, 4.042771,
     "Your 0.06 pound rocket needs a 6.67 inch circular parachute.\n"
     "You also need a 4.04 inch drogue parachute.\n",
     "Your 0.06 pound rocket needs a 8.68 inch x-form parachute.\n"},
    {16, 1.0, 26.682291, 34.700454, 16.171085,
     "Your 1.00 pound rocket needs a 26.68 inch circular parachute.\n"
     "You also need a 16.17 inch drogue parachute.\n",
     "Your 1.00 pound rocket needs a 34.70 inch x-form parachute.\n"},
    {40, 2.5, 42.188406, 54.866235, 25.568731,
     "Your 2.50 pound rocket needs a 42.19 inch circular parachute.\n"
     "You also need a 25.57 inch drogue parachute.\n",
     "Your 2.50 pound rocket needs a 54.87 inch x-form parachute.\n"},
    {2147483647, 134217727.9375, 309120.675462, 402012.999654, 187345.863916,
     "Your 134217727.94 pound rocket needs a 309120.68 inch circular parachute.\n"
     "You also need a 187345.86 inch drogue parachute.\n",
     "Your 134217727.94 pound rocket needs a 402013.00 inch x-form parachute.\n"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Weight& weight, std::ostream* os) {
  *os << weight.ounces << " ounces";
}

class SizingTest : public testing::TestWithParam<Weight> {
 protected:
  // Runs the sizing steps on a fresh rocket for the current row. The pounds are worked out before
  // any diameter is sized, and every form other than 'c' takes the X-form branch.
  Rocket rocketOf(char form, char drogue) const {
    Rocket rocket;
    rocket.ounces = GetParam().ounces;
    rocket.ouncesToPounds();
    rocket.sizeDrogue(drogue);
    if (form == 'c') {
      rocket.sizeCircular();
    } else {
      rocket.sizeXForm();
    }
    return rocket;
  }
};

TEST_P(SizingTest, Rules) {
  const Weight& w = GetParam();
  const Rocket circular = rocketOf('c', 'y');
  EXPECT_EQ(circular.pounds, w.pounds);
  // The tolerance covers the rounding of the table's figures, at most half of 1e-6, so an exact
  // comparison would fail here.
  EXPECT_NEAR(circular.chuteDiameter, w.circular, 1e-6);
  EXPECT_NEAR(circular.drogueDiameter, w.drogue, 1e-6);
  EXPECT_EQ(circular.chuteForm, 0);  // the stored values are fixed: 0 and 1

  const Rocket xForm = rocketOf('x', 'n');
  EXPECT_NEAR(xForm.chuteDiameter, w.xForm, 1e-6);
  EXPECT_EQ(xForm.drogueDiameter, 0.0);
  EXPECT_EQ(xForm.chuteForm, 1);
}

TEST_P(SizingTest, Report) {
  std::ostringstream out;
  rocketOf('c', 'y').showSizes(out);
  EXPECT_EQ(out.str(), std::string("\n\n") + GetParam().circularLine);

  // This empties the text but keeps the stream's format flags, so the second report starts from
  // whatever the first one set.
  out.str("");
  rocketOf('x', 'n').showSizes(out);
  EXPECT_EQ(out.str(), std::string("\n\n") + GetParam().xFormLine);
}

INSTANTIATE_TEST_SUITE_P(Weights, SizingTest, testing::ValuesIn(kWeights),
                         [](const auto& info) {
                           // The ounces become the test name's suffix, so each row needs a
                           // different, non-negative weight: GoogleTest rejects duplicate names
                           // and a minus sign.
                           return std::to_string(info.param.ounces);
                         });

TEST(SizingTest, OnlyYesAsksForADrogue) {
  // Capital 'Y' is among the refusals: the answer is case-sensitive.
  for (char answer : {'n', ' ', 'Y', 'x'}) {
    Rocket rocket;
    rocket.drogueDiameter = 12.0;  // left over from an earlier rocket
    rocket.ounces = 40;
    rocket.ouncesToPounds();
    // A refusal has to write zero, not merely skip the sizing, or the 12.0 set above would
    // survive.
    rocket.sizeDrogue(answer);
    EXPECT_EQ(rocket.drogueDiameter, 0.0) << answer;
  }
}

TEST(ReportTest, FormatIsSetOnEveryCallWhateverTheStreamHad) {
  std::ostringstream out;
  // With these settings left in force, 1 pound would print as 1.000000000e+00.
  out << std::scientific << std::setprecision(9);
  Rocket rocket;
  rocket.ounces = 16;
  rocket.ouncesToPounds();
  rocket.sizeDrogue('n');
  rocket.sizeXForm();
  rocket.showSizes(out);
  EXPECT_EQ(out.str(),
            "\n\nYour 1.00 pound rocket needs a 34.70 inch x-form parachute.\n");
  // And it stays so for the rest of the run: whatever else writes numbers
  // to the stream writes them with two decimals too.
  EXPECT_EQ(out.flags() & std::ios::floatfield, std::ios::fixed);
  EXPECT_TRUE(out.flags() & std::ios::showpoint);
  EXPECT_EQ(out.precision(), 2);
  out.str("");
  // A default stream would write 2.5, so the extra zero shows the format outlived the call.
  out << 2.5;
  EXPECT_EQ(out.str(), "2.50");
}

TEST(ReportTest, Note) {
  std::ostringstream out;
  Rocket::showNote(out);
  EXPECT_EQ(out.str(), text::kNote);
}

}  // namespace
