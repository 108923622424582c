// The format options that grouped values take in {fmt} and std::format
// strings, parsed and applied once for both libraries (fmt.h,
// std_format.h give the libraries' own formatter types):
//
//   [[fill]align][sign][0][width][.precision][type]
//
//   fill       any code point but '{' and '}' (a space by default)
//   align      '<' left, '>' right (the default), '^' centred (the extra
//              fill on the right)
//   sign       '-' only negative numbers get the style's minus sign (the
//              default), '+' others get '+', ' ' others a space (a NaN's
//              sign is not written, so a NaN is one of the others)
//   0          pads with the style's zero digit after the sign, grouped as
//              the integer part's digits are (Python's f"{1000:08,}" is
//              "0,001,000"): as many digits as the width needs, and one more
//              where the text would otherwise start with a separator (up to
//              64 digits); ignored with an alignment, and for infinities
//              and NaNs, which are padded with spaces as {fmt} and
//              std::format pad them
//   width      a number, or {} or {n} for an integer argument; counted in
//              code points (every digit, separator and fill is one; a minus
//              sign of several code points counts each)
//   precision  '.' and a number of fraction digits from 0 to 64, or {} or
//              {n} for an integer argument; with the type 'f' only
//   type       none: an integer, a Scaled at its own scale, a Fixed at its
//              own digits, a float or double in its shortest digits
//              (positional, never an exponent);
//              'd': an integer (the default for one);
//              'f': fixed fraction digits, the precision's or by default a
//              Scaled's own and six for the others (as printf and Python
//              write a double), rounded from the exact value with ties to
//              even (a double as printf rounds it, a Scaled as Python's
//              Decimal does, never through a double) or extended with
//              zeros; an integer gets zeros only. A negative value that
//              rounds to zero keeps its minus sign, as printf and Decimal
//              write it. A Fixed carries its digits and takes no precision.
//
// '#', 'L' and every other type are errors, as is a precision without 'f'
// (which would count significant digits, a form not written here): the
// error type the library throws (fmt::format_error, std::format_error)
// naming the problem, at compile time where the library checks format
// strings.
//
// Not part of the stable interface.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>

#include "grouping/decimal.h"
#include "grouping/detail/compiler.h"
#include "grouping/detail/decimal_writers.h"
#include "grouping/detail/put_units.h"
#include "grouping/formatter.h"
#include "grouping/grouped.h"

