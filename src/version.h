// The version the program calls itself, written here alone: the build reads
// it for the package and the manual page. (A new release: doc/HACKING.md.)

#ifndef QUILLORA_VERSION_H_
#define QUILLORA_VERSION_H_

#define QUILLORA_VERSION "0.2b"

#endif  // QUILLORA_VERSION_H_
