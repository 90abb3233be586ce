/*
 * Each run is staged through files in a scratch directory: the input is written out before the
 * fork, the child opens its streams from there, and the parent reads the output back once the
 * child is gone. No thread is therefore needed to feed or drain an ordinary run; only runs on
 * caller-supplied descriptors need someone at the other end. The wait observes the child's end
 * first and reaps it afterwards, because its call counts can be read only in between.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// With standard input closed (as a CI job may run us), the next pipe() or
// open() would hand out descriptor 0 and a child's redirections would close
// what they just set up. Holding 0 to 2 open from the start prevents that.
struct StandardDescriptors {
  // open() returns the lowest free descriptor, so going upwards each call fills the very gap just
  // found: with 0 and 2 closed, the first open gives 0 and the second gives 2.
  StandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
      if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);
    }
  }
} const kStandardDescriptors;

// When both numbers are equal, dup2 would change nothing and the close would take away the stream
// itself. Otherwise the duplicate does not inherit close-on-exec, so an end of smallSocketPair
// survives the exec as a standard stream.
void handOver(int from, int fd) {
  if (from != fd) {
    dup2(from, fd);
    close(from);
  }
}

void redirect(int fd, const std::string& path, int flags) {
  const int opened = open(path.c_str(), flags, 0600);
  // Runs in the forked child, where _exit skips the exit handlers and stdio buffers copied from
  // the test process.
  if (opened < 0) _exit(126);
  if (opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
}

}  // namespace

const char* quilloraPath() { return QUILLORA_EXE; }

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in place, so path_ is assigned
  // only after it returns.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillora-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream data;
  data << file.rdbuf();
  return data.str();
}

std::string readHead(const std::string& path, std::size_t size) {
  std::ifstream file(path, std::ios::binary);
  std::string data(size, '\0');
  file.read(data.data(), static_cast<std::streamsize>(size));
  // Trims the zero padding when the file is shorter: 10 bytes read for a size of 4096 leave a
  // string of 10.
  data.resize(static_cast<std::size_t>(file.gcount()));
  return data;
}

void writeFile(const std::string& path, const std::string& data) {
  // The temporary stream closes at the end of this statement, so the data is in the file before
  // runQuillora forks.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

void execProgram(const std::vector<std::string>& command) {
  if (command.empty()) {
    execl(QUILLORA_EXE, "quillora", static_cast<char*>(nullptr));
  } else {
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
  }
  _exit(127);
}

bool smallSocketPair(int ends[2]) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const int size = 4096;  // the kernel raises it to its minimum
  setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  return true;
}

void blockSigpipeOnThisThread() {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
}

// F_SETFL replaces the status flags as a whole, so the current ones are read and kept.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The non-blocking flag belongs to the open socket, not the descriptor number, so the child sees
// it too. The reader must start before runQuillora, which returns only after the child has ended;
// that call also closes this process's write end, without which the reader would never see end of
// input and join would hang.
Outcome runWithSlowReader(Launch launch, const int ends[2], std::string& received) {
  setNonBlocking(ends[1]);
  const int readEnd = ends[0];
  std::thread reader([readEnd, &received] {
    char chunk[1024];
    ssize_t n = 0;
    int reads = 0;
    // The file size limit set in runQuillora does not cover sockets, so the cap is enforced here
    // by closing the read end.
    while ((n = read(readEnd, chunk, sizeof chunk)) > 0 && received.size() < kOutputCap) {
      received.append(chunk, static_cast<std::size_t>(n));
      if (++reads % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(readEnd);
  });
  launch.stdoutFd = ends[1];
  const Outcome outcome = runQuillora(launch);
  reader.join();
  return outcome;
}

namespace {

// The system call counts of a child that has ended but is not yet reaped.
void readCallCounts(pid_t pid, Outcome& outcome) {
  // If the file cannot be opened the loop never runs, and both counts stay at -1.
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") outcome.readCalls = value;
    if (key == "syscw:") outcome.writeCalls = value;
  }
}

}  // namespace

bool waitWithin(pid_t pid, std::chrono::milliseconds limit, int& status, rusage* usage,
                Outcome* outcome) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool ended = false;
  for (;;) {
    // Waited for without reaping, so that /proc still describes the child.
    siginfo_t info{};
    // With WNOHANG a running child gives success and leaves si_pid at 0, which is why info is
    // zeroed on each round.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
      break;
    if (info.si_pid == pid) {
      ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (ended && outcome) readCallCounts(pid, *outcome);
  rusage used{};
  // Reaps in either case; after the kill it blocks until the child is really gone, and status then
  // reports SIGKILL.
  wait4(pid, &status, 0, &used);
  if (usage) *usage = used;
  if (outcome) {
    // Microseconds are added before dividing, so 600 of user and 600 of system time count as 1 ms,
    // not 0.
    outcome->cpuMillis = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000L +
                         (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000L;
  }
  return ended;
}

Outcome runQuillora(const Launch& launch) {
  ScratchDir scratch;
  const std::string inPath =
      launch.stdinPath.empty() ? scratch.file("in") : launch.stdinPath;
  if (launch.stdinPath.empty()) writeFile(inPath, launch.input);
  const std::string outPath =
      launch.stdoutPath.empty() ? scratch.file("out") : launch.stdoutPath;
  const std::string errPath = scratch.file("err");

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Each stream is set up in descriptor order, so a closed one is not
    // taken over by the next open().
    if (launch.stdinFd >= 0) {
      handOver(launch.stdinFd, 0);
    } else if (launch.closeStdin) {
      close(0);
    } else {
      redirect(0, inPath, O_RDONLY);
    }
    if (launch.stdoutFd >= 0) {
      handOver(launch.stdoutFd, 1);
    } else if (launch.closeStdout) {
      close(1);
    } else {
      redirect(1, outPath, O_WRONLY | O_CREAT | O_TRUNC);
    }
    redirect(2, errPath, O_WRONLY | O_CREAT | O_TRUNC);
    // A runaway program meets SIGXFSZ at the cap instead of filling the disk.
    const rlimit cap{kOutputCap, kOutputCap};
    // The limit survives exec and applies to each file the child writes, standard error included.
    setrlimit(RLIMIT_FSIZE, &cap);
    execProgram(launch.command);
  }

  // The child holds its own copies by now. One left open here would keep a peer from seeing end of
  // input when the child exits.
  if (launch.stdinFd >= 0) close(launch.stdinFd);
  if (launch.stdoutFd >= 0) close(launch.stdoutFd);

  Outcome outcome;
  int status = 0;
  rusage usage{};
  outcome.timedOut = !waitWithin(pid, launch.limit, status, &usage, &outcome);
  // A failed redirection or exec also lands here, as exit code 126 or 127.
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.peakKiB = usage.ru_maxrss;
  outcome.overran = outcome.signal == SIGXFSZ;
  if (launch.stdoutPath.empty() && !launch.closeStdout) {
    outcome.out = outcome.overran ? readHead(outPath, 4096) : readFile(outPath);
  }
  outcome.err = readFile(errPath);
  if (outcome.overran) {
    ADD_FAILURE() << "the program wrote more than " << (kOutputCap >> 20)
                  << " MiB and was stopped; it began:\n"
                  << outcome.out;
  }
  return outcome;
}
