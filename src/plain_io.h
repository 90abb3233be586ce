// The dialogue's text, flushes and one-letter answers, straight through the
// streams' buffers. The standard operators do the same work out of line in
// the C++ library, several calls deep, each with its own sentry and locale
// checks. A batch session does little else between two write calls, and
// after each call the processor has to fetch all that code again: the
// standard path cost a few per cent of a batch session's time (bench/run).
// These keep the standard's results (states, ties, a throwing buffer) for
// the streams the program uses, and hand anything else to the standard
// operators.

#ifndef QUILLORA_PLAIN_IO_H_
#define QUILLORA_PLAIN_IO_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

namespace plain_io {

/// What the stream functions do when a buffer throws: a bad state, and the
/// exception passed on only if the stream was told to throw. Call it only
/// from a catch block.
inline void failFromThrow(std::ios& stream) {
  try {
    stream.setstate(std::ios_base::badbit);
  } catch (const std::ios_base::failure&) {
    // Passed on below as the buffer's own exception, as the standard does.
  }
  if ((stream.exceptions() & std::ios_base::badbit) != 0) throw;
}

/// Like `out.flush()`: flushes the tied stream, then hands pending output to
/// the buffer's destination, when the stream is good. Returns whether the
/// stream is still good. Unit buffering goes to the standard function.
inline bool flush(std::ostream& out) {
  if ((out.flags() & std::ios_base::unitbuf) != 0) return out.flush().good();
  if (!out.good()) return false;
  if (std::ostream* tied = out.tie()) flush(*tied);
  bool synced = true;
  try {
    synced = out.rdbuf()->pubsync() != -1;
  } catch (...) {
    failFromThrow(out);
  }
  if (!synced) out.setstate(std::ios_base::badbit);
  return out.good();
}

/// Like `out << text`. A field width or unit buffering (which the program
/// never sets) goes to the standard operator, which knows what they ask.
inline std::ostream& write(std::ostream& out, std::string_view text) {
  if (out.width() != 0 || (out.flags() & std::ios_base::unitbuf) != 0) return out << text;
  if (!out.good()) return out;
  if (std::ostream* tied = out.tie()) flush(*tied);
  const auto size = static_cast<std::streamsize>(text.size());
  bool whole = true;
  try {
    whole = out.rdbuf()->sputn(text.data(), size) == size;
  } catch (...) {
    failFromThrow(out);
  }
  if (!whole) out.setstate(std::ios_base::badbit);
  return out;
}

/// A line break, flushed: how the dialogue ends a line that must be seen
/// before what follows. Returns whether the stream is still good.
inline bool flushLine(std::ostream& out) { return flush(write(out, "\n")); }

/// Whether `c` is white space as the classic locale has it: the only blanks
/// the dialogue knows, whatever locale a stream carries.
constexpr bool isBlank(std::istream::int_type c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

/// Like the sentry of `in >> x`: flushes the tied stream, then skips blanks
/// (unless told not to). Returns whether something else follows; if not, the
/// stream fails as the sentry fails it.
inline bool skipBlanks(std::istream& in) {
  if (!in.good()) {
    in.setstate(std::ios_base::failbit);
    return false;
  }
  if (std::ostream* tied = in.tie()) flush(*tied);
  if ((in.flags() & std::ios_base::skipws) == 0) return true;
  bool ended = false;
  try {
    std::streambuf& source = *in.rdbuf();
    auto c = source.sgetc();
    while (isBlank(c)) c = source.snextc();
    ended = std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof());
  } catch (...) {
    failFromThrow(in);
  }
  if (ended) in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
  return in.good();
}

/// Like `in >> letter`: the next character after blanks. Returns whether
/// there was one.
inline bool readLetter(std::istream& in, char& letter) {
  if (!skipBlanks(in)) return false;
  auto c = std::istream::traits_type::eof();
  try {
    c = in.rdbuf()->sbumpc();
  } catch (...) {
    // A source that fails after a good look ahead: bad, and nothing read.
    failFromThrow(in);
    in.setstate(std::ios_base::failbit);
    return false;
  }
  if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof())) {
    in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
  } else {
    letter = std::istream::traits_type::to_char_type(c);
  }
  return in.good();
}

/// Like `in >> value` for a 32-bit int in the classic locale, but one digit
/// at a time (src/plain_io.cc). Returns whether a number in range was read;
/// if not, `value` is left as it was (the standard operator stores 0 or a
/// limit there, which the dialogue never uses).
bool readWholeNumber(std::istream& in, std::int32_t& value);

}  // namespace plain_io

#endif  // QUILLORA_PLAIN_IO_H_