namespace grouping::detail {

enum class Align : std::uint8_t { Default, Left, Right, Center };
enum class SignOption : std::uint8_t { Minus, Plus, Space };
enum class Presentation : std::uint8_t { Default, Decimal, Fixed };

// The most fraction digits a precision asks for (Fixed's most).
inline constexpr int kMaxPrecision = Fixed<double>::kMaxFractionDigits;

template <typename CharT>
struct FormatOptions {
  CharT fill[4] = {CharT{' '}};
  std::uint8_t fillLength = 1;
  Align align = Align::Default;
  SignOption sign = SignOption::Minus;
  bool zeroPad = false;
  int width = 0;
  int widthArgument = -1;  // the argument that gives the width, if any
  int precision = -1;      // the fraction digits asked for, if any
  int precisionArgument = -1;
  Presentation type = Presentation::Default;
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

// Throws the format library's error. Not constexpr: where the library
// checks a format string at compile time, the compiler's error is this
// call in a constant expression, and its notes show Refuse's argument, the
// problem in words.
template <typename Error>
[[noreturn]] void FormatOptionRefused(const char* problem) {
  throw Error(problem);
}

template <typename Error>
[[noreturn]] constexpr void Refuse(const char* problem) {
  // (Written so that g++ evaluates the call, whose notes then name the
  // argument: every problem is a text.)
  if (problem != nullptr) FormatOptionRefused<Error>(problem);
  GROUPING_UNREACHABLE();
}

// A count in decimal digits at `it` (at least one), refused past `most`.
template <typename Error, typename It>
constexpr int ReadCount(It& it, It end, int most, const char* tooLarge) {
  long long count = 0;
  while (it != end && *it >= '0' && *it <= '9') {
    count = count * 10 + static_cast<long long>(*it++ - '0');
    if (count > most) Refuse<Error>(tooLarge);
  }
  return static_cast<int>(count);
}

// An argument's index in braces, at `it` just past the '{': {} for the
// next argument, {n} for the nth. Returns it, with `it` past the '}'.
template <typename Error, bool kPrecision, typename ParseContext, typename It>
constexpr int ArgumentIndex(ParseContext& ctx, It& it, It end) {
  constexpr const char* kNoIndex =
      kPrecision ? "precision: '{' must hold an argument index" : "width: '{' must hold an argument index";
  if (it != end && *it == '}') {
    ++it;
    return static_cast<int>(ctx.next_arg_id());
  }
  if (it == end || *it < '0' || *it > '9') Refuse<Error>(kNoIndex);
  const int index = ReadCount<Error>(
      it, end, 1000000, kPrecision ? "precision: argument index too large" : "width: argument index too large");
  if (it == end || *it != '}') Refuse<Error>(kNoIndex);
  ++it;
  // (fmt counts arguments in int, the standard library in size_t.)
  ctx.check_arg_id(static_cast<decltype(ctx.next_arg_id())>(index));
  return index;
}

// What the options ask of a value of type V, checked once they are parsed.
template <typename Error, typename V, typename CharT>
constexpr void CheckOptionsFor(const FormatOptions<CharT>& options) {
  const bool precise = options.precision >= 0 || options.precisionArgument >= 0;
  if constexpr (Integer<V>) {
    if (precise && options.type != Presentation::Fixed)
      Refuse<Error>("precision: an integer gets fraction digits with the type 'f' ('.2f')");
  } else {
    if (options.type == Presentation::Decimal)
      Refuse<Error>("type: 'd' is for integers; a decimal is written with 'f' or no type");
    if constexpr (kIsFixed<V>) {
      if (precise)
        Refuse<Error>("precision: a Fixed value carries its own fraction digits; give the float itself the precision");
    } else {
      if (precise && options.type != Presentation::Fixed)
        Refuse<Error>(
            "precision: without the type 'f' it would count significant digits, which are not written here; "
            "fraction digits are '.2f'");
    }
  }
}

// Parses the format options at ctx.begin() up to its closing '}' (or the
// end) for a value of type V, fills `options` and returns where it
// stopped.
template <typename Error, typename V, typename ParseContext, typename CharT>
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
  if (at(it, CharT{'#'})) Refuse<Error>("'#': grouped numbers have no alternate form");
  if (at(it, CharT{'0'})) {
    options.zeroPad = options.align == Align::Default;
    ++it;
    if (at(it, CharT{'0'})) Refuse<Error>("width: starts with a digit from 1 to 9 (one '0' before it is zero padding)");
  }

  // Width: digits, or an argument's index in braces ({} for the next one).
  if (it != end && *it >= CharT{'1'} && *it <= CharT{'9'}) {
    options.width = ReadCount<Error>(it, end, std::numeric_limits<int>::max(), "width: too large");
  } else if (at(it, CharT{'{'})) {
    ++it;
    options.widthArgument = ArgumentIndex<Error, false>(ctx, it, end);
  }

  // Precision: digits, or an argument's index in braces.
  if (at(it, CharT{'.'})) {
    ++it;
    if (it != end && *it >= CharT{'0'} && *it <= CharT{'9'}) {
      options.precision = ReadCount<Error>(it, end, kMaxPrecision, "precision: more than 64 fraction digits");
    } else if (at(it, CharT{'{'})) {
      ++it;
      options.precisionArgument = ArgumentIndex<Error, true>(ctx, it, end);
    } else {
      Refuse<Error>("precision: '.' is followed by a number of digits or an argument in braces");
    }
  }

  if (at(it, CharT{'L'})) Refuse<Error>("'L': the formatter's style is already the locale's");
  if (at(it, CharT{'d'})) {
    options.type = Presentation::Decimal;
    ++it;
  } else if (at(it, CharT{'f'})) {
    options.type = Presentation::Fixed;
    ++it;
  }
  if (it != end && *it != CharT{'}'}) {
    if constexpr (Integer<V>)
      Refuse<Error>("type: a grouped integer is written with 'd', 'f' (with fraction digits) or no type");
    else
      Refuse<Error>("type: a grouped decimal is written with 'f' or no type");
  }
  CheckOptionsFor<Error, V>(options);
  return it;
}

// A width or precision from an argument: a non-negative integer (a
// precision at most kMaxPrecision).
template <typename Error, bool kPrecision = false>
struct WidthFromArgument {
  template <typename T>
  constexpr int operator()(T value) const {
    // As the format libraries read their own: an integer, never a bool or
    // a character (a char's code would be taken as the number).
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                  !std::is_same_v<T, char32_t>) {
      if constexpr (std::is_signed_v<T>) {
        if (value < 0)
          Refuse<Error>(kPrecision ? "precision: the argument is negative" : "width: the argument is negative");
      }
      const auto most = static_cast<unsigned long long>(kPrecision ? kMaxPrecision : std::numeric_limits<int>::max());
      if (static_cast<unsigned long long>(value) > most)
        Refuse<Error>(kPrecision ? "precision: the argument is more than 64 fraction digits"
                                 : "width: the argument is too large");
      return static_cast<int>(value);
    } else {
      Refuse<Error>(kPrecision ? "precision: the argument is not an integer" : "width: the argument is not an integer");
    }
  }
};

