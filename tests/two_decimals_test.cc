// The report's own number formatting, held to the C library's "%.2f" (exact
// and rounding a tie to even here, as glibc is) and to fixed texts that hold
// on every platform.

#include "two_decimals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "rocket.h"

namespace {

std::string ours(double value) {
  std::string text = "=";  // appended to, not replaced
  appendTwoDecimals(text, value);
  return text.substr(1);
}

std::string library(double value) {
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.2f", value);
  return digits;
}

// Counts the values that differ, and shows the first few.
class AgainstLibrary {
 public:
  void check(double value) {
    const std::string got = ours(value);
    const std::string want = library(value);
    if (got == want) return;
    if (++differ_ <= 10) {
      ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << ": ours " << got
                    << ", the C library's " << want;
    }
  }
  ~AgainstLibrary() { EXPECT_EQ(differ_, 0) << "values written otherwise than %.2f"; }

 private:
  int differ_ = 0;
};

TEST(TwoDecimalsTest, FixedTexts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.00"},
      {0.004, "0.00"},
      {0.125, "0.12"},    // a tie: to the even digit
      {0.375, "0.38"},    // a tie: to the even digit
      {25.875, "25.88"},  // 414 ounces
      {0.005, "0.01"},    // just above 0.005 as a double
      {0.015, "0.01"},    // just below 0.015 as a double
      {1.005, "1.00"},    // just below
      {2.5, "2.50"},
      {42.188406, "42.19"},
      {99.995, "100.00"},  // just above: a carry through every digit
      {402012.999654, "402013.00"},
      {134217727.9375, "134217727.94"},
      {1e15 + 0.125, "1000000000000000.12"},
      {9007199254740991.0, "9007199254740991.00"},  // the last of the exact range
      {std::numeric_limits<double>::denorm_min(), "0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ours(c.value), c.text) << c.value;
}

TEST(TwoDecimalsTest, OutsideTheExactRangeAsTheLibraryWritesIt) {
  for (double value :
       {-0.0, -2.5, 9007199254740992.0, 1e300, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ours(value), library(value)) << value;
  }
}

// Every number the report writes for the lightest two hundred thousand
// weights, the heaviest hundred thousand, and weights spread over the rest.
TEST(TwoDecimalsTest, EveryWeightsNumbersAsTheLibraryWritesThem) {
  AgainstLibrary numbers;
  auto check = [&numbers](std::int32_t ounces) {
    Rocket rocket;
    rocket.ounces = ounces;
    rocket.ouncesToPounds();
    rocket.sizeDrogue('y');
    numbers.check(rocket.pounds);
    numbers.check(rocket.drogueDiameter);
    rocket.sizeCircular();
    numbers.check(rocket.chuteDiameter);
    rocket.sizeXForm();
    numbers.check(rocket.chuteDiameter);
  };
  const std::int32_t heaviest = std::numeric_limits<std::int32_t>::max();
  for (std::int32_t ounces = 1; ounces <= 200000; ++ounces) check(ounces);
  for (std::int32_t ounces = heaviest - 100000; ounces < heaviest; ++ounces)
    check(ounces);
  check(heaviest);
  for (std::int32_t ounces = 200001; ounces < heaviest - 100000; ounces += 10007) {
    check(ounces);
  }
}

// The doubles on each side of a value halfway between two hundredths, a few
// units in the last place away, and the halfway values a double holds.
TEST(TwoDecimalsTest, NearTiesAsTheLibraryWritesThem) {
  AgainstLibrary numbers;
  for (std::int64_t k = 0; k < 200000; ++k) {
    const double tie = (2.0 * static_cast<double>(k) + 1.0) / 200.0;
    double below = tie;
    double above = tie;
    for (int step = 0; step < 4; ++step) {
      numbers.check(below);
      numbers.check(above);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
    }
    numbers.check(static_cast<double>(k) + 0.125);
    numbers.check(static_cast<double>(k) + 0.375);
    numbers.check(static_cast<double>(k) * 1e9 + 0.625);
  }
}

// Doubles of every exponent in the exact range, from their bits.
TEST(TwoDecimalsTest, RandomDoublesAsTheLibraryWritesThem) {
  AgainstLibrary numbers;
  std::mt19937_64 bits(20261219);
  std::uniform_int_distribution<std::uint64_t> exponent(0, 1023 + 52);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t pattern = (exponent(bits) << 52) | (bits() >> 12);
    double value = 0;
    static_assert(sizeof value == sizeof pattern);
    std::memcpy(&value, &pattern, sizeof value);
    numbers.check(value);
  }
}

}  // namespace
