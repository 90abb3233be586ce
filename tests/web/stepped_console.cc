// The program over a console that says each step it takes, for the tests of
// the page's console in node: they play the page, answering each read when
// they choose, and so see the program as the page does, with nothing timed.
// Standard output carries the steps, one a line:
//   R <size>           a read of up to size bytes waits for its answer
//   W <size>\n<bytes>  the program wrote these bytes
//   P                  the end-of-run pause began (type-ahead is dropped)
//   E <status>         main has returned
// Standard input carries the answers to the reads, each "<count>\n" and that
// many bytes; a count of 0 is the end of input.
// Like the page's console, it is a console: the run ends with the pause.

#include <cstdio>
#include <cstring>

#include "console.h"

namespace console {

long readSome(int, char* data, unsigned size) {
  std::printf("R %u\n", size);
  std::fflush(stdout);
  unsigned long count = 0;
  if (std::scanf("%lu", &count) != 1 || std::getchar() != '\n' || count > size) return 0;
  return static_cast<long>(std::fread(data, 1, count, stdin));
}

long writeSome(int, const char* data, unsigned size) {
  std::printf("W %u\n", size);
  std::fwrite(data, 1, size, stdout);
  std::fflush(stdout);
  return size;
}

bool outputIsInteractive() { return true; }

void discardTypeAhead() {
  std::printf("P\n");
  std::fflush(stdout);
}

int endRun(int status) {
  std::printf("E %d\n", status);
  std::fflush(stdout);
  return status;
}

}  // namespace console
