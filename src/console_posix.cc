#include <termios.h>
#include <unistd.h>

#include "console.h"

namespace console {

bool outputIsInteractive() { return isatty(STDOUT_FILENO) == 1; }

void discardTypeAhead() {
  if (isatty(STDIN_FILENO) == 1) tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace console
