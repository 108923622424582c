// The format doors' texts of the cases of format_cases.h, through either
// format library, and Python's expected text carried into another style
// whose separators, digits and minus sign are one code point each (so that
// every width still counts the same).
#pragma once

#include <string>
#include <string_view>

#include "grouping/formatter.h"
#include "grouping/grouped.h"
#include "support/format_cases.h"

namespace testref {

// format(options, grouped, precisionArgument): the library's format call.
template <typename Format>
std::string FormatCaseText(const FormatCase& c, const grouping::Formatter<char>& formatter, Format format) {
  switch (c.kind) {
    case FormatCase::Kind::Double: return format(c.options, grouping::Grouped(c.value, formatter), c.precisionArgument);
    case FormatCase::Kind::Scaled:
      return format(c.options, grouping::Grouped(grouping::Scaled(c.units, c.digits), formatter), c.precisionArgument);
    case FormatCase::Kind::Fixed:
      return format(c.options, grouping::Grouped(grouping::Fixed(c.value, c.digits), formatter), c.precisionArgument);
    case FormatCase::Kind::Integer: break;
  }
  return format(c.options, grouping::Grouped(c.units, formatter), c.precisionArgument);
}

// Python's text in commas, a point, ASCII digits and '-' as `style` writes
// them.
inline std::string InStyle(std::string_view python, const grouping::Style& style) {
  std::u32string points;
  for (const char c : python) {
    if (c == ',')
      points += style.Separator();
    else if (c == '.')
      points += style.DecimalSeparator();
    else if (c >= '0' && c <= '9')
      points += style.ZeroDigit() + static_cast<char32_t>(c - '0');
    else if (c == '-')
      points += style.MinusSign();
    else
      points += static_cast<char32_t>(c);
  }
  std::string text;
  for (const char32_t point : points) {
    char units[4];
    text.append(units, grouping::detail::EncodeScalar(point, units));
  }
  return text;
}

}  // namespace testref
