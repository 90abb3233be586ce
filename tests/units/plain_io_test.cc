// The dialogue's own text, flush and letter reads against the standard
// operators they stand in for: the same stream, set up the same way, must
// end with the same bytes written, the same state, the same exception and
// the same work done on its tied stream, with either C++ library.

#include "plain_io.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fake_buffer.h"

namespace {

// A stream's outcome: its state, what went through its buffer, what its
// tied stream saw, and what it threw.
struct Outcome {
  bool good, bad, fail, eof;
  std::string kept;
  int syncs;
  int tiedSyncs;
  std::string thrown;

  bool operator==(const Outcome& o) const {
    return good == o.good && bad == o.bad && fail == o.fail && eof == o.eof &&
           kept == o.kept && syncs == o.syncs && tiedSyncs == o.tiedSyncs &&
           thrown == o.thrown;
  }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "good " << o.good << " bad " << o.bad << " fail " << o.fail << " eof "
            << o.eof << ", kept \"" << o.kept << "\", syncs " << o.syncs
            << ", tied stream's syncs " << o.tiedSyncs << ", threw \"" << o.thrown
            << "\"";
}

// What `operation` on `stream` threw: the stream's own failure, by that
// name; anything else, by its message; nothing, as "".
template <typename Stream>
std::string thrownBy(const std::function<void(Stream&)>& operation, Stream& stream) {
  try {
    operation(stream);
  } catch (const std::ios_base::failure&) {
    return "the stream's failure";
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// How each output case sets up its stream before the operation.
struct OutputCase {
  const char* name;
  std::function<void(std::ostream&, FakeBuffer&)> prepare;
};

const OutputCase kOutputCases[] = {
    {"good", [](std::ostream&, FakeBuffer&) {}},
    {"failed", [](std::ostream& s, FakeBuffer&) { s.setstate(std::ios_base::failbit); }},
    {"bad", [](std::ostream& s, FakeBuffer&) { s.setstate(std::ios_base::badbit); }},
    {"at end", [](std::ostream& s, FakeBuffer&) { s.setstate(std::ios_base::eofbit); }},
    {"field width", [](std::ostream& s, FakeBuffer&) { s.width(12); }},
    {"left in a field",
     [](std::ostream& s, FakeBuffer&) { s << std::left << std::setw(9); }},
    {"unit buffered", [](std::ostream& s, FakeBuffer&) { s << std::unitbuf; }},
    {"buffer takes part", [](std::ostream&, FakeBuffer& b) { b.takes = 2; }},
    {"buffer takes nothing", [](std::ostream&, FakeBuffer& b) { b.takes = 0; }},
    {"sync fails", [](std::ostream&, FakeBuffer& b) { b.failSync = true; }},
    {"buffer throws", [](std::ostream&, FakeBuffer& b) { b.throws = true; }},
    {"buffer throws, stream throws on bad",
     [](std::ostream& s, FakeBuffer& b) {
       b.throws = true;
       s.exceptions(std::ios_base::badbit);
     }},
    {"stream throws on fail, buffer takes part",
     [](std::ostream& s, FakeBuffer& b) {
       b.takes = 1;
       s.exceptions(std::ios_base::failbit | std::ios_base::badbit);
     }},
};

// Runs `operation` on a fresh stream set up by `c`, tied to another stream.
Outcome outputOutcome(const OutputCase& c,
                      const std::function<void(std::ostream&)>& operation) {
  FakeBuffer tiedSink;
  std::ostream tied(&tiedSink);
  FakeBuffer sink;
  std::ostream out(&sink);
  out.tie(&tied);
  c.prepare(out, sink);
  const std::string thrown = thrownBy(operation, out);
  return {out.good(), out.bad(),    out.fail(),       out.eof(),
          sink.kept,  sink.syncs(), tiedSink.syncs(), thrown};
}

TEST(PlainIoTest, WriteAsTheInserterWrites) {
  for (const OutputCase& c : kOutputCases) {
    for (const char* text : {"(y/n) -> ", "", "\n", "Quillora\xAA"}) {
      const std::string_view view = text;
      EXPECT_EQ(outputOutcome(c, [&](std::ostream& s) { plain_io::write(s, view); }),
                outputOutcome(c, [&](std::ostream& s) { s << view; }))
          << c.name << ", \"" << text << "\"";
    }
  }
}

TEST(PlainIoTest, FlushAsTheStreamFlushes) {
  for (const OutputCase& c : kOutputCases) {
    const Outcome ours = outputOutcome(c, [](std::ostream& s) {
      plain_io::write(s, "x");
      const bool good = plain_io::flush(s);
      EXPECT_EQ(good, s.good());
    });
    const Outcome standard =
        outputOutcome(c, [](std::ostream& s) { s << "x" << std::flush; });
    EXPECT_EQ(ours, standard) << c.name;
  }
}

// How each input case sets up its stream, and what it reads.
struct InputCase {
  const char* name;
  std::string_view text;
  std::function<void(std::istream&)> prepare;
  bool throwsAtEnd = false;   // what the source does when it runs out
  bool throwsOnRead = false;  // and when what it showed is taken
};

const InputCase kInputCases[] = {
    {"a letter", "y\n", [](std::istream&) {}},
    {"after blanks", "\n\n \t\r\v\f n", [](std::istream&) {}},
    {"a byte above 127", "\xAAy", [](std::istream&) {}},
    {"a NUL byte", std::string_view("\0y", 2), [](std::istream&) {}},
    {"nothing", "", [](std::istream&) {}},
    {"only blanks", " \n ", [](std::istream&) {}},
    {"blanks kept", " y", [](std::istream& s) { s >> std::noskipws; }},
    {"failed", "y", [](std::istream& s) { s.setstate(std::ios_base::failbit); }},
    {"at end", "y", [](std::istream& s) { s.setstate(std::ios_base::eofbit); }},
    {"stream throws on fail", "",
     [](std::istream& s) { s.exceptions(std::ios_base::failbit); }},
    {"the source throws on the read after a good look", "y", [](std::istream&) {}, false,
     true},
    {"the same, stream throws on bad", "y",
     [](std::istream& s) { s.exceptions(std::ios_base::badbit); }, false, true},
};

// Runs `operation` on a fresh stream of `c`'s text, tied to another stream;
// `kept` is then what is left to read.
Outcome inputOutcome(const InputCase& c,
                     const std::function<void(std::istream&)>& operation) {
  FakeBuffer tiedSink;
  std::ostream tied(&tiedSink);
  FakeBuffer source(std::string(c.text), c.throwsOnRead
                                             ? FakeBuffer::Reads::kShowThenThrow
                                             : FakeBuffer::Reads::kWhole);
  source.throwsAtEnd = c.throwsAtEnd;
  std::istream in(&source);
  in.tie(&tied);
  c.prepare(in);
  const std::string thrown = thrownBy(operation, in);
  return {in.good(),     in.bad(), in.fail(),        in.eof(),
          source.rest(), 0,        tiedSink.syncs(), thrown};
}

TEST(PlainIoTest, ReadLetterAsTheExtractorReads) {
  for (const InputCase& c : kInputCases) {
    char ours = '-';
    char standard = '-';
    const Outcome ourOutcome = inputOutcome(c, [&](std::istream& s) {
      const bool read = plain_io::readLetter(s, ours);
      EXPECT_EQ(read, !s.fail()) << c.name;
    });
    EXPECT_EQ(ourOutcome, inputOutcome(c, [&](std::istream& s) { s >> standard; }))
        << c.name;
    EXPECT_EQ(ours, standard) << c.name;
  }
}

// The weight's read against `in >> std::int32_t`: signs, blanks, leading
// zeros, the limits and past them, what stops a number, the end of input, a
// failed stream and a source that throws. A number is compared only when it
// was read: on a failed read the standard stores 0 or a limit, and ours
// leaves the value alone (the dialogue reads into a value of its own).
struct NumberCase {
  const char* name;
  std::string_view text;
  std::function<void(std::istream&)> prepare = [](std::istream&) {};
  bool throwsAtEnd = false;
};

const NumberCase kNumberCases[] = {
    {"a number", "40\n"},
    {"after blanks", " \n\t40 x"},
    {"plus", "+40\n"},
    {"minus", "-5\n"},
    {"leading zeros", "007\n"},
    {"zero", "0\n"},
    {"the largest", "2147483647\n"},
    {"the lowest", "-2147483648\n"},
    {"one past the largest", "2147483648\n"},
    {"one past the lowest", "-2147483649\n"},
    {"far too many digits", "99999999999999999999999\n"},
    {"a point", "12.5\n"},
    {"a comma", "1,000\n"},
    {"hexadecimal", "0x10\n"},
    {"letters", "oz\n"},
    {"a sign alone", "-\n"},
    {"two signs", "+-1\n"},
    {"at the end of input", "40"},
    {"nothing", ""},
    {"only blanks", "  \n"},
    {"failed", "40", [](std::istream& s) { s.setstate(std::ios_base::failbit); }},
    {"stream throws on fail", "oz",
     [](std::istream& s) { s.exceptions(std::ios_base::failbit); }},
    {"the source throws after digits", "12", [](std::istream&) {}, true},
    {"the same, stream throws on bad", "12",
     [](std::istream& s) { s.exceptions(std::ios_base::badbit); }, true},
};

TEST(PlainIoTest, ReadWholeNumberAsTheExtractorReads) {
  for (const NumberCase& n : kNumberCases) {
    const InputCase c{n.name, n.text, n.prepare, n.throwsAtEnd};
    std::int32_t ours = 7;
    std::int32_t standard = 7;
    bool read = false;
    const Outcome ourOutcome = inputOutcome(
        c, [&](std::istream& s) { read = plain_io::readWholeNumber(s, ours); });
    const Outcome standardOutcome =
        inputOutcome(c, [&](std::istream& s) { s >> standard; });
    EXPECT_EQ(ourOutcome, standardOutcome) << n.name;
    EXPECT_EQ(read, !standardOutcome.fail && !standardOutcome.bad) << n.name;
    if (read) {
      EXPECT_EQ(ours, standard) << n.name;
    } else {
      EXPECT_EQ(ours, 7) << n.name << ": a failed read changed the value";
    }
  }
}

TEST(PlainIoTest, SkipBlanksAsTheSentrySkips) {
  for (const InputCase& c : kInputCases) {
    const Outcome ours = inputOutcome(c, [&](std::istream& s) {
      const bool ready = plain_io::skipBlanks(s);
      EXPECT_EQ(ready, s.good()) << c.name;
    });
    EXPECT_EQ(ours,
              inputOutcome(c, [](std::istream& s) { std::istream::sentry ready(s); }))
        << c.name;
  }
}

// A source that throws: the standard asks for a bad stream, and for the
// source's exception only when the stream was told to throw on bad, as
// libstdc++ does. (libc++'s own sentry lets the exception out and leaves the
// state alone.) Ours do as the standard says with either library.
TEST(PlainIoTest, ASourceThatThrowsLeavesTheStreamBad) {
  const std::function<void(std::istream&)> reads[] = {
      [](std::istream& s) {
        char letter = '-';
        EXPECT_FALSE(plain_io::readLetter(s, letter));
        EXPECT_EQ(letter, '-');
      },
      [](std::istream& s) { EXPECT_FALSE(plain_io::skipBlanks(s)); },
  };
  for (const auto& read : reads) {
    const Outcome quiet = inputOutcome({"", "  ", [](std::istream&) {}, true}, read);
    EXPECT_TRUE(quiet.bad) << quiet;
    EXPECT_EQ(quiet.thrown, "") << quiet;
    const Outcome loud = inputOutcome(
        {"", "  ", [](std::istream& s) { s.exceptions(std::ios_base::badbit); }, true},
        read);
    EXPECT_TRUE(loud.bad) << loud;
    EXPECT_EQ(loud.thrown, "the device went away") << loud;
  }
}

}  // namespace
