// Amounts of money in format strings (money.h): the grouped values' format
// options, less those a currency form decides itself, and the field they
// make; and what the format libraries' formatters of both share.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>

#include "grouping/currency.h"
#include "grouping/detail/format_options.h"
#include "grouping/grouped.h"
#include "grouping/money.h"
#include "grouping/money_formatter.h"

namespace grouping::detail {

struct MoneyAccess {
  template <typename V, typename CharT>
  static CharT* WriteAt(const MoneyFormatter<CharT>& formatter, CharT* out, V amount, int digits) noexcept {
    return formatter.WriteAt(out, amount, digits);
  }
};

template <typename Error>
constexpr void CheckMoneyPrecision(int precision) {
  if (precision > Currency::kMaxFractionDigits)
    Refuse<Error>("precision: an amount with its currency has at most 18 fraction digits");
}

// The options for an amount of type V, parsed as a grouped value's and then
// checked against what the currency form places itself.
template <typename Error, typename V, typename ParseContext, typename CharT>
constexpr auto ParseMoneyOptions(ParseContext& ctx, FormatOptions<CharT>& options) {
  const auto it = ParseFormatOptions<Error, V>(ctx, options);
  if (options.sign != SignOption::Minus)
    Refuse<Error>("sign: the currency form places the signs of amounts ('+' and ' ' are not taken)");
  if (options.zeroPad) Refuse<Error>("zero padding: an amount with its currency is padded with a fill ('>16')");
  CheckMoneyPrecision<Error>(options.precision);
  return it;
}

template <typename Error, typename V, typename CharT, typename Out>
Out WriteFormatted(Out out, const Money<V, CharT>& money, const FormatOptions<CharT>& options, int width,
                   int precision) {
  CheckMoneyPrecision<Error>(precision);
  const int digits = options.type == Presentation::Fixed && precision >= 0
                         ? precision
                         : money.formatter.GetCurrency().FractionDigits();
  CharT text[MoneyFormatter<CharT>::template kBufferLengthForAnyForm<V>];
  CharT* const end = MoneyAccess::WriteAt(money.formatter, text, money.amount, digits);
  return PutAligned(out, options, false, text, end, width);
}

// What a format string holds (Grouped or Money): its value's type, and
// whether a currency form writes it.
template <typename T>
struct FormattedValue;
template <typename V, typename CharT>
struct FormattedValue<Grouped<V, CharT>> {
  using Value = V;
  static constexpr bool kMoney = false;
};
template <typename V, typename CharT>
struct FormattedValue<Money<V, CharT>> {
  using Value = V;
  static constexpr bool kMoney = true;
};

// The options of a Grouped or a Money, as each takes them.
template <typename Error, typename Wrapped, typename ParseContext, typename CharT>
constexpr auto ParseOptionsFor(ParseContext& ctx, FormatOptions<CharT>& options) {
  using Value = typename FormattedValue<Wrapped>::Value;
  if constexpr (FormattedValue<Wrapped>::kMoney) {
    return ParseMoneyOptions<Error, Value>(ctx, options);
  } else {
    return ParseFormatOptions<Error, Value>(ctx, options);
  }
}

// A format library's formatter of a Grouped or a Money: the options
// parsed once, the width and precision read from the call's arguments
// where they name one (Arguments::Visit(ctx, index, visitor), as the
// library lets an argument be visited), and the field written. Error is the
// library's error type.
template <typename Error, typename Wrapped, typename CharT, typename Arguments>
struct FormatterOf {
  FormatOptions<CharT> options;

  template <typename ParseContext>
  constexpr auto parse(ParseContext& ctx) {
    return ParseOptionsFor<Error, Wrapped>(ctx, options);
  }

  template <typename FormatContext>
  auto format(const Wrapped& wrapped, FormatContext& ctx) const {
    const auto argument = [&ctx](int index, auto visitor) { return Arguments::Visit(ctx, index, visitor); };
    const auto [width, precision] = WidthAndPrecisionOf<Error>(options, argument);
    return WriteFormatted<Error>(ctx.out(), wrapped, options, width, precision);
  }
};

}  // namespace grouping::detail
