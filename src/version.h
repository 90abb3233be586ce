// The version the program calls itself. The build reads it from here for the
// package and the manual page; the changelog names each release too, and
// configure stops if its newest entry is another version.

#ifndef QUILLORA_VERSION_H_
#define QUILLORA_VERSION_H_

#define QUILLORA_VERSION "0.2b"

#endif  // QUILLORA_VERSION_H_
