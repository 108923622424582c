// Runs the real grouped-bench binary and captures everything it does.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Where the program's standard output goes.
enum class StdOut {
  Captured,        // a pipe the test reads
  Closed,          // descriptor 1 closed
  DeviceFull,      // /dev/full: a character device that refuses every write
  ReaderGone,      // a pipe whose read end is closed before the program starts
  ReadOnly,        // /dev/null opened for reading only
  CappedFile,      // a fresh regular file, with the process's file-size limit set (RunResult::out holds what it got)
  FileWithStdErr,  // a fresh regular file that is standard error too (RunResult::out holds both, as written)
  NonBlockingFullPipe,  // a pipe left non-blocking and full when the program starts, drained a second later
};

struct RunResult {
  std::string out;
  std::string err;
  int exitCode = -1;   // -1 when the process did not exit normally
  int termSignal = 0;  // the signal that ended it, if any
};

// Runs the program with exactly `environment` (NAME=value entries) and the
// given extra arguments; `fileSizeLimit` is the limit, in bytes, for
// StdOut::CappedFile; a non-zero `addressSpaceLimit` limits the program's
// address space to that many bytes.
RunResult RunProgram(const std::vector<std::string>& environment, StdOut stdOut = StdOut::Captured,
                     const std::vector<std::string>& arguments = {}, std::size_t fileSizeLimit = 0,
                     std::size_t addressSpaceLimit = 0);

}  // namespace e2e
