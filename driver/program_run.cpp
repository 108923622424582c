#include "driver/program_run.h"

#include "driver/control_listing.h"
#include "runtime/format_settings.h"
#include "runtime/text_file.h"

namespace driver {

namespace {

void PrintHeader() {
  static constexpr rt::TextConstant kHeader{u"ThousandSeparator:"};
  rt::WriteText(kHeader);
  rt::WriteInteger(rt::FormatSettings.ThousandSeparator);
  rt::WriteLineEnd();
  rt::CheckInOut();
}

}  // namespace

void ProgramRun() {
  PrintHeader();
  PrintControlListing();
}

}  // namespace driver
