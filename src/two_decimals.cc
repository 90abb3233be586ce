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

namespace {

// The exact method's range: finite, not negative, and below 2^53. Every
// number the report prints is far inside it (the heaviest rocket weighs
// 2^27 pounds, and its parachute is under 10^6 inches across). Other values
// are left to the C library.
constexpr double kExactBelow = 9007199254740992.0;  // 2^53

void appendFromLibrary(std::string& text, double value) {
  char digits[400];  // "%.2f" of -DBL_MAX: 309 digits, a sign and ".00"
  const int length = std::snprintf(digits, sizeof digits, "%.2f", value);
  if (length > 0) text.append(digits, static_cast<std::size_t>(length));
}

}  // namespace

void appendTwoDecimals(std::string& text, double value) {
  if (std::signbit(value) || !(value < kExactBelow)) {
    appendFromLibrary(text, value);
    return;
  }
  // value = significand / 2^shift exactly, with a significand below 2^53
  // (frexp and ldexp only move the exponent), so 100 times it, the value
  // in hundredths with shift bits of fraction, fits 64 bits.
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;  // at least 0, since value < 2^53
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
  char digits[24];  // 2^53 in hundredths has 18 digits
  char* first = digits + sizeof digits;
  std::uint64_t left = hundredths;
  for (int place = 0; place < 3 || left != 0; ++place) {
    if (place == 2) *--first = '.';
    *--first = static_cast<char>('0' + left % 10);
    left /= 10;
  }
  text.append(first, static_cast<std::size_t>(digits + sizeof digits - first));
}
