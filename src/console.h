// Everything the program asks of the platform it runs on: reading and writing
// the standard descriptors, and what the end-of-run pause needs to know about
// the console. Kept apart because every platform (POSIX, Windows, the
// browser) does these differently; nothing else in the program does.

#ifndef QUILLORA_CONSOLE_H_
#define QUILLORA_CONSOLE_H_

namespace console {

/// Reads up to `size` bytes from descriptor `fd`, waiting until there are
/// some. Returns how many, 0 at the end of input, or -1 with errno set.
long readSome(int fd, char* data, unsigned size);

/// Writes up to `size` bytes to descriptor `fd`, waiting until there is room
/// for some. Returns how many (possibly fewer than `size`), or -1 with errno.
long writeSome(int fd, const char* data, unsigned size);

/// Whether standard output is an interactive console (not a file, pipe or
/// null device), where a window might close as soon as the program ends.
bool outputIsInteractive();

/// Drops what the user has typed ahead on a console that the program has not
/// read yet; does nothing when standard input is not a console.
void discardTypeAhead();

/// Ends the run with exit status `status` where the platform must be told
/// (a WebAssembly module whose reads suspended it, and whose main therefore
/// no longer returns to anyone); elsewhere just returns it, for main to return.
int endRun(int status);

}  // namespace console

#endif  // QUILLORA_CONSOLE_H_
