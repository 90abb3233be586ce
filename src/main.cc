// quillora: sizes recovery parachutes for model rockets, by question and answer
// on standard input and output.

#include <istream>
#include <ostream>
#include <system_error>

#include "console.h"
#include "dialogue.h"
#include "fd_streambuf.h"

namespace {

// On a console the window may vanish with the program, so hold the last screen
// until the user presses Enter. Whatever was typed ahead, such as the rest of
// the last answer's line, must not count as that key press.
void pauseAtConsole(std::istream& in, std::ostream& out) {
  out << "\n \n Press Enter to continue \n" << std::flush;
  if (!in.good()) return;  // input has ended: there is nothing to wait for
  // Only what is already buffered: istream::ignore would peek past its count
  // and so block for, or swallow, the very key press we are waiting for.
  std::streambuf& buffered = *in.rdbuf();
  while (buffered.in_avail() > 0) buffered.sbumpc();
  console::discardTypeAhead();
  in.get();
}

// One line on standard error for a failure of the program's own streams. It
// goes through the same kind of buffer as the dialogue, which keeps the program
// clear of <iostream> and the start-up work its eight streams cost.
bool reportError(int error, const char* what) {
  if (error == 0) return false;
  FdOutBuf errBuf(2);
  std::ostream err(&errBuf);
  err << "quillora: " << what << ": " << std::generic_category().message(error) << '\n'
      << std::flush;
  return true;
}

}  // namespace

int main() {
  FdInBuf inBuf(0);
  FdOutBuf outBuf(1);
  std::istream in(&inBuf);
  std::ostream out(&outBuf);
  // The dialogue flushes before each read itself, to catch a failed write
  // before asking for more; the tie keeps any other read from overtaking the
  // output it answers.
  in.tie(&out);

  runDialogue(in, out);
  out.flush();
  if (out && console::outputIsInteractive()) pauseAtConsole(in, out);

  const bool writeFailed = reportError(outBuf.error(), "error writing standard output");
  const bool readFailed = reportError(inBuf.error(), "error reading standard input");
  return console::endRun(writeFailed || readFailed ? 1 : 0);
}
