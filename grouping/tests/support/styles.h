// The styles the formatter tests run through: each separator width in
// UTF-8 (1 to 4 bytes) and UTF-16 (1 or 2 units), each grouping form (the
// threes, three then twos, fours, twos then threes, and listed sizes of
// every kind), each minimum,
// digits of several scripts inside and beyond the BMP, and minus signs.
#pragma once

#include <string_view>
#include <vector>

#include "grouping/style.h"

namespace testref {

struct NamedStyle {
  const char* name;
  grouping::Style style;
};

inline constexpr int kThreeThenTwoOnce[] = {3, 2};
inline constexpr int kTwosThenThrees[] = {2, 2, 2, 3};

inline const std::vector<NamedStyle>& TestStyles() {
  using grouping::Style;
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
      {"minimum_3", Style().WithSeparator(U'\u00A0').WithMinimumGroupingDigits(3)},
      {"indian_minimum_3", Style().WithGroupSizes(3, 2).WithMinimumGroupingDigits(3)},
      // Four-byte digits, with a four-byte separator: the fullest chunk.
      {"chakma_astral_digits", Style().WithZeroDigit(U'\U00011136')},
      {"adlam_astral_digits_and_separator",
       Style().WithZeroDigit(U'\U0001E950').WithSeparator(U'\U00010348').WithMinusSign(U"\u200F\u2212")},
      {"indian_astral_minimum_2",
       Style().WithGroupSizes(3, 2).WithZeroDigit(U'\U000104A0').WithMinimumGroupingDigits(2)},
      {"fours", Style().WithGroupSizes(4, 4)},
      {"twos", Style().WithGroupSizes(2, 2).WithSeparator(U'\u202F')},
      {"three_once", Style().WithGroupSizes(3, 0)},
      {"three_then_two_once", Style().WithGroupSizes(grouping::GroupSizes::FromList(kThreeThenTwoOnce, false))},
      {"twos_then_threes", Style().WithGroupSizes(grouping::GroupSizes::FromList(kTwosThenThrees, true))},
      {"listed_2_2_2_3_minimum_3", Style().WithGroupSizes(grouping::GroupSizes::FromList(kTwosThenThrees, true, 3))},
      {"nine_then_ones_minimum_2", Style().WithGroupSizes(9, 1).WithMinimumGroupingDigits(2).WithZeroDigit(U'\u0E50')},
      // The most separators, every one and every digit four bytes.
      {"ones_astral", Style().WithGroupSizes(1, 1).WithZeroDigit(U'\U0001D7CE').WithSeparator(U'\U0001F4A0')},
  };
  return styles;
}

// The test style of that name; the default style for a name not in the list.
inline const grouping::Style& TestStyleNamed(std::string_view name) {
  for (const NamedStyle& style : TestStyles())
    if (name == style.name) return style.style;
  static const grouping::Style plain;
  return plain;
}

}  // namespace testref
