// Grouped numbers in {fmt} format strings: a value (an integer, Scaled,
// Fixed, float or double) paired with its formatter (grouped.h) takes the
// format options of detail/format_options.h, a precision with 'f' among
// them.
// Needs {fmt} 9 or later (tested with Debian's 9.1 and with 12.2); the
// package's target grouping::fmt links it.
// Stable interface.
//
//   static constexpr grouping::Formatter<char> kFrench(grouping::Style().WithSeparator(U'\u202F'));
//   fmt::format("{:>14}", grouping::Grouped(-1234567, kFrench));   // "    -1 234 567"
//   fmt::format("{:*^{}}", grouping::Grouped(1234, kFrench), 9);   // "**1 234**"
//   fmt::format("{:08}", grouping::Grouped(1000, kFrench));        // "0 001 000"
//   fmt::format("{:>12.2f}", grouping::Grouped(-1234.565, kFrench)); // "   -1 234.57"
//   fmt::format("{:.1f}", grouping::Grouped(grouping::Scaled(-5, 2), kFrench));  // "-0.0": exact
//
// The formatter's code unit is the format string's: Formatter<char> (UTF-8)
// for fmt::format, Formatter<wchar_t> for wide strings (with <fmt/xchar.h>).
#pragma once

#include <fmt/format.h>

#include "grouping/detail/format_options.h"
#include "grouping/detail/money_format_options.h"
#include "grouping/grouped.h"
#include "grouping/money.h"

namespace grouping::detail {

// How {fmt} lets a width or precision argument be visited: {fmt} 11 made
// the visit a member of the argument and deprecated the free function; 12
// removed it.
struct FmtArguments {
  template <typename FormatContext, typename Visitor>
  static constexpr auto Visit(FormatContext& ctx, int index, Visitor visitor) {
#if FMT_VERSION >= 110000
    return ctx.arg(index).visit(visitor);
#else
    return fmt::visit_format_arg(visitor, ctx.arg(index));
#endif
  }
};

template <typename Wrapped, typename CharT>
using FmtFormatter = FormatterOf<fmt::format_error, Wrapped, CharT, FmtArguments>;

}  // namespace grouping::detail

template <typename V, typename CharT>
struct fmt::formatter<grouping::Grouped<V, CharT>, CharT>
    : grouping::detail::FmtFormatter<grouping::Grouped<V, CharT>, CharT> {};

// An amount in its currency form (money.h), with the same options less the
// sign options and zero padding.
template <typename V, typename CharT>
struct fmt::formatter<grouping::Money<V, CharT>, CharT>
    : grouping::detail::FmtFormatter<grouping::Money<V, CharT>, CharT> {};
