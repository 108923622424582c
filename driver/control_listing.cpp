#include "driver/control_listing.h"

#include "grouping/format_grouped.h"
#include "runtime/format.h"
#include "runtime/text_file.h"

namespace driver {

void PrintControlListing() {
  static constexpr rt::TextConstant kHeading{u"Kontrola:"};
  rt::WriteText(kHeading);
  rt::WriteLineEnd();
  rt::CheckInOut();
  for (std::int32_t value : ControlValues) PrintControlLine(value);
}

void PrintControlLine(std::int32_t value) {
  rt::Text text;
  rt::Text line;
  grouping::FormatGrouped(value, text);
  rt::Format(line, u"%s, %d", {text, text.Length()});
  rt::WriteText(line);
  rt::WriteLineEnd();
  rt::CheckInOut();
}

}  // namespace driver
