// An amount paired with the money formatter that writes it, for the
// formatting libraries' format strings (fmt.h, std_format.h).
// Stable interface.
//
//   static constexpr grouping::MoneyFormatter<char> kDollars(grouping::Currency(U"$"));
//   fmt::format("{:>16}", grouping::Money(grouping::Scaled(-123456789, 2), kDollars));  // "  -$1,234,567.89"
//   fmt::format("{:.0f}", grouping::Money(1234.5, kDollars));                           // "$1,234": whole units
//
// The options are the grouped values' (detail/format_options.h): fill,
// alignment and width as there; a precision with 'f' writes that many
// fraction digits (0 to 18) instead of the form's, rounded by the form's
// rounding. The form places the signs and the symbol, so the sign options
// ('+', ' ') and zero padding are refused, as is 'd'.
//
// It holds a reference to the formatter: make it where it is formatted. A
// temporary formatter is refused at compile time, and so is an integer
// amount, which does not say whether it counts cents or whole units.
#pragma once

#include "grouping/concepts.h"
#include "grouping/money_formatter.h"

namespace grouping {

template <Writable V, CodeUnit CharT>
struct Money {
  constexpr Money(V moneyAmount, const MoneyFormatter<CharT>& moneyFormatter) noexcept
      : amount(moneyAmount), formatter(moneyFormatter) {
    static_assert(detail::Amount<V>,
                  "Money: an integer is not an amount, since it does not say whether it counts cents or whole "
                  "units: write Scaled(units, 2) for cents, Scaled(units, 0) for whole units");
  }

  // A temporary formatter is gone before the amount is formatted.
  template <typename Formatter = grouping::MoneyFormatter<CharT>>
  Money(V moneyAmount, const Formatter&& moneyFormatter) : Money(moneyAmount, moneyFormatter) {
    static_assert(sizeof(Formatter) == 0,
                  "Money keeps a reference to its formatter: a temporary one would be destroyed before the amount "
                  "is formatted; make the formatter first, where it outlives the format call");
  }

  V amount;
  const MoneyFormatter<CharT>& formatter;
};

template <Writable V, CodeUnit CharT>
Money(V, const MoneyFormatter<CharT>&) -> Money<V, CharT>;

}  // namespace grouping
