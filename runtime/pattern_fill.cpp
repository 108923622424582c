/*
 * Expands a pattern in one left-to-right pass, where each directive except %% takes the next
 * argument in order and appends its characters to a local string.
 */
#include "runtime/pattern_fill.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "runtime/format_settings.h"

namespace rt {
namespace {

void AppendAscii(std::u16string& out, const char* first, const char* last) {
  for (; first != last; ++first) out += static_cast<char16_t>(*first);
}

// std::to_chars writes '.' whatever the C locale, so only that character is swapped: 1234.5 with
// ',' as the separator gives 1234,50.
void AppendFixed(std::u16string& out, long double value) {
  char digits[5000];  // room for the widest long double in fixed notation
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  if (error != std::errc{}) throw std::invalid_argument("Format: %f argument out of range");
  for (const char* p = digits; p != end; ++p) {
    out += *p == '.' ? FormatSettings.DecimalSeparator : static_cast<char16_t>(*p);
  }
}

}  // namespace

void Format(Text& result, std::u16string_view pattern, std::initializer_list<FormatArgument> arguments) {
  std::u16string out;
  const FormatArgument* next = arguments.begin();
  // The end check must come before the kind is read; the cursor moves on only past a matching
  // argument.
  auto take = [&](FormatArgument::Kind kind) -> const FormatArgument& {
    if (next == arguments.end()) throw std::invalid_argument("Format: too few arguments");
    if (next->kind_ != kind) throw std::invalid_argument("Format: argument of another type");
    return *next++;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != u'%') {
      out += pattern[i];
      continue;
    }
    if (++i == pattern.size()) throw std::invalid_argument("Format: pattern ends in %");
    switch (pattern[i]) {
      case u'%': out += u'%'; break;
      case u's': {
        const std::u16string_view units = take(FormatArgument::Kind::Text).text_->View();
        // Without a U+0000, find gives npos and substr keeps the whole view.
        out += units.substr(0, units.find(u'\0'));
        break;
      }
      case u'd': {
        // The longest value, -2147483648, takes 11 characters, so the conversion always fits.
        char digits[12] = {};
        const auto end =
            std::to_chars(digits, digits + sizeof digits, take(FormatArgument::Kind::Integer).integer_).ptr;
        AppendAscii(out, digits, end);
        break;
      }
      case u'f': AppendFixed(out, take(FormatArgument::Kind::Extended).extended_); break;
      default: throw std::invalid_argument("Format: unknown directive");
    }
  }
  // Assigned last, so a throw above leaves result unchanged, and result may itself be among the
  // arguments.
  result = Text::FromUnits(out);
}

}  // namespace rt
