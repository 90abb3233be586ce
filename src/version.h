// The version the program calls itself. The build reads it from here for the
// package and the manual page, so there is one place to change it.

#ifndef QUILLORA_VERSION_H_
#define QUILLORA_VERSION_H_

#define QUILLORA_VERSION "0.2b"

#endif  // QUILLORA_VERSION_H_
