#include "driver/program_run.h"

#include "driver/control_listing.h"
#include "driver/line_output.h"
#include "driver/timed_passes.h"
#include "runtime/format_settings.h"
#include "runtime/std_out_file.h"

namespace driver {

namespace {

void PrintHeader() {
  static constexpr rt::TextConstant kHeader{u"ThousandSeparator:"};
  rt::WriteText(kHeader);
  rt::WriteInteger(rt::FormatSettings.ThousandSeparator);
  EndLineAndCheck();
}

}  // namespace

void ProgramRun() {
  // The report texts live for the whole run; leaving this scope, normally or
  // by a failure, releases them.
  rt::Text authorLine;
  rt::Text lastTimeLine;
  rt::Text statisticsLine;

  ResetPassTimes();

  PrintHeader();
  RunTimedPasses(authorLine, lastTimeLine, statisticsLine);
  PrintControlListing();
}

}  // namespace driver
