// A value paired with the formatter that writes it, for the formatting
// libraries' format strings (fmt.h, std_format.h).
// Stable interface.
//
//   static constexpr grouping::Formatter<char> kFrench(grouping::Style().WithSeparator(U'\u202F'));
//   fmt::format("{:>14}", grouping::Grouped(-1234567, kFrench));  // "    -1 234 567"
//
// It holds a reference to the formatter: make it where it is formatted. A
// temporary formatter is refused at compile time.
#pragma once

#include "grouping/concepts.h"
#include "grouping/formatter.h"

namespace grouping {

template <Integer Int, CodeUnit CharT>
struct Grouped {
  constexpr Grouped(Int groupedValue, const Formatter<CharT>& groupingFormatter) noexcept
      : value(groupedValue), formatter(groupingFormatter) {}

  // A temporary formatter is gone before the value is formatted.
  template <typename Formatter = grouping::Formatter<CharT>>
  Grouped(Int groupedValue, const Formatter&& groupingFormatter) : Grouped(groupedValue, groupingFormatter) {
    static_assert(sizeof(Formatter) == 0,
                  "Grouped keeps a reference to its formatter: a temporary one would be destroyed before the value "
                  "is formatted; make the formatter first, where it outlives the format call");
  }

  Int value;
  const Formatter<CharT>& formatter;
};

template <Integer Int, CodeUnit CharT>
Grouped(Int, const Formatter<CharT>&) -> Grouped<Int, CharT>;

}  // namespace grouping
