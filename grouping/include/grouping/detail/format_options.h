// the format options that grouped integers take in {fmt} and
// std::format strings, parsed and applied once for both libraries (fmt.h,
// std_format.h give the libraries' own formatter types):
//
//   [[fill]align][sign][0][width][d]
//
//   fill    any code point but '{' and '}' (a space by default)
//   align   '<' left, '>' right (the default), '^' centred (the extra fill
//           on the right)
//   sign    '-' only negative numbers get the style's minus sign (the
//           default), '+' positive ones get '+', ' ' positive ones a space
//   0       pads with the style's zero digit after the sign, grouped as the
//           digits are (Python's f"{1000:08,}" is "0,001,000"): as many
//           digits as the width needs, and one more where the text would
//           otherwise start with a separator (up to 64 digits); ignored
//           with an alignment
//   width   a number, or {} or {n} for an integer argument; counted in code
//           points (every digit, separator and fill is one; a minus sign of
//           several code points counts each)
//   d       decimal, the only type
//
// Precision, '#', 'L' and every other type are errors: the error type the
// library throws (fmt::format_error, std::format_error) naming the problem,
// at compile time where the library checks format strings.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>

#include "grouping/detail/put_units.h"
#include "grouping/formatter.h"
#include "grouping/grouped.h"

namespace grouping::detail {

enum class Align : std::uint8_t { Default, Left, Right, Center };
enum class SignOption : std::uint8_t { Minus, Plus, Space };

template <typename CharT>
struct FormatOptions {
  CharT fill[4] = {CharT{' '}};
  std::uint8_t fillLength = 1;
  Align align = Align::Default;
  SignOption sign = SignOption::Minus;
  bool zeroPad = false;
  int width = 0;
  int widthArgument = -1;  // the argument that gives the width, if any
};

// How many units the code point that starts with `lead` takes, or 0 when
// `lead` cannot start one.
template <typename CharT>
constexpr int UnitsOfCodePoint(CharT lead) noexcept {
  if constexpr (sizeof(CharT) == 1) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte < 0xC2 ? 0 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF5 ? 4 : 0;
  } else if constexpr (sizeof(CharT) == 2) {
    const auto unit = static_cast<char16_t>(lead);
    return unit < 0xD800 || unit > 0xDFFF ? 1 : unit < 0xDC00 ? 2 : 0;
  } else {
    const auto point = static_cast<char32_t>(lead);
    return point < 0xD800 || (point > 0xDFFF && point <= 0x10FFFF) ? 1 : 0;
  }
}

// Whether units[1..count) continue the code point units[0] starts: in
// UTF-8, continuation bytes, the second in the range its lead allows, so
// that no overlong form, surrogate or code point past U+10FFFF passes.
template <typename CharT>
constexpr bool ContinuesCodePoint(const CharT* units, int count) noexcept {
  if constexpr (sizeof(CharT) == 1) {
    if (count > 1) {
      const auto lead = static_cast<unsigned char>(units[0]);
      const auto second = static_cast<unsigned char>(units[1]);
      const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
      if (second < lowest || second > highest) return false;
    }
  }
  for (int i = 1; i < count; ++i) {
    if constexpr (sizeof(CharT) == 1) {
      if ((static_cast<unsigned char>(units[i]) & 0xC0) != 0x80) return false;
    } else if constexpr (sizeof(CharT) == 2) {
      const auto unit = static_cast<char16_t>(units[i]);
      if (unit < 0xDC00 || unit > 0xDFFF) return false;
    }
  }
  return true;
}

template <typename CharT>
constexpr bool IsAlign(CharT c) noexcept {
  return c == CharT{'<'} || c == CharT{'>'} || c == CharT{'^'};
}

template <typename CharT>
constexpr Align AlignOf(CharT c) noexcept {
  return c == CharT{'<'} ? Align::Left : c == CharT{'>'} ? Align::Right : Align::Center;
}

template <typename Error>
[[noreturn]] constexpr void Refuse(const char* problem) {
  throw Error(problem);
}

