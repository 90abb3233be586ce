// Standard streams that are broken, closed or of the wrong kind: each must end
// the run with status 1 and one line naming the problem, on every platform.

#ifndef QUILLORA_TESTS_BROKEN_STREAMS_H_
#define QUILLORA_TESTS_BROKEN_STREAMS_H_

#include <ostream>
#include <string>
#include <vector>

#include "program_runner.h"

struct BrokenStream {
  const char* name;
  Launch launch;
  std::string output;  // after the banner; unused when output is not captured
  std::string error;
};

/// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const BrokenStream& c, std::ostream* os) { *os << c.name; }

/// The table; each launch runs the built quillora until a command is set.
const std::vector<BrokenStream>& brokenStreamTable();

/// Runs the case and checks it: status 1, its one line on standard error, and
/// its output where that is captured.
void expectFailsWithOneLine(const BrokenStream& c);

/// Streams that only look odd: the null device as input or output is an
/// ordinary place to read from or write to, and the run succeeds quietly.
/// `output` is the whole of it, where it is captured.
const std::vector<BrokenStream>& nullDeviceTable();

/// Runs the case and checks it: status 0, nothing on standard error, and
/// `output` (the case's, with the platform's line breaks) where that is captured.
void expectQuietSuccess(const BrokenStream& c, const std::string& output);

#endif  // QUILLORA_TESTS_BROKEN_STREAMS_H_
