// The report's own number formatting, held to the C library's "%.2f" (exact
// and rounding a tie to even here, as glibc is) and to fixed texts that hold
// on every platform.

#include "two_decimals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "two_decimals_cases.h"

namespace {

std::string ours(double value) { return std::string(TwoDecimals(value).text()); }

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

TEST(TwoDecimalsTest, EveryWeightsNumbersAsTheLibraryWritesThem) {
  AgainstLibrary numbers;
  cases::weights([&numbers](double value) { numbers.check(value); });
}

TEST(TwoDecimalsTest, NearTiesAsTheLibraryWritesThem) {
  AgainstLibrary numbers;
  cases::nearTies([&numbers](double value) { numbers.check(value); });
}

TEST(TwoDecimalsTest, RandomDoublesAsTheLibraryWritesThem) {
  AgainstLibrary numbers;
  cases::randomDoubles([&numbers](double value) { numbers.check(value); });
}

}  // namespace
