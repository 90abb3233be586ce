// What plain_io keeps out of line: the paths for streams other than the
// program's own, the handling of a throwing buffer, and the whole-number
// read, which runs once a rocket, so its call costs nothing that shows.

#include "plain_io.h"

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

namespace plain_io {

void failFromThrow(std::ios& stream) {
  try {
    stream.setstate(std::ios_base::badbit);
  } catch (const std::ios_base::failure&) {
    // Passed on below as the buffer's own exception, as the standard does.
  }
  if ((stream.exceptions() & std::ios_base::badbit) != 0) throw;
}

namespace general {

bool flush(std::ostream& out) {
  if ((out.flags() & std::ios_base::unitbuf) != 0) return out.flush().good();
  if (!out.good()) return false;
  if (std::ostream* tied = out.tie()) plain_io::flush(*tied);
  buffer::sync(out);
  return out.good();
}

// A field width or unit buffering (which the program never sets) goes to the
// standard operator, which knows what they ask.
std::ostream& write(std::ostream& out, std::string_view text) {
  if (out.width() != 0 || (out.flags() & std::ios_base::unitbuf) != 0) return out << text;
  if (!out.good()) return out;
  if (std::ostream* tied = out.tie()) plain_io::flush(*tied);
  buffer::put(out, text);
  return out;
}

bool skipBlanks(std::istream& in) {
  if (!in.good()) {
    in.setstate(std::ios_base::failbit);
    return false;
  }
  if (std::ostream* tied = in.tie()) plain_io::flush(*tied);
  if ((in.flags() & std::ios_base::skipws) == 0) return true;
  return buffer::skipBlanks(in);
}

}  // namespace general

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

}  // namespace

// Reads a whole number into `value` exactly as `in >> value` reads an int in
// the classic locale (white space skipped, one optional sign, the digits up to
// the first non-digit, which stays in the input; a number out of range takes
// all its digits and fails), but one digit at a time. libc++ gathers all the
// digits of a number in a string before it converts them, so there a number
// millions of digits long would take that much memory; this stays flat.
bool readWholeNumber(std::istream& in, std::int32_t& value) {
  if (!skipBlanks(in)) return false;  // fails at the end, as a sentry does
  std::ios_base::iostate state = std::ios_base::goodbit;
  try {
    state = extractDigits(*in.rdbuf(), value);
  } catch (...) {
    failFromThrow(in);  // as the standard extractors take a failed source
    return false;
  }
  in.setstate(state);
  return (state & (std::ios_base::failbit | std::ios_base::badbit)) == 0;
}

}  // namespace plain_io
