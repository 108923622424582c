#include "runtime/startup.h"

#include "runtime/failure_report.h"
#include "runtime/format_settings.h"
#include "runtime/os.h"
#include "runtime/text_file.h"

namespace rt {

void RunConsoleProgram(int argc, char** argv, void (*body)()) {
  os::StartUp(argc, argv);
  LoadFormatSettings();
  try {
    body();
  } catch (const Exception& failure) {
    ReportFailure(failure);
    ExitProgram(1);
  }
  ExitProgram(0);
}

void ExitProgram(int exitCode) {
  FlushStdOutQuietly();
  os::Terminate(exitCode);
}

}  // namespace rt
