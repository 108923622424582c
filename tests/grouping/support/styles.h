// The styles the formatter tests run through: each separator width in
// UTF-8 (1 to 4 bytes) and UTF-16 (1 or 2 units), each grouping, each
// minimum, several digit scripts and minus signs.
#pragma once

#include <vector>

#include "grouping/style.h"

namespace testref {

// Supplies a fixed table of formatter styles, each paired with a label, so that a test can loop
// over the table and name the failing entry in its message.
struct NamedStyle {
  // Points at a string literal in the table, so it is never freed.
  const char* name;
  grouping::Style style;
};

// The table is built on the first call and lives until program exit, so callers may keep the
// reference.
inline const std::vector<NamedStyle>& TestStyles() {
  using grouping::Style;
  // supplementary_separator has the longest minus sign: its four code points take 3 + 1 + 4 + 3 =
  // 11 bytes in UTF-8 and 5 units in UTF-16, where U+10348 needs a surrogate pair.
  static const std::vector<NamedStyle> styles = {
      {"comma", Style()},
      {"narrow_no_break_space", Style().WithSeparator(U'\u202F')},
      {"no_break_space_minimum_2", Style().WithSeparator(U'\u00A0').WithMinimumGroupingDigits(2)},
      {"apostrophe_u2019", Style().WithSeparator(U'\u2019')},
      {"dot_minimum_2", Style().WithSeparator(U'.').WithMinimumGroupingDigits(2)},
      {"indian", Style().WithGroupSizes(3, 2)},
      {"indian_devanagari", Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966')},
      {"indian_bengali_minimum_2", Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u09E6').WithMinimumGroupingDigits(2)},
      {"arabic", Style().WithSeparator(U'\u066C').WithZeroDigit(U'\u0660').WithMinusSign(U"\u061C-")},
      {"persian", Style().WithSeparator(U'\u066C').WithZeroDigit(U'\u06F0').WithMinusSign(U"\u200E\u2212")},
      {"thai", Style().WithZeroDigit(U'\u0E50')},
      {"nko_two_byte_digits", Style().WithZeroDigit(U'\u07C0').WithSeparator(U'\u060C')},
      {"fullwidth", Style().WithSeparator(U'\uFF0C').WithZeroDigit(U'\uFF10').WithMinusSign(U"\uFF0D")},
      {"supplementary_separator", Style().WithSeparator(U'\U00010348').WithMinusSign(U"\u200F-\U00010348\u2212")},
      {"no_separator", Style().WithoutSeparator()},
      {"no_grouping", Style().WithGroupSizes(0, 0).WithZeroDigit(U'\u0966')},
  };
  return styles;
}

}  // namespace testref
