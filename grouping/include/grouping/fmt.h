// Grouped integers in {fmt} format strings: a value paired with its
// formatter (grouped.h) takes the format options of detail/format_options.h.
// Needs {fmt} 9 or later (tested with Debian's 9.1 and with 12.2); the
// package's target grouping::fmt links it.
// Stable interface.
//
//   static constexpr grouping::Formatter<char> kFrench(grouping::Style().WithSeparator(U'\u202F'));
//   fmt::format("{:>14}", grouping::Grouped(-1234567, kFrench));   // "    -1 234 567"
//   fmt::format("{:*^{}}", grouping::Grouped(1234, kFrench), 9);   // "**1 234**"
//   fmt::format("{:08}", grouping::Grouped(1000, kFrench));        // "0 001 000"
//
// The formatter's code unit is the format string's: Formatter<char> (UTF-8)
// for fmt::format, Formatter<wchar_t> for wide strings (with <fmt/xchar.h>).
#pragma once

#include <fmt/format.h>

#include "grouping/detail/format_options.h"
#include "grouping/grouped.h"

template <typename Int, typename CharT>
struct fmt::formatter<grouping::Grouped<Int, CharT>, CharT> {
  grouping::detail::FormatOptions<CharT> options;

  constexpr auto parse(fmt::basic_format_parse_context<CharT>& ctx) {
    return grouping::detail::ParseFormatOptions<fmt::format_error>(ctx, options);
  }

  template <typename FormatContext>
  auto format(const grouping::Grouped<Int, CharT>& grouped, FormatContext& ctx) const {
    int width = options.width;
    if (options.widthArgument >= 0) {
      const grouping::detail::WidthFromArgument<fmt::format_error> widthOf;
      // {fmt} 11 made the visit a member of the argument and deprecated the
      // free function; 12 removed it.
#if FMT_VERSION >= 110000
      width = ctx.arg(options.widthArgument).visit(widthOf);
#else
      width = fmt::visit_format_arg(widthOf, ctx.arg(options.widthArgument));
#endif
    }
    return grouping::detail::WriteFormatted<fmt::format_error>(ctx.out(), grouped, options, width);
  }
};
