// Grouped numbers in std::format strings, where the standard library has
// <format>: a value (an integer, Scaled, Fixed, float or double) paired
// with its formatter (grouped.h) takes the format options of
// detail/format_options.h, as in fmt.h.
// Stable interface.
//
//   static constexpr grouping::Formatter<char> kFrench(grouping::Style().WithSeparator(U'\u202F'));
//   std::format("{:>14}", grouping::Grouped(-1234567, kFrench));  // "    -1 234 567"
//   std::format("{:.2f}", grouping::Grouped(1234.567, kFrench));   // "1 234.57"
//
// The formatter's code unit is the format string's: Formatter<char> (UTF-8)
// for std::format, Formatter<wchar_t> for wide strings. Without <format>
// this header declares nothing and GROUPING_HAS_STD_FORMAT is not defined.
#pragma once

#if __has_include(<format>)
#include <format>
#endif

// libc++ 16 has a complete <format> for this use but does not announce it
// with __cpp_lib_format yet (and only with -fexperimental-library).
#if defined(__cpp_lib_format) || \
    (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 160000 && !defined(_LIBCPP_HAS_NO_INCOMPLETE_FORMAT))
#define GROUPING_HAS_STD_FORMAT 1

#include "grouping/detail/format_options.h"
#include "grouping/detail/money_format_options.h"
#include "grouping/grouped.h"
#include "grouping/money.h"

namespace grouping::detail {

// How std::format lets a width or precision argument be visited.
struct StdArguments {
  template <typename FormatContext, typename Visitor>
  static constexpr auto Visit(FormatContext& ctx, int index, Visitor visitor) {
    return std::visit_format_arg(visitor, ctx.arg(static_cast<std::size_t>(index)));
  }
};

template <typename Wrapped, typename CharT>
using StdFormatter = FormatterOf<std::format_error, Wrapped, CharT, StdArguments>;

}  // namespace grouping::detail

template <typename V, typename CharT>
struct std::formatter<grouping::Grouped<V, CharT>, CharT>
    : grouping::detail::StdFormatter<grouping::Grouped<V, CharT>, CharT> {};

// An amount in its currency form (money.h), with the same options less the
// sign options and zero padding.
template <typename V, typename CharT>
struct std::formatter<grouping::Money<V, CharT>, CharT>
    : grouping::detail::StdFormatter<grouping::Money<V, CharT>, CharT> {};

#endif
