#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

#include "plain_io.h"
#include "rocket.h"

namespace {

// The sign and digits of a whole number, from where white space ends; stores
// it in `value` if it is in range. Returns the stream state that results.
std::ios_base::iostate extractDigits(std::streambuf& input, std::int32_t& value) {
  using traits = std::istream::traits_type;
  traits::int_type c = input.sgetc();
  const bool negative = c == '-';
  if (c == '-' || c == '+') c = input.snextc();
  // The largest magnitude is that of the lowest value, one more than the highest.
  constexpr std::int64_t kLimit =
      std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  bool anyDigit = false;
  bool tooLarge = false;
  while (!traits::eq_int_type(c, traits::eof()) && c >= '0' && c <= '9') {
    anyDigit = true;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) {
      tooLarge = true;
      magnitude = kLimit + 1;  // stays out of range, never overflows
    }
    c = input.snextc();
  }
  std::ios_base::iostate state = std::ios_base::goodbit;
  if (traits::eq_int_type(c, traits::eof())) state |= std::ios_base::eofbit;
  if (!anyDigit || tooLarge || (!negative && magnitude == kLimit)) {
    state |= std::ios_base::failbit;
  } else {
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  }
  return state;
}

// Reads a whole number into `value` exactly as `in >> value` reads an int in
// the classic locale (white space skipped, one optional sign, the digits up to
// the first non-digit, which stays in the input; a number out of range takes
// all its digits and fails), but one digit at a time. libc++ gathers all the
// digits of a number in a string before it converts them, so there a number
// millions of digits long would take that much memory; this stays flat.
bool readWholeNumber(std::istream& in, std::int32_t& value) {
  if (!plain_io::skipBlanks(in)) return false;  // fails at the end, as a sentry does
  std::ios_base::iostate state = std::ios_base::goodbit;
  try {
    state = extractDigits(*in.rdbuf(), value);
  } catch (...) {
    state = std::ios_base::badbit;  // as the standard extractors take a failed source
  }
  in.setstate(state);
  return (state & (std::ios_base::failbit | std::ios_base::badbit)) == 0;
}

// Drops the rest of the line that held an unreadable weight, so its leftovers
// are not read as the next answer. Returns false if input ends first.
bool discardLine(std::istream& in) {
  in.clear();
  in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  return in.good();
}

}  // namespace

bool Rocket::getWeight(std::istream& in, std::ostream& out) {
  ounces = -1;
  while (ounces <= 0) {
    plain_io::flushLine(out);
    if (!plain_io::flush(plain_io::write(out, "Your rocket's weight in ounces? -> "))) {
      return false;
    }
    // Read into a temporary: a failed read may never pass for a weight.
    std::int32_t value = 0;
    if (readWholeNumber(in, value)) {
      ounces = value;
    } else if (in.eof() || in.bad() || !discardLine(in)) {
      return false;
    }
  }
  ouncesToPounds();
  return true;
}
