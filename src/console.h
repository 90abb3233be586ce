// What the end-of-run pause needs to know about the console, kept apart
// because every platform asks differently.

#ifndef QUILLORA_CONSOLE_H_
#define QUILLORA_CONSOLE_H_

namespace console {

/// Whether standard output is an interactive console (not a file, pipe or
/// null device), where a window might close as soon as the program ends.
bool outputIsInteractive();

/// Drops what the user has typed ahead on a console that the program has not
/// read yet; does nothing when standard input is not a console.
void discardTypeAhead();

}  // namespace console

#endif  // QUILLORA_CONSOLE_H_
