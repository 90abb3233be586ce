// The dialogue's pieces in memory: letter questions, the weight prompt, and
// how the whole run treats a failing output stream.

#include "dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "dialogue_text.h"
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

// An input whose source breaks after `data`: the next read throws, which the
// stream turns into a bad state.
class BreakingIn : public std::streambuf {
 public:
  explicit BreakingIn(std::string data) : data_(std::move(data)) {
    setg(data_.data(), data_.data(), data_.data() + data_.size());
  }
  int readsAfterBreaking = 0;

 protected:
  int_type underflow() override {
    ++readsAfterBreaking;
    throw std::runtime_error("the device went away");
  }

 private:
  std::string data_;
};

TEST(GetWeightTest, BrokenInputIsNotReadAgain) {
  BreakingIn source("0\n4");
  std::istream in(&source);
  std::ostringstream out;
  Rocket rocket;
  EXPECT_FALSE(rocket.getWeight(in, out));
  EXPECT_EQ(rocket.ounces, 0);
  EXPECT_EQ(source.readsAfterBreaking, 1);
  EXPECT_EQ(out.str(), text::repeat(text::kWeight, 2));
}

// An output that keeps what it is sent in a small buffer, passes it on when
// flushed, and fails for good once `budget` bytes have gone through.
class BudgetOut : public std::streambuf {
 public:
  explicit BudgetOut(std::size_t budget) : budget_(budget) { setp(buffer_, buffer_ + 8); }
  bool failed() const { return failed_; }
  bool pending() const { return pptr() != pbase(); }
  const std::string& written() const { return written_; }

 protected:
  int_type overflow(int_type ch) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof()))
      sputc(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    for (char* c = pbase(); c != pptr() && !failed_; ++c) {
      if (written_.size() == budget_) {
        failed_ = true;
      } else {
        written_ += *c;
      }
    }
    setp(buffer_, buffer_ + 8);
    return !failed_;
  }

  std::size_t budget_;
  bool failed_ = false;
  std::string written_;
  char buffer_[8];
};

// An input that hands out one byte per read and notes any read made while
// output is still pending or after output has failed.
class WatchfulIn : public std::streambuf {
 public:
  WatchfulIn(std::string data, const BudgetOut& out)
      : data_(std::move(data)), out_(out) {}
  int readsWithOutputPending = 0;
  int readsAfterOutputFailed = 0;
  std::size_t consumed() const { return next_; }

 protected:
  int_type underflow() override {
    readsWithOutputPending += out_.pending();
    readsAfterOutputFailed += out_.failed();
    if (next_ == data_.size()) return traits_type::eof();
    setg(&data_[next_], &data_[next_], &data_[next_] + 1);
    ++next_;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string data_;
  const BudgetOut& out_;
  std::size_t next_ = 0;
};

// Two rockets with rejected letters, bad weights and leftovers on the lines.
const std::string kNoisySession = "q\nc\nyes\n0\nabc\n40\nyes\ny\nx\nN\n12.5\nn\nn\n";

std::string fullRun() {
  std::istringstream in(kNoisySession);
  std::ostringstream out;
  runDialogue(in, out);
  return out.str();
}

TEST(RunDialogueTest, FlushesBeforeEveryRead) {
  BudgetOut out(std::string::npos);
  WatchfulIn in(kNoisySession, out);
  std::istream input(&in);
  std::ostream output(&out);
  runDialogue(input, output);
  output.flush();
  EXPECT_EQ(in.readsWithOutputPending, 0);
  EXPECT_EQ(in.consumed(), kNoisySession.size() - 1);  // all but the last line feed
  EXPECT_EQ(out.written(), fullRun());
}

// Keeps everything it is sent and notes where each flush falls.
class FlushRecorder : public std::streambuf {
 public:
  /// The output cut at each flush, in order, and what followed the last one.
  std::vector<std::string> pieces() const {
    std::vector<std::string> cut;
    std::size_t from = 0;
    for (std::size_t at : flushes_) {
      cut.push_back(written_.substr(from, at - from));
      from = at;
    }
    cut.push_back(written_.substr(from));
    return cut;
  }

 protected:
  int_type overflow(int_type ch) override {
    if (!traits_type::eq_int_type(ch, traits_type::eof()))
      written_ += traits_type::to_char_type(ch);
    return traits_type::not_eof(ch);
  }
  int sync() override {
    flushes_.push_back(written_.size());
    return 0;
  }

 private:
  std::string written_;
  std::vector<std::size_t> flushes_;
};

TEST(RunDialogueTest, FlushesExactlyWhereTheDialogueSays) {
  using namespace text;
  // Two rockets, both with the note: the first circular with a drogue, the
  // second an X-form without one.
  std::istringstream in("c\ny\n40\ny\ny\nx\nn\n16\ny\nn\n");
  FlushRecorder recorder;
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
  EXPECT_EQ(recorder.pieces(), expected);
}

TEST(RunDialogueTest, StopsReadingOnceOutputFails) {
  const std::string full = fullRun();
  for (std::size_t budget = 0; budget < full.size(); ++budget) {
    BudgetOut out(budget);
    WatchfulIn in(kNoisySession, out);
    std::istream input(&in);
    std::ostream output(&out);
    runDialogue(input, output);
    output.flush();
    EXPECT_TRUE(output.bad()) << budget;
    EXPECT_EQ(in.readsAfterOutputFailed, 0) << budget;
    EXPECT_EQ(out.written(), full.substr(0, budget)) << budget;
  }
}

}  // namespace