// Parses the format options at ctx.begin() up to its closing '}' (or the
// end), fills `options` and returns where it stopped.
template <typename Error, typename ParseContext, typename CharT>
constexpr auto ParseFormatOptions(ParseContext& ctx, FormatOptions<CharT>& options) {
  auto it = ctx.begin();
  const auto end = ctx.end();
  const auto at = [&](auto p, CharT c) { return p != end && *p == c; };
  if (it == end || *it == CharT{'}'}) return it;

  // Fill and alignment: a code point followed by an alignment, or an
  // alignment alone. Format options start with a unit beyond ASCII only
  // as a fill.
  const int fillUnits = UnitsOfCodePoint(*it);
  CharT units[4] = {};
  bool wholeFill = fillUnits > 0 && end - it > fillUnits;
  for (int i = 0; wholeFill && i < fillUnits; ++i) units[i] = *(it + i);
  wholeFill = wholeFill && ContinuesCodePoint(units, fillUnits);
  if (wholeFill && IsAlign(*(it + fillUnits))) {
    if (units[0] == CharT{'{'} || units[0] == CharT{'}'}) Refuse<Error>("fill: '{' and '}' cannot fill");
    for (int i = 0; i < 4; ++i) options.fill[i] = units[i];
    options.fillLength = static_cast<std::uint8_t>(fillUnits);
    it += fillUnits;
    options.align = AlignOf(*it++);
  } else if (IsAlign(*it)) {
    options.align = AlignOf(*it++);
  } else if (fillUnits != 1) {
    Refuse<Error>("fill: not a whole code point followed by an alignment");
  }
  // Python's '=' (padding after the sign), alone or after a fill: left
  // where an alignment would have been taken.
  const bool aligned = options.align != Align::Default;
  if (!aligned && (at(it, CharT{'='}) || (wholeFill && *(it + fillUnits) == CharT{'='})))
    Refuse<Error>("alignment: '=' is not one of '<', '>', '^' (zero padding, '0', pads after the sign)");

  if (at(it, CharT{'+'})) {
    options.sign = SignOption::Plus;
    ++it;
  } else if (at(it, CharT{' '})) {
    options.sign = SignOption::Space;
    ++it;
  } else if (at(it, CharT{'-'})) {
    ++it;
  }
  if (at(it, CharT{'+'}) || at(it, CharT{' '}) || at(it, CharT{'-'})) Refuse<Error>("sign: one sign option only");
  if (at(it, CharT{'#'})) Refuse<Error>("'#': grouped integers have no alternate form");
  if (at(it, CharT{'0'})) {
    options.zeroPad = options.align == Align::Default;
    ++it;
    if (at(it, CharT{'0'})) Refuse<Error>("width: starts with a digit from 1 to 9 (one '0' before it is zero padding)");
  }

  // Width: digits, or an argument's index in braces ({} for the next one).
  if (it != end && *it >= CharT{'1'} && *it <= CharT{'9'}) {
    long long width = 0;
    while (it != end && *it >= CharT{'0'} && *it <= CharT{'9'}) {
      width = width * 10 + (*it++ - CharT{'0'});
      if (width > std::numeric_limits<int>::max()) Refuse<Error>("width: too large");
    }
    options.width = static_cast<int>(width);
  } else if (at(it, CharT{'{'})) {
    ++it;
    if (at(it, CharT{'}'})) {
      options.widthArgument = static_cast<int>(ctx.next_arg_id());
    } else {
      int index = 0;
      if (it == end || *it < CharT{'0'} || *it > CharT{'9'}) Refuse<Error>("width: '{' must hold an argument index");
      while (it != end && *it >= CharT{'0'} && *it <= CharT{'9'}) {
        index = index * 10 + (*it++ - CharT{'0'});
        if (index > 1000000) Refuse<Error>("width: argument index too large");
      }
      if (!at(it, CharT{'}'})) Refuse<Error>("width: '{' must hold an argument index");
      // (fmt counts arguments in int, the standard library in size_t.)
      ctx.check_arg_id(static_cast<decltype(ctx.next_arg_id())>(index));
      options.widthArgument = index;
    }
    ++it;
  }

  if (at(it, CharT{'.'})) Refuse<Error>("precision: grouped integers have no fraction digits");
  if (at(it, CharT{'L'})) Refuse<Error>("'L': the formatter's style is already the locale's");
  if (at(it, CharT{'d'})) ++it;
  if (it != end && *it != CharT{'}'}) Refuse<Error>("type: grouped integers are written in decimal ('d') only");
  return it;
}

// A width from an argument: a non-negative integer.
template <typename Error>
struct WidthFromArgument {
  template <typename T>
  constexpr int operator()(T value) const {
    // As the format libraries read their own widths: an integer, never a
    // bool or a character (a char's code would be taken as the width).
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                  !std::is_same_v<T, char32_t>) {
      if constexpr (std::is_signed_v<T>) {
        if (value < 0) Refuse<Error>("width: the argument is negative");
      }
      if (static_cast<unsigned long long>(value) > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        Refuse<Error>("width: the argument is too large");
      return static_cast<int>(value);
    } else {
      Refuse<Error>("width: the argument is not an integer");
    }
  }
};

