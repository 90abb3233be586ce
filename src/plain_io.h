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
/// from a catch block. (Out of line: no stream of the program's throws.)
void failFromThrow(std::ios& stream);

/// Whether `c` is white space as the classic locale has it: the only blanks
/// the dialogue knows, whatever locale a stream carries.
constexpr bool isBlank(std::istream::int_type c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The buffer's own part of each function below, for a good stream: the
/// same in the inline path and in the general one. A buffer that fails, or
/// throws, makes the stream bad (failFromThrow).
namespace buffer {

/// Hands pending output to the buffer's destination.
inline void sync(std::ostream& out) {
  try {
    if (out.rdbuf()->pubsync() != -1) return;
  } catch (...) {
    failFromThrow(out);
    return;
  }
  out.setstate(std::ios_base::badbit);
}

/// Puts `text` into the buffer, whole.
inline void put(std::ostream& out, std::string_view text) {
  const auto size = static_cast<std::streamsize>(text.size());
  try {
    if (out.rdbuf()->sputn(text.data(), size) == size) return;
  } catch (...) {
    failFromThrow(out);
    return;
  }
  out.setstate(std::ios_base::badbit);
}

/// Skips blanks in the buffer. Returns whether something else follows; at
/// the end of input the stream fails as a sentry fails it.
inline bool skipBlanks(std::istream& in) {
  bool ended = false;
  try {
    std::streambuf& source = *in.rdbuf();
    auto c = source.sgetc();
    while (isBlank(c)) c = source.snextc();
    ended = std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof());
  } catch (...) {
    failFromThrow(in);
    return false;
  }
  if (ended) in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
  return !ended;
}

}  // namespace buffer

/// The whole of each function below, for any stream in any state: a stream
/// that is not good, a field width, unit buffering, an output stream tied to
/// another (src/plain_io.cc). The program's own streams never take these, so
/// they stay out of line and out of the way of the path they do take.
namespace general {
bool flush(std::ostream& out);
std::ostream& write(std::ostream& out, std::string_view text);
bool skipBlanks(std::istream& in);
}  // namespace general

/// Whether the inline paths below serve `stream`: good, with no field width
/// and no unit buffering, as the program's own streams are.
inline bool isPlain(const std::ios& stream) {
  return stream.rdstate() == std::ios_base::goodbit && stream.width() == 0 &&
         (stream.flags() & std::ios_base::unitbuf) == 0;
}

/// Like `out.flush()`: flushes the tied stream, then hands pending output to
/// the buffer's destination, when the stream is good. Returns whether the
/// stream is still good.
inline bool flush(std::ostream& out) {
  if (!isPlain(out) || out.tie() != nullptr) return general::flush(out);
  buffer::sync(out);
  return out.good();
}

/// Like `out << text`.
inline std::ostream& write(std::ostream& out, std::string_view text) {
  if (!isPlain(out) || out.tie() != nullptr) return general::write(out, text);
  buffer::put(out, text);
  return out;
}

/// A line break, flushed: how the dialogue ends a line that must be seen
/// before what follows. Returns whether the stream is still good.
inline bool flushLine(std::ostream& out) { return flush(write(out, "\n")); }

/// Like the sentry of `in >> x`: flushes the tied stream, then skips blanks
/// (unless told not to). Returns whether something else follows; if not, the
/// stream fails as the sentry fails it.
inline bool skipBlanks(std::istream& in) {
  if (!isPlain(in) || (in.flags() & std::ios_base::skipws) == 0)
    return general::skipBlanks(in);
  if (std::ostream* tied = in.tie()) flush(*tied);
  return buffer::skipBlanks(in);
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
