#include <io.h>
#include <windows.h>

#include "console.h"

namespace console {

// The C runtime's descriptors are in text mode: the runtime itself turns "\n"
// into CR LF on the way out and CR LF into "\n" on the way in.
long readSome(int fd, char* data, unsigned size) { return _read(fd, data, size); }

long writeSome(int fd, const char* data, unsigned size) { return _write(fd, data, size); }

// _isatty() also says yes for the NUL device, so ask for console modes,
// which only a real console has.
bool outputIsInteractive() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void discardTypeAhead() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode) != 0) FlushConsoleInputBuffer(input);
}

int endRun(int status) { return status; }

}  // namespace console