template <typename Error>
using PrecisionFromArgument = WidthFromArgument<Error, true>;

struct WidthAndPrecision {
  int width;
  int precision;  // -1: none given
};

// The width and precision the options give, read from the format call's
// arguments where the options name one: argument(index, visitor) visits
// that argument, as each format library lets it be visited.
template <typename Error, typename CharT, typename Argument>
constexpr WidthAndPrecision WidthAndPrecisionOf(const FormatOptions<CharT>& options, Argument argument) {
  const int width =
      options.widthArgument < 0 ? options.width : argument(options.widthArgument, WidthFromArgument<Error>{});
  const int precision = options.precisionArgument < 0
                            ? options.precision
                            : argument(options.precisionArgument, PrecisionFromArgument<Error>{});
  return {width, precision};
}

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

// The code point that starts at `text` (well-formed: the formatter wrote
// it), and how many units it takes.
template <typename CharT>
constexpr int DecodeAt(const CharT* text, char32_t& point) noexcept {
  if constexpr (sizeof(CharT) == 1) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const int units = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    point = units == 1 ? lead : lead & (0x7F >> units);
    for (int i = 1; i < units; ++i) point = point << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
    return units;
  } else if constexpr (sizeof(CharT) == 2) {
    const auto lead = static_cast<char16_t>(text[0]);
    if (lead < 0xD800 || lead > 0xDBFF) {
      point = lead;
      return 1;
    }
    point = 0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) + (static_cast<char16_t>(text[1]) - 0xDC00);
    return 2;
  } else {
    point = static_cast<char32_t>(text[0]);
    return 1;
  }
}

// The start of the code point that ends at `end`.
template <typename CharT>
constexpr const CharT* StartOfPointBefore(const CharT* end) noexcept {
  const CharT* at = end - 1;
  if constexpr (sizeof(CharT) == 1) {
    while ((static_cast<unsigned char>(*at) & 0xC0) == 0x80) --at;
  } else if constexpr (sizeof(CharT) == 2) {
    if (static_cast<char16_t>(*at) >= 0xDC00 && static_cast<char16_t>(*at) <= 0xDFFF) --at;
  }
  return at;
}

template <typename CharT>
CharT* PutScalar(char32_t c, CharT* out) noexcept {
  return out + EncodeScalar(c, out);
}

template <typename CharT>
CharT* PutMinusSign(const Style& style, CharT* out) noexcept {
  for (const char32_t c : style.MinusSign()) out = PutScalar(c, out);
  return out;
}

// Whether the value is written with the minus sign: a negative one, and
// for floats any but a NaN with its sign bit set (-0.0 among them).
template <typename V>
bool WrittenNegative(V value) noexcept {
  if constexpr (Integer<V>) {
    if constexpr (std::is_signed_v<V>) return value < 0;
    return false;
  } else if constexpr (kIsScaled<V>) {
    return WrittenNegative(value.Units());
  } else if constexpr (kIsFixed<V>) {
    return WrittenNegative(value.Value());
  } else {
    return std::signbit(value) && !std::isnan(value);
  }
}

template <typename V>
bool IsFinite(V value) noexcept {
  if constexpr (kIsFixed<V>) {
    return std::isfinite(value.Value());
  } else if constexpr (FloatingPoint<V>) {
    return std::isfinite(value);
  } else {
    return true;
  }
}

// Whether the value's text has a fraction after a decimal separator, at
// `precision` digits (-1: the value's own form).
template <typename V>
bool HasFraction(V value, int precision) noexcept {
  if (precision >= 0) return precision > 0;
  if constexpr (Integer<V>) {
    return false;
  } else if constexpr (kIsScaled<V> || kIsFixed<V>) {
    return value.FractionDigits() > 0;
  } else {
    return std::isfinite(value) && value != std::trunc(value);
  }
}

