#include <windows.h>

#include "console.h"

namespace console {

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

}  // namespace console
