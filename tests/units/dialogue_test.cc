// The dialogue's pieces in memory: letter questions, the weight prompt, and
// how the whole run treats a failing output stream.

#include "dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "dialogue_text.h"
#include "fake_buffer.h"
#include "rocket.h"

namespace {

struct Question {
  const char* input;
  char answer;           // 0: the question gives up
  int prompts;           // how many times the prompt is written
  const char* leftOver;  // what the next read of the dialogue gets
};

const Question kQuestions[] = {
    {"y\n", 'y', 1, "\n"},
    {"N", 'n', 1, ""},
    {"\n\n \t\r\v\f y", 'y', 1, ""},
    {"yes\n", 'y', 1, "es\n"},
    {"q1?n", 'n', 4, ""},
    {"\xAA\xFFy", 'y', 3, ""},  // bytes above 127 are just wrong answers
    {"", 0, 1, ""},
    {"\n  \n", 0, 1, ""},
    {"abc", 0, 4, ""},
};

TEST(AskLetterTest, Answers) {
  for (const Question& q : kQuestions) {
    std::istringstream in(q.input);
    std::ostringstream out;
    const auto answer = askLetter(in, out, "Well?", "(y/n) -> ", 'y', 'n');
    EXPECT_EQ(answer.value_or(0), q.answer) << q.input;
    EXPECT_EQ(out.str(), "Well?" + text::repeat("(y/n) -> ", q.prompts)) << q.input;
    in.clear();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), q.leftOver) << q.input;
  }
}

struct WeightCase {
  const char* input;
  bool taken;
  std::int32_t ounces;  // after the prompt, taken or not
  int prompts;
};

const WeightCase kWeightCases[] = {
    {"40\n", true, 40, 1},
    {"0\n-5\n40\n", true, 40, 3},
    {"2147483647", true, 2147483647, 1},
    {"99999999999\n", false, -1, 2},  // never the type's largest value
    {"0\n99999999999\n", false, 0, 3},
    {"-99999999999 5\n", false, -1, 2},
    {"0\nabc\n", false, 0, 3},
    {"0", false, 0, 2},
    {"", false, -1, 1},
};

TEST(GetWeightTest, FailedReadsLeaveOuncesAlone) {
  for (const WeightCase& c : kWeightCases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    Rocket rocket;
    EXPECT_EQ(rocket.getWeight(in, out), c.taken) << c.input;
    EXPECT_EQ(rocket.ounces, c.ounces) << c.input;
    EXPECT_EQ(out.str(), text::repeat(text::kWeight, c.prompts)) << c.input;
    if (c.taken) {
      EXPECT_EQ(rocket.pounds, c.ounces / 16.0);
    }
  }
}

TEST(GetWeightTest, BrokenInputIsNotReadAgain) {
  // A source that breaks after "0\n4": the next read throws, which the
  // stream turns into a bad state.
  FakeBuffer source("0\n4");
  source.throwsAtEnd = true;
  std::istream in(&source);
  std::ostringstream out;
  Rocket rocket;
  EXPECT_FALSE(rocket.getWeight(in, out));
  EXPECT_EQ(rocket.ounces, 0);
  EXPECT_EQ(source.readsAtEnd, 1);
  EXPECT_EQ(out.str(), text::repeat(text::kWeight, 2));
}

// Two rockets with rejected letters, bad weights and leftovers on the lines.
const std::string kNoisySession = "q\nc\nyes\n0\nabc\n40\nyes\ny\nx\nN\n12.5\nn\nn\n";

// An output that keeps what it is sent in a small buffer, passes it on when
// flushed, and fails for good once `budget` bytes have gone through; and an
// input that hands out one byte per read and notes any read made while that
// output is still pending or after it has failed.
struct WatchedSession {
  explicit WatchedSession(std::size_t budget)
      : in(kNoisySession, FakeBuffer::Reads::kByteByByte) {
    out.budget = budget;
    out.hold(8);
    in.watched = &out;
  }
  // The dialogue over the two, flushed at the end as the program flushes.
  void run() {
    runDialogue(input, output);
    output.flush();
  }
  FakeBuffer out;
  FakeBuffer in;
  std::istream input{&in};
  std::ostream output{&out};
};

std::string fullRun() {
  std::istringstream in(kNoisySession);
  std::ostringstream out;
  runDialogue(in, out);
  return out.str();
}

TEST(RunDialogueTest, FlushesBeforeEveryRead) {
  WatchedSession session(std::string::npos);
  session.run();
  EXPECT_EQ(session.in.readsWithOutputPending, 0);
  EXPECT_EQ(session.in.consumed(),
            kNoisySession.size() - 1);  // all but the last line feed
  EXPECT_EQ(session.out.kept, fullRun());
}

// What `buffer` kept, cut at each flush, in order, and what followed the last one.
std::vector<std::string> piecesAtFlushes(const FakeBuffer& buffer) {
  std::vector<std::string> cut;
  std::size_t from = 0;
  for (std::size_t at : buffer.flushes) {
    cut.push_back(buffer.kept.substr(from, at - from));
    from = at;
  }
  cut.push_back(buffer.kept.substr(from));
  return cut;
}

TEST(RunDialogueTest, FlushesExactlyWhereTheDialogueSays) {
  using namespace text;
  // Two rockets, both with the note: the first circular with a drogue, the
  // second an X-form without one.
  std::istringstream in("c\ny\n40\ny\ny\nx\nn\n16\ny\nn\n");
  FakeBuffer recorder;
  std::ostream out(&recorder);
  runDialogue(in, out);

  const std::string noteQuestion = kNoteQuestion.substr(1);  // after its own flush
  const std::string note = kNote.substr(1);
  const std::vector<std::string> rocket1 = {
      kForm + kXC,  // each prompt, before its read
      kDrogue + kYN,
      "\n",  // the line break before the weight prompt
      "Your rocket's weight in ounces? -> ",
      "\n",  // the two line breaks before the results, each on its own
      "\n",
      "Your 2.50 pound rocket needs a 42.19 inch circular parachute.\n"
      "You also need a 25.57 inch drogue parachute.\n\n",  // the line break before the
                                                           // note question
      noteQuestion + kYN,
      "\n",  // the note's first line break
      note + kAgainOnce,
  };
  const std::vector<std::string> rocket2 = {
      kForm + kXC,
      kDrogue + kYN,
      "\n",
      "Your rocket's weight in ounces? -> ",
      "\n",
      "\n",
      "Your 1.00 pound rocket needs a 34.70 inch x-form parachute.\n\n",
      noteQuestion + kYN,
      "\n",
      note + kAgainOnce,
      "\n",                // the line break before the closing text
      kClosing.substr(1),  // not flushed here: the program flushes it as it ends
  };
  std::vector<std::string> expected = rocket1;
  expected.front() = kBanner + expected.front();
  expected.insert(expected.end(), rocket2.begin(), rocket2.end());
  EXPECT_EQ(piecesAtFlushes(recorder), expected);
}

TEST(RunDialogueTest, StopsReadingOnceOutputFails) {
  const std::string full = fullRun();
  for (std::size_t budget = 0; budget < full.size(); ++budget) {
    WatchedSession session(budget);
    session.run();
    EXPECT_TRUE(session.output.bad()) << budget;
    EXPECT_EQ(session.in.readsAfterOutputFailed, 0) << budget;
    EXPECT_EQ(session.out.kept, full.substr(0, budget)) << budget;
  }
}

}  // namespace