// The decimal separator (where `separator` says) and `count` zero digits
// after `written` fraction digits, the fraction's separator at the end of
// each of its groups where the style groups it.
template <typename CharT>
CharT* PutFractionZeros(const Style& style, CharT* out, int count, bool separator, int written = 0) noexcept {
  if (separator) out = PutScalar(style.DecimalSeparator(), out);
  const int size = style.FractionGroupSize();
  for (int i = written; i < written + count; ++i) {
    if (size != 0 && i != 0 && i % size == 0) out = PutScalar(style.FractionSeparator(), out);
    out = PutScalar(style.ZeroDigit(), out);
  }
  return out;
}

// A Scaled at `precision` fraction digits: extended with zeros, or rounded
// from its exact value to the nearest, ties to even.
template <typename CharT, typename Int>
CharT* PutScaledAt(const Formatter<CharT>& formatter, Scaled<Int> value, int precision, CharT* out) noexcept {
  const int own = value.FractionDigits();
  if (precision >= own) {
    out = formatter.Write(out, value);
    return PutFractionZeros(formatter.GetStyle(), out, precision - own, own == 0 && precision > 0, own);
  }
  // At 64 bits whatever the units' type: the divisor reaches 10^18.
  const bool negative = WrittenNegative(value.Units());
  using Unsigned = std::make_unsigned_t<Int>;
  std::uint64_t magnitude = static_cast<Unsigned>(value.Units());
  if (negative) magnitude = static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(value.Units()));
  const std::uint64_t rounded = RoundOffDigits(magnitude, kPowersOfTen[own - precision], Rounding::HalfEven, negative);
  // The minus sign stays on a value that rounds to zero.
  if (negative) out = PutMinusSign(formatter.GetStyle(), out);
  return formatter.Write(out, Scaled<std::uint64_t>(rounded, precision));
}

// The value's text as the options ask, at `precision` fraction digits with
// the type 'f' (-1: the type's default), without a sign option or padding.
template <typename V, typename CharT>
CharT* PutValue(const Formatter<CharT>& formatter, V value, Presentation type, int precision, CharT* out) noexcept {
  if constexpr (Integer<V>) {
    out = formatter.Write(out, value);
    if (type == Presentation::Fixed) out = PutFractionZeros(formatter.GetStyle(), out, precision, precision > 0);
    return out;
  } else if constexpr (kIsScaled<V>) {
    return type == Presentation::Fixed ? PutScaledAt(formatter, value, precision, out) : formatter.Write(out, value);
  } else if constexpr (kIsFixed<V>) {
    return formatter.Write(out, value);
  } else {
    return type == Presentation::Fixed ? formatter.Write(out, Fixed<V>(value, precision)) : formatter.Write(out, value);
  }
}

// The fraction digits the type 'f' writes when no precision is given.
template <typename V>
int DefaultPrecision(V value) noexcept {
  if constexpr (kIsScaled<V> || kIsFixed<V>) {
    return value.FractionDigits();
  } else {
    return 6;
  }
}

// Room for the text of a V with a sign option and any precision.
template <typename CharT, typename V>
inline constexpr std::size_t kFormattedRoom =
    1 + Formatter<CharT>::template kBufferLengthForAnyStyle<V> +
    static_cast<std::size_t>(2 * (kMaxPrecision + 1)) * kMaxUnitsPerScalar<CharT>;

