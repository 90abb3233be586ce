// Runs the built quillora executable as a child process with chosen standard
// streams, for tests that check every byte it writes and how it exits.

#ifndef QUILLORA_TESTS_PROGRAM_RUNNER_H_
#define QUILLORA_TESTS_PROGRAM_RUNNER_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct Launch {
  std::vector<std::string> command;  ///< what to run; the built quillora when empty
  std::string input;                 ///< bytes on standard input, unless stdinPath is set
  std::string stdinPath;             ///< a file or directory to open as standard input
  bool closeStdin = false;
  std::string
      stdoutPath;  ///< a file to write standard output to, instead of capturing it
  bool closeStdout = false;
};

struct Outcome {
  std::string out;        ///< standard output, when captured
  std::string err;        ///< standard error
  int exitCode = -1;      ///< -1 unless the program exited by itself
  int signal = 0;         ///< the signal that ended it, if one did
  bool timedOut = false;  ///< killed after a generous limit: it hung
  long peakKiB = 0;       ///< the child's maximum resident set size
};

/// The path of the executable under test.
const char* quilloraPath();

/// Runs the program to its end (or kills it after a minute) and reports it.
/// A command other than the built quillora is looked up in PATH.
Outcome runQuillora(const Launch& launch);

/// Waits up to `limit` for child `pid` to end and stores its wait status (and
/// resource use, if asked). A child still running then is killed and reaped,
/// and the answer is false: it hung.
bool waitWithin(pid_t pid, std::chrono::milliseconds limit, int& status,
                rusage* usage = nullptr);

/// A fresh scratch directory, removed with everything in it on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Reads a whole file; empty if it cannot be read.
std::string readFile(const std::string& path);
/// Writes a whole file, replacing it.
void writeFile(const std::string& path, const std::string& data);

#endif  // QUILLORA_TESTS_PROGRAM_RUNNER_H_
