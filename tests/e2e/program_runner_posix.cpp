/*
 * Runs the program in a forked child and collects its output and how it ended. Argument and
 * environment arrays, pipes and files are made before the fork; the child then only sets signals,
 * limits and descriptors and calls execve. The parent drops its write ends, drains the pipes to
 * their end and only then waits, since a child blocked on a full pipe would never exit. Output
 * that went to a file is read back after the wait.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "program_runner.h"

namespace e2e {
namespace {

// The pointers lead into the strings' own buffers, so `strings` must outlive them unchanged;
// execve needs the closing null.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes to their end without letting either one fill and stall.
void Drain(int outFd, int errFd, RunResult& result) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  // Standard error is always a pipe here; `outFd` is -1 when there is no output pipe to read, and
  // poll skips negative descriptors.
  int open = (outFd >= 0) + 1;
  if (outFd < 0) fds[0].fd = -1;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data also sets revents; the read then returns 0 and the pipe is closed
      // below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& environment, StdOut stdOut,
                     const std::vector<std::string>& arguments, std::size_t fileSizeLimit,
                     std::size_t addressSpaceLimit) {
  std::vector<std::string> argv;
#ifdef PROGRAM_LAUNCHER
  argv.emplace_back(PROGRAM_LAUNCHER);
#endif
#ifdef NO_STDOUT_LAUNCHER
  // Under Wine a closed descriptor 1 is soon reused by Wine itself; a Windows
  // parent that passes no handle is the faithful way to a missing one.
  if (stdOut == StdOut::Closed) {
    argv.emplace_back(NO_STDOUT_LAUNCHER);
    stdOut = StdOut::Captured;
  }
#endif
  argv.emplace_back(GROUPED_BENCH_PATH);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  // A sanitizer build of the program reads its options from these.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = getenv(name)) envp.push_back(std::string(name) + "=" + value);
  }
  // Both vectors must be complete by now: a later push_back could move the strings and leave these
  // pointers dangling.
  auto argvPointers = CStrings(argv);
  auto envPointers = CStrings(envp);

  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  if (pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::size_t fillerBytes = 0;
  if (stdOut == StdOut::Captured || stdOut == StdOut::ReaderGone || stdOut == StdOut::NonBlockingFullPipe) {
    if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (stdOut == StdOut::ReaderGone) {
      close(outPipe[0]);
      outPipe[0] = -1;
    }
    if (stdOut == StdOut::NonBlockingFullPipe) {
      // The flag belongs to the open pipe end, so the program's duplicate of it is non-blocking
      // too.
      fcntl(outPipe[1], F_SETFL, fcntl(outPipe[1], F_GETFL) | O_NONBLOCK);
      const char filler[512] = {};
      // Writes until the pipe refuses more. If it holds 65536 bytes, 128 writes fit, and that many
      // bytes are later cut from the front of the output.
      for (ssize_t n; (n = write(outPipe[1], filler, sizeof filler)) > 0;) fillerBytes += static_cast<std::size_t>(n);
    }
  }
  // The descriptor the program gets as its standard output, where it is
  // neither a pipe nor closed.
  int target = -1;
  char filePath[] = "/tmp/grouped_bench_output_XXXXXX";
  switch (stdOut) {
    case StdOut::DeviceFull: target = open("/dev/full", O_WRONLY | O_CLOEXEC); break;
    case StdOut::ReadOnly: target = open("/dev/null", O_RDONLY | O_CLOEXEC); break;
    case StdOut::CappedFile:
    case StdOut::FileWithStdErr: target = mkostemp(filePath, O_CLOEXEC); break;
    default: break;
  }

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The child inherits the test's dispositions; give it the default ones.
    signal(SIGPIPE, SIG_DFL);
    // An ignored signal would stay ignored across execve.
    signal(SIGXFSZ, SIG_DFL);
    if (stdOut == StdOut::CappedFile) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Set in the child alone, so the test process keeps its own limits.
    if (addressSpaceLimit != 0) {
      const rlimit limit{addressSpaceLimit, addressSpaceLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(devNull, STDIN_FILENO);
    // When both streams share `target` they share one file offset, so neither overwrites the
    // other.
    dup2(stdOut == StdOut::FileWithStdErr ? target : errPipe[1], STDERR_FILENO);
    if (stdOut == StdOut::Closed) {
      close(STDOUT_FILENO);
    } else {
      dup2(target >= 0 ? target : outPipe[1], STDOUT_FILENO);
    }
    execve(argvPointers[0], argvPointers.data(), envPointers.data());
    // Reached only if execve fails; _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(127);
  }
  // While the parent held a write end, Drain would never see the end of that pipe.
  close(errPipe[1]);
  if (outPipe[1] >= 0) close(outPipe[1]);

  RunResult result;
  if (stdOut == StdOut::NonBlockingFullPipe) {
    // Long enough for the program to reach its first write.
    usleep(1000000);
  }
  Drain(outPipe[0], errPipe[0], result);
  result.out.erase(0, fillerBytes);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.termSignal = WTERMSIG(status);
  if (stdOut == StdOut::CappedFile || stdOut == StdOut::FileWithStdErr) {
    // The offset is shared with the child, so it stands where the program stopped writing.
    lseek(target, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = read(target, buffer, sizeof buffer)) > 0;)
      result.out.append(buffer, static_cast<std::size_t>(n));
    unlink(filePath);
  }
  if (target >= 0) close(target);
  return result;
}

}  // namespace e2e