// Code points in a text of the formatter's code units.
template <typename CharT>
constexpr std::size_t CodePointsIn(const CharT* text, const CharT* end) noexcept {
  std::size_t count = 0;
  for (const CharT* unit = text; unit != end; ++unit) {
    if constexpr (sizeof(CharT) == 1) {
      count += (static_cast<unsigned char>(*unit) & 0xC0) != 0x80 ? 1 : 0;
    } else if constexpr (sizeof(CharT) == 2) {
      count += static_cast<char16_t>(*unit) < 0xDC00 || static_cast<char16_t>(*unit) > 0xDFFF ? 1 : 0;
    } else {
      ++count;
    }
  }
  return count;
}

// The text with its sign as asked, zero padding as asked, into `text`
// (room for kZeroPaddedRoom units); returns its end.
template <typename CharT>
inline constexpr std::size_t kZeroPaddedRoom =
    Style::kMaxMinusSignLength* kMaxUnitsPerScalar<CharT> +
    (2 * static_cast<std::size_t>(GroupSizes::kMaxDigits)) * kMaxUnitsPerScalar<CharT> +
    Formatter<CharT>::template kBufferLengthForAnyStyle<std::uint64_t>;

template <typename Error, typename Int, typename CharT>
CharT* SignedText(const Grouped<Int, CharT>& grouped, const FormatOptions<CharT>& options, int width, CharT* text) {
  const Formatter<CharT>& formatter = grouped.formatter;
  const Style& style = formatter.GetStyle();
  CharT* out = text;
  const bool negative = grouped.value < 0;
  if (!negative && options.sign != SignOption::Minus)
    *out++ = options.sign == SignOption::Plus ? CharT{'+'} : CharT{' '};
  if (!options.zeroPad) return formatter.Write(out, grouped.value);

  // Zero padding: the digits of the magnitude, then as many zeros in front
  // as the width needs, grouped by the style's rule for their count.
  char digits[kMaxIntegerDigits] = {};  // the magnitude's, lowest first
  using Unsigned = std::make_unsigned_t<Int>;
  auto magnitude = static_cast<Unsigned>(grouped.value);
  if (negative) magnitude = static_cast<Unsigned>(Unsigned{0} - magnitude);
  int count = 0;
  do {
    digits[count++] = static_cast<char>(magnitude % 10);
    magnitude = static_cast<Unsigned>(magnitude / 10);
  } while (magnitude != 0);
  const int signPoints = negative ? static_cast<int>(style.MinusSign().size()) : static_cast<int>(out - text);
  const GroupSizes& sizes = style.Grouping();
  const bool separated = style.WritesSeparators();
  const auto length = [&](int digitCount) {
    return signPoints + digitCount + (separated ? sizes.SeparatorCount(digitCount) : 0);
  };
  int total = count;
  while (length(total) < width) {
    if (total == GroupSizes::kMaxDigits) Refuse<Error>("width: zero padding beyond 64 digits");
    ++total;
  }
  CharT units[kMaxUnitsPerScalar<CharT>] = {};
  if (negative) {
    for (char32_t c : style.MinusSign()) {
      const std::size_t n = EncodeScalar(c, units);
      for (std::size_t i = 0; i < n; ++i) *out++ = units[i];
    }
  }
  CharT separator[kMaxUnitsPerScalar<CharT>] = {};
  const std::size_t separatorUnits = separated ? EncodeScalar(style.Separator(), separator) : 0;
  for (int place = total - 1; place >= 0; --place) {
    const char digit = place < count ? digits[place] : char{0};
    const std::size_t n = EncodeScalar(style.ZeroDigit() + static_cast<char32_t>(digit), units);
    for (std::size_t i = 0; i < n; ++i) *out++ = units[i];
    if (separated && sizes.SeparatorAt(place, total))
      for (std::size_t i = 0; i < separatorUnits; ++i) *out++ = separator[i];
  }
  return out;
}

// The whole field: the text, and the fill to the width.
template <typename Error, typename Int, typename CharT, typename Out>
Out WriteFormatted(Out out, const Grouped<Int, CharT>& grouped, const FormatOptions<CharT>& options, int width) {
  CharT text[kZeroPaddedRoom<CharT>];
  const CharT* end = SignedText<Error>(grouped, options, width, text);
  const std::size_t points = width > 0 ? CodePointsIn<CharT>(text, end) : 0;
  const std::size_t fill = static_cast<std::size_t>(width) > points ? static_cast<std::size_t>(width) - points : 0;
  const std::size_t before = options.align == Align::Left ? 0 : options.align == Align::Center ? fill / 2 : fill;
  for (std::size_t i = 0; i < before; ++i) out = PutUnits(out, options.fill, options.fillLength);
  out = PutUnits(out, text, static_cast<std::size_t>(end - text));
  for (std::size_t i = before; i < fill; ++i) out = PutUnits(out, options.fill, options.fillLength);
  return out;
}

}  // namespace grouping::detail
