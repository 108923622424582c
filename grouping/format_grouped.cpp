/*
 * Sizes the text, then reruns the conversion.
 */
#include "grouping/format_grouped.h"

namespace grouping::detail {

void FormatIntoFreshText(std::int32_t value, rt::Text& text, std::uint32_t length) {
  // Without this, FormatGrouped would call back here endlessly.
  PrepareText(text, length);
  FormatGrouped(value, text);
}

}  // namespace grouping::detail
