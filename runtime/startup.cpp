#include "runtime/startup.h"

#include <cstdlib>
#include <exception>
#include <new>

#include "runtime/failure_report.h"
#include "runtime/format_settings.h"
#include "runtime/os.h"
#include "runtime/std_out_file.h"

namespace rt {
namespace {

// Raising a failure takes storage for the exception object, and when even
// the C++ run-time's reserve for that could not be had (storage scarce from
// the process's first moments), the run-time ends the process here with no
// exception active. That is the lack of storage it failed to raise, and is
// reported as such: the report needs no storage. Anything else that ends up
// here keeps the default ending.
[[noreturn]] void EndWithoutARaisedFailure() noexcept {
  if (std::current_exception() == nullptr) {
    ReportFailure(EOutOfMemory());
    ExitProgram(1);
  }
  std::abort();
}

}  // namespace

void RunConsoleProgram(int argc, char** argv, void (*body)()) {
  std::set_terminate(EndWithoutARaisedFailure);
  try {
    os::StartUp(argc, argv);
    LoadFormatSettings();
    body();
  } catch (const Exception& failure) {
    ReportFailure(failure);
    ExitProgram(1);
  } catch (const std::bad_alloc&) {
    // Storage that the language's own containers could not get is the same
    // failure as storage for a text.
    ReportFailure(EOutOfMemory());
    ExitProgram(1);
  }
  ExitProgram(0);
}

void ExitProgram(int exitCode) {
  // The end of a file's or a pipe's output leaves only now: a failure here is
  // reported like any other failed write, not lost behind exit code 0.
  if (const std::int32_t result = FlushStdOut(); result != 0) {
    ReportFailure(EInOutError(result));
    exitCode = 1;
  }
  os::Terminate(exitCode);
}

}  // namespace rt
