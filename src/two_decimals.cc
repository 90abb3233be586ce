// The C libraries differ in how they round "%.2f" (some round a tie away
// from zero, some work from a decimal approximation of the double rather
// than its exact value), and going through the stream's number formatting
// costs more than the rest of a report line. Worked out here from the
// double's own bits, the digits are the same on every platform by
// construction.

#include "two_decimals.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The exact method's range: finite, not negative, and below 2^53. Every
// number the report prints is far inside it (the heaviest rocket weighs
// 2^27 pounds, and its parachute is under 10^6 inches across). Other values
// are left to the C library.
constexpr double kExactBelow = 9007199254740992.0;  // 2^53

static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "the exact method reads a binary64 double's bits");

}  // namespace

TwoDecimals::TwoDecimals(double value) {
  if (std::signbit(value) || !(value < kExactBelow)) {
    const int length = std::snprintf(digits_, sizeof digits_, "%.2f", value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof digits_) return;
    // Moved to the end, where the exact method's digits go too.
    const auto size = static_cast<std::size_t>(length);
    first_ = sizeof digits_ - size;
    std::memmove(digits_ + first_, digits_, size);
    return;
  }
  // value = significand / 2^shift exactly, read from the double's own bits
  // (IEEE 754 binary64: 52 bits of fraction under 11 of biased exponent).
  // The significand is below 2^53, so 100 times it, the value in hundredths
  // with shift bits of fraction, fits 64 bits.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);  // the sign bit is 0
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t significand =
      biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int shift = biased == 0 ? 1074 : 1075 - biased;  // at least 0, since value < 2^53
  const std::uint64_t scaled = significand * 100;
  std::uint64_t hundredths = 0;
  if (shift == 0) {
    hundredths = scaled;
  } else if (shift <= 60) {
    // Below 2^60 anyway; a larger shift leaves less than half a hundredth.
    hundredths = scaled >> shift;
    const std::uint64_t rest = scaled - (hundredths << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
  }
  // 2^53 in hundredths has 18 digits: far from the start of the room.
  std::uint64_t left = hundredths;
  for (int place = 0; place < 3 || left != 0; ++place) {
    if (place == 2) digits_[--first_] = '.';
    digits_[--first_] = static_cast<char>('0' + left % 10);
    left /= 10;
  }
}
