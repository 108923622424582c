/*
 * Writes the heading, then formats each control value into fresh local texts, so nothing carries
 * over between values, and sends each finished line through WriteLine.
 */
#include "driver/control_listing.h"

#include "driver/line_output.h"
#include "format_grouped/format_grouped.h"
#include "runtime/pattern_fill.h"

namespace driver {

void PrintControlListing() {
  static constexpr rt::TextConstant kHeading{u"Kontrola:"};
  WriteLine(kHeading);
  for (std::int32_t value : kControlValues) PrintControlLine(value);
}

void PrintControlLine(std::int32_t value) {
  rt::Text text;
  rt::Text line;
  format_grouped::FormatGrouped(value, text);
  rt::Format(line, u"%s, %d", {text, text.Length()});
  WriteLine(line);
}

}  // namespace driver
