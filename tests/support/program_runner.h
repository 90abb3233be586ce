// Runs the built quillora executable as a child process with chosen standard
// streams, for tests that check every byte it writes and how it exits.

#ifndef QUILLORA_TESTS_PROGRAM_RUNNER_H_
#define QUILLORA_TESTS_PROGRAM_RUNNER_H_

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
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
  /// Descriptors to hand to the child as its standard input or output instead
  /// (pipes, sockets); the runner closes its own copies once the child has them.
  int stdinFd = -1;
  int stdoutFd = -1;
  /// How long the program may take before it counts as hung and is killed.
  std::chrono::milliseconds limit = std::chrono::minutes(1);
};

struct Outcome {
  std::string out;        ///< standard output, when captured
  std::string err;        ///< standard error
  int exitCode = -1;      ///< -1 unless the program exited by itself
  int signal = 0;         ///< the signal that ended it, if one did
  bool timedOut = false;  ///< killed after a generous limit: it hung
  bool overran = false;   ///< stopped for writing more than kOutputCap bytes
  long peakKiB = 0;       ///< the child's maximum resident set size
  long cpuMillis = 0;     ///< the child's user and system CPU time
  long readCalls = -1;    ///< read system calls it made (-1: unknown)
  long writeCalls = -1;   ///< write system calls it made (-1: unknown)
};

/// More output than any session test can mean: a program that writes this much
/// is looping, and is stopped before it costs minutes and gigabytes.
constexpr std::size_t kOutputCap = std::size_t{64} << 20;

/// The path of the executable under test.
const char* quilloraPath();

/// Runs the program to its end (or kills it after a minute) and reports it.
/// A command other than the built quillora is looked up in PATH. A program that
/// writes more than kOutputCap fails the running test at once, with the start
/// of what it wrote; `out` then keeps only that start.
Outcome runQuillora(const Launch& launch);

/// In a forked child: becomes `command` (looked up in PATH), or the built
/// quillora when `command` is empty; exits with 127 if that fails.
[[noreturn]] void execProgram(const std::vector<std::string>& command);

/// A connected stream socket pair, [0] to read and [1] to write, closed on
/// exec, with buffers as small as the system allows: a writer finds it full,
/// and its writes cut short, as soon as the reader lags. False if it failed.
bool smallSocketPair(int ends[2]);

/// For a thread that feeds the program: should the program end early, the
/// thread's writes fail with EPIPE instead of SIGPIPE killing the test (the
/// signal stays pending on this thread alone).
void blockSigpipeOnThisThread();

/// Puts descriptor `fd` in non-blocking mode.
void setNonBlocking(int fd);

/// Runs `launch` with standard output on the non-blocking `ends[1]` while a
/// reader takes `ends[0]` a little at a time with pauses, so the program keeps
/// finding it full. Stores what the reader got in `received`; closes both ends.
Outcome runWithSlowReader(Launch launch, const int ends[2], std::string& received);

/// Waits up to `limit` for child `pid` to end and stores its wait status (and
/// resource use, if asked). A child still running then is killed and reaped,
/// and the answer is false: it hung. With `outcome`, also records its CPU
/// time and, where the system keeps them (/proc/PID/io), its read and write
/// calls, taken after it ended and before it is reaped.
bool waitWithin(pid_t pid, std::chrono::milliseconds limit, int& status,
                rusage* usage = nullptr, Outcome* outcome = nullptr);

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
/// Reads at most the first `size` bytes of a file.
std::string readHead(const std::string& path, std::size_t size);
/// Writes a whole file, replacing it.
void writeFile(const std::string& path, const std::string& data);

#endif  // QUILLORA_TESTS_PROGRAM_RUNNER_H_
