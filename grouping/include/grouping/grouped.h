// A value paired with the formatter that writes it, for the formatting
// libraries' format strings (fmt.h, std_format.h): an integer, a Scaled, a
// Fixed, a float or a double.
// Stable interface.
//
//   static constexpr grouping::Formatter<char> kFrench(grouping::Style().WithSeparator(U'\u202F'));
//   fmt::format("{:>14}", grouping::Grouped(-1234567, kFrench));  // "    -1 234 567"
//   fmt::format("{:.2f}", grouping::Grouped(1234.567, kFrench));   // "1 234.57"
//
// It holds a reference to the formatter: make it where it is formatted. A
// temporary formatter is refused at compile time.
#pragma once

#include "grouping/concepts.h"
#include "grouping/decimal.h"
#include "grouping/formatter.h"

namespace grouping {

template <Writable V, CodeUnit CharT>
struct Grouped {
  constexpr Grouped(V groupedValue, const Formatter<CharT>& groupingFormatter) noexcept
      : value(groupedValue), formatter(groupingFormatter) {}

  // A temporary formatter is gone before the value is formatted.
  template <typename Formatter = grouping::Formatter<CharT>>
  Grouped(V groupedValue, const Formatter&& groupingFormatter) : Grouped(groupedValue, groupingFormatter) {
    static_assert(sizeof(Formatter) == 0,
                  "Grouped keeps a reference to its formatter: a temporary one would be destroyed before the value "
                  "is formatted; make the formatter first, where it outlives the format call");
  }

  V value;
  const Formatter<CharT>& formatter;
};

template <Writable V, CodeUnit CharT>
Grouped(V, const Formatter<CharT>&) -> Grouped<V, CharT>;

}  // namespace grouping