// Zero padding: the text at [text, end), whose value starts at `value`
// (after a sign option's unit) with the style's minus sign when
// `negative`, put with as many zeros in front of its integer part as the
// width needs, grouped by the style's rule for the integer part's new
// digit count.
template <typename Error, typename CharT, typename Out>
Out PutZeroPadded(Out out, const Style& style, const CharT* text, const CharT* value, const CharT* end, bool negative,
                  bool fraction, int width) {
  // (A text as wide as the field already, up to 309 integer digits of a
  // double among them, goes as it is.)
  if (width <= 0 || CodePointsIn(text, end) >= static_cast<std::size_t>(width))
    return PutUnits(out, text, static_cast<std::size_t>(end - text));
  CharT minus[Style::kMaxMinusSignLength * kMaxUnitsPerScalar<CharT>] = {};
  const CharT* integer = value + (negative ? PutMinusSign(style, minus) - minus : 0);
  // The fraction, from the last code point that is not a digit (the
  // decimal separator), when there is one.
  const CharT* rest = end;
  if (fraction) {
    char32_t point = 0;
    do {
      rest = StartOfPointBefore(rest);
      DecodeAt(rest, point);
    } while ((point >= style.ZeroDigit() && point <= style.ZeroDigit() + 9) ||
             (style.FractionGroupSize() != 0 && point == style.FractionSeparator()));
  }
  char digits[GroupSizes::kMaxDigits] = {};  // the integer part's, highest first
  int count = 0;
  for (const CharT* at = integer; at < rest;) {
    char32_t point = 0;
    at += DecodeAt(at, point);
    if (point < style.ZeroDigit() || point > style.ZeroDigit() + 9) continue;  // a separator
    if (count == GroupSizes::kMaxDigits) Refuse<Error>("width: zero padding beyond 64 digits");
    digits[count++] = static_cast<char>(point - style.ZeroDigit());
  }
  const int fixedPoints = static_cast<int>(CodePointsIn(text, integer) + CodePointsIn(rest, end));
  const GroupSizes& sizes = style.Grouping();
  const bool separated = style.WritesSeparators();
  const auto length = [&](int digitCount) {
    return fixedPoints + digitCount + (separated ? sizes.SeparatorCount(digitCount) : 0);
  };
  int total = count;
  while (length(total) < width) {
    if (total == GroupSizes::kMaxDigits) Refuse<Error>("width: zero padding beyond 64 digits");
    ++total;
  }
  out = PutUnits(out, text, static_cast<std::size_t>(integer - text));
  CharT units[kMaxUnitsPerScalar<CharT>] = {};
  CharT separator[kMaxUnitsPerScalar<CharT>] = {};
  const std::size_t separatorUnits = separated ? EncodeScalar(style.Separator(), separator) : 0;
  for (int place = total - 1; place >= 0; --place) {
    const char digit = place < count ? digits[count - 1 - place] : char{0};
    out = PutUnits(out, units, EncodeScalar(style.ZeroDigit() + static_cast<char32_t>(digit), units));
    if (separated && sizes.SeparatorAt(place, total)) out = PutUnits(out, separator, separatorUnits);
  }
  return PutUnits(out, rest, static_cast<std::size_t>(end - rest));
}

template <typename CharT, typename Out>
Out PutAligned(Out out, const FormatOptions<CharT>& options, bool spaces, const CharT* text, const CharT* end,
               int width);

// The whole field: the text with its sign option, and the fill or zero
// padding to the width. `precision` is the options' own or their
// argument's (-1: none given).
template <typename Error, typename V, typename CharT, typename Out>
Out WriteFormatted(Out out, const Grouped<V, CharT>& grouped, const FormatOptions<CharT>& options, int width,
                   int precision) {
  const Formatter<CharT>& formatter = grouped.formatter;
  if (options.type == Presentation::Fixed && precision < 0) precision = DefaultPrecision(grouped.value);
  CharT text[kFormattedRoom<CharT, V>];
  CharT* end = text;
  const bool negative = WrittenNegative(grouped.value);
  if (!negative && options.sign != SignOption::Minus)
    *end++ = options.sign == SignOption::Plus ? CharT{'+'} : CharT{' '};
  CharT* const value = end;
  end = PutValue(formatter, grouped.value, options.type, precision, end);
  if (options.zeroPad && IsFinite(grouped.value)) {
    return PutZeroPadded<Error>(out, formatter.GetStyle(), text, value, end, negative,
                                HasFraction(grouped.value, options.type == Presentation::Fixed ? precision : -1),
                                width);
  }
  // Infinities and NaNs are padded with spaces where zeros were asked.
  return PutAligned(out, options, options.zeroPad, text, end, width);
}

// The text with the options' fill (spaces instead, for `spaces`) to the
// width, placed by the options' alignment (right by default).
template <typename CharT, typename Out>
Out PutAligned(Out out, const FormatOptions<CharT>& options, bool spaces, const CharT* text, const CharT* end,
               int width) {
  const CharT space[1] = {CharT{' '}};
  const CharT* fill = spaces ? space : options.fill;
  const std::size_t fillLength = spaces ? 1 : options.fillLength;
  const std::size_t points = width > 0 ? CodePointsIn<CharT>(text, end) : 0;
  const std::size_t padding = static_cast<std::size_t>(width) > points ? static_cast<std::size_t>(width) - points : 0;
  const std::size_t before = options.align == Align::Left ? 0 : options.align == Align::Center ? padding / 2 : padding;
  for (std::size_t i = 0; i < before; ++i) out = PutUnits(out, fill, fillLength);
  out = PutUnits(out, text, static_cast<std::size_t>(end - text));
  for (std::size_t i = before; i < padding; ++i) out = PutUnits(out, fill, fillLength);
  return out;
}

}  // namespace grouping::detail
