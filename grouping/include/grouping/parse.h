// Reading grouped numbers back.
// Stable interface.
//
//   static constexpr grouping::Parser<char> kStrict{};
//   std::int64_t value = 0;
//   std::string_view text = "-1,234,567";
//   auto [ptr, ec] = kStrict.Parse(text, value);  // value == -1234567
//
//   grouping::Scaled<std::int64_t> cents(0, 2);
//   kStrict.Parse(std::string_view("1,234.50"), cents);  // cents.Units() == 123450
//
//   double amount = 0;
//   kStrict.Parse(std::string_view("-1,234.5678"), amount);  // amount == -1234.5678
//
// In std::from_chars' convention, but the whole range is the number: a
// text that holds more than a number is refused, never read in part
// ("1,234abc" is not 1234), so nothing is lost without a word.
//
// - Success: {last, std::errc{}} and the value is set.
// - std::errc::invalid_argument: the range is not the text of a number the
//   parser reads; `ptr` is at the first unit that does not belong there (a
//   letter, a separator where the sizes put none, the digit in front of
//   which a separator is missing, a second sign, a fraction digit too many,
//   the sign of a zero), or at `last` when the text stops before a number is
//   complete (an empty range, a sign alone, too few fraction digits).
// - std::errc::result_out_of_range: the text is a number's, but the number
//   does not fit the type (a negative number into an unsigned type among
//   them); `ptr` is `last`.
// On any error the value is left as it was.
//
// Strict parsing (ParseMode::Strict) reads exactly the texts the style's
// Formatter writes, and nothing else: the style's minus sign, its digits,
// its separator where its group sizes and minimum grouping digits put one
// and nowhere else, no leading zeros, no sign on zero, and for a Scaled
// value the decimal separator followed by exactly its fraction digits.
//
// Lenient parsing (ParseMode::Lenient) also reads what people type and other
// systems write for the same number, and still refuses anything it would
// have to guess at:
// - ASCII digits as well as the style's, but one script in a text;
// - no separators at all (1234567), or separators at exactly the places the
//   style's group sizes give, whatever its minimum grouping digits (1,234
//   where the style writes 1234); each may be the style's separator, a
//   space, U+00A0, U+202F, U+2009, an apostrophe or U+2019, but one kind in
//   a text (1,234 567 is refused);
// - hyphen-minus and U+2212 as well as the style's minus sign, and a plus
//   sign ('+', as a format string's '+' writes it) on any number, zero too;
// - spaces and tabs before and after the number (outside its direction
//   marks), as a format string's padding writes them;
// - direction marks (U+200E, U+200F, U+061C) before and after the sign and
//   after the number (where the style's own minus sign starts with a mark,
//   a text that starts with that sign is read as the style's negative
//   number);
// - for a Scaled value, 1 to its fraction digits after the decimal separator
//   (1,234.5 is 123450 cents) or no fraction at all (1,234); where the
//   decimal separator is also one the integer part may hold (a style whose
//   separator and decimal separator are the same), the fraction is read as
//   strict parsing reads it, since 1.234 could be either.
// Misplaced separators (1,2,3,4), mixed digit scripts, leading zeros, a
// minus sign on zero, two signs, white space inside the number and more
// fraction digits than the value holds are refused in both modes, and white
// space around it in strict parsing: a fraction is never rounded.
//
// A double or a float reads the same texts with any number of fraction
// digits, as the formatter writes them in their shortest digits and at any
// Fixed digits, and the style's texts of infinity and NaN:
// - Strict: the integer part as above, then the decimal separator and at
//   least one digit, or neither; exactly the style's text of infinity,
//   negative infinity or NaN. A zero may have the minus sign (-0.0: the
//   formatter writes the sign bit).
// - Lenient: everything lenient parsing reads for a Scaled value, with any
//   number of fraction digits; infinity and NaN as the style writes them,
//   or as "inf", "infinity" or "nan" in any case or U+221E, after any sign
//   it reads ("-nan" is a NaN with its sign bit set, as printf writes it).
// - Both refuse an exponent ("1.5e3", at the "e": grouped text has none), a
//   decimal separator without a digit after it ("1,234.", at the end) or
//   before it (".5"), and a NaN's payload ("nan(1)").
// - Where the decimal separator is also a separator the parser reads (a
//   style with "." for both), the last one, with only fraction digits
//   after it, is the decimal separator; a text where it could as well be
//   the integer's ("1.234": 1234 or 1.234) is refused there.
// The value is the one nearest the text's decimal value, ties to the even
// one, as std::from_chars rounds, for texts of any length. A number that
// rounds past the largest finite value, or that is not zero but rounds to
// zero (below half the smallest subnormal value), is
// std::errc::result_out_of_range, as std::from_chars says for both; one
// that rounds to a subnormal value is read. The style's NaN reads as the
// quiet NaN (std::numeric_limits<F>::quiet_NaN()). Rounding is the default
// floating-point environment's, to the nearest.
//
// A parser holds its style's units (a few hundred bytes); it never
// allocates, never throws and changes nothing while parsing, so any number of
// threads may share one.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "grouping/concepts.h"
#include "grouping/decimal.h"
#include "grouping/detail/decimal_to_binary.h"
#include "grouping/detail/parse_scan.h"
#include "grouping/detail/parse_tables.h"
#include "grouping/style.h"

namespace grouping {

enum class ParseMode : std::uint8_t { Strict, Lenient };

// What a parse returns, in std::from_chars' convention.
template <typename CharT>
struct ParseResult {
  const CharT* ptr;
  std::errc ec;

  // True when the value was read.
  constexpr explicit operator bool() const noexcept { return ec == std::errc{}; }

  friend constexpr bool operator==(const ParseResult&, const ParseResult&) noexcept = default;
};

template <CodeUnit CharT>
class Parser {
 public:
  using CharType = CharT;

  constexpr explicit Parser(const Style& style = Style(), ParseMode mode = ParseMode::Strict) noexcept
      : tables_(style, mode == ParseMode::Lenient), style_(style), mode_(mode) {}

  constexpr const Style& GetStyle() const noexcept { return style_; }
  constexpr ParseMode Mode() const noexcept { return mode_; }

  // An integer of any width, signed or unsigned.
  template <Integer Int>
  ParseResult<CharT> Parse(const CharT* first, const CharT* last, Int& value) const noexcept {
    return Store(Scan(first, last, 0), last, value);
  }

  // A fixed-point value at the scale `value` already has: its units are
  // set, its fraction digits stay.
  template <Integer Int>
  ParseResult<CharT> Parse(const CharT* first, const CharT* last, Scaled<Int>& value) const noexcept {
    Int units{};
    const ParseResult<CharT> result = Store(Scan(first, last, value.FractionDigits()), last, units);
    if (result) value = value.WithUnits(units);
    return result;
  }

  // A double or a float: the one nearest the text's decimal value, ties to
  // the even one; infinities and NaNs from the style's texts.
  template <FloatingPoint F>
  ParseResult<CharT> Parse(const CharT* first, const CharT* last, F& value) const noexcept {
    // The text as the formatter writes it, into locals kept in registers;
    // anything else by the full scan, out of line.
    detail::DecimalNumber decimal;
    bool negative = false;
    if (!ScanWrittenDecimal(first, last, decimal, negative)) [[unlikely]]
      return ParseFully(first, last, value);
    const detail::ConvertedValue<F> converted =
        detail::DecimalToBinary<F>(decimal, [&] { return detail::TextDigits<CharT>(first, last, tables_.digits); });
    if (converted.status != detail::Conversion::Done) return {last, std::errc::result_out_of_range};
    value = negative ? -converted.magnitude : converted.magnitude;
    return {last, std::errc{}};
  }

  // A long double does not compile: its formats differ between platforms,
  // and a text read into one is read as a double would be.
  template <std::floating_point F>
  requires(!FloatingPoint<F>) ParseResult<CharT> Parse(const CharT* first, const CharT*, F&)
  const noexcept {
    static_assert(FloatingPoint<F>,
                  "Parse: long double is not read (its formats differ between platforms); read a double");
    return {first, std::errc::invalid_argument};
  }

  // The same for a whole string view; `ptr` points into it.
  template <typename V>
  requires Integer<V> || detail::kIsScaled<V> || std::floating_point<V> ParseResult<CharT> Parse(
      std::basic_string_view<CharT> text, V& value)
  const noexcept { return Parse(text.data(), text.data() + text.size(), value); }

 private:
  GROUPING_ALWAYS_INLINE detail::ScannedNumber<CharT> Scan(const CharT* first, const CharT* last,
                                                           int fractionDigits) const noexcept {
    detail::ScannedNumber<CharT> number;
    // Whatever strict parsing reads, lenient parsing reads as the same
    // value: both try the written form first.
    // A digit's units known at compile time make its check a few compares:
    // one unit (ASCII, and every digit in UTF-16 and UTF-32 but the
    // astral ones), or three (UTF-8 digits of most scripts).
    bool read = false;
    if (sizeof(CharT) == 1 && tables_.plainThreeTwos) {
      read = detail::ScanWrittenText<1, true>(tables_, first, last, fractionDigits, number);
    } else if (tables_.digits.length == 1) {
      read = detail::ScanWrittenText<1>(tables_, first, last, fractionDigits, number);
    } else if (sizeof(CharT) == 1 && tables_.digits.length == 3) {
      read = detail::ScanWrittenText<3>(tables_, first, last, fractionDigits, number);
    } else {
      read = detail::ScanWrittenText<0>(tables_, first, last, fractionDigits, number);
    }
    if (read) return number;
    return detail::NumberScanner<CharT>(tables_, first, last, fractionDigits).Scan();
  }

  GROUPING_ALWAYS_INLINE bool ScanWrittenDecimal(const CharT* first, const CharT* last, detail::DecimalNumber& decimal,
                                                 bool& negative) const noexcept {
    if (tables_.digits.length == 1) {
      if (sizeof(CharT) == 1 && tables_.plainThreeTwos)
        return detail::ScanWrittenDecimal<1, true>(tables_, first, last, decimal, negative);
      return detail::ScanWrittenDecimal<1>(tables_, first, last, decimal, negative);
    }
    if (sizeof(CharT) == 1 && tables_.digits.length == 3)
      return detail::ScanWrittenDecimal<3>(tables_, first, last, decimal, negative);
    return detail::ScanWrittenDecimal<0>(tables_, first, last, decimal, negative);
  }

  // Every text the quick scans leave: the style's infinity or NaN, or the
  // full scan's number.
  template <FloatingPoint F>
  [[gnu::noinline]] ParseResult<CharT> ParseFully(const CharT* first, const CharT* last, F& value) const noexcept {
    using Number = detail::ScannedDecimal<CharT>;
    Number number;
    detail::NumberScanner<CharT, Number> scanner(tables_, first, last, 0);
    if (!scanner.ScanSymbol(number)) number = scanner.Scan();
    if (number.invalid) return {number.error, std::errc::invalid_argument};
    F magnitude = std::numeric_limits<F>::quiet_NaN();
    if (number.kind == Number::Kind::Number) {
      const detail::ConvertedValue<F> converted =
          detail::DecimalToBinary<F>(number.decimal, [&number] { return number.Digits(); });
      if (converted.status != detail::Conversion::Done) return {last, std::errc::result_out_of_range};
      magnitude = converted.magnitude;
    } else if (number.kind == Number::Kind::Infinity) {
      magnitude = std::numeric_limits<F>::infinity();
    }
    value = number.negative ? -magnitude : magnitude;
    return {last, std::errc{}};
  }

  template <Integer Int>
  static ParseResult<CharT> Store(const detail::ScannedNumber<CharT>& number, const CharT* last, Int& value) noexcept {
    if (number.invalid) return {number.error, std::errc::invalid_argument};
    using Unsigned = std::make_unsigned_t<Int>;
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (number.overflow) return {last, std::errc::result_out_of_range};
    if constexpr (std::is_unsigned_v<Int>) {
      if (number.negative || number.magnitude > kMost) return {last, std::errc::result_out_of_range};
      value = static_cast<Int>(number.magnitude);
    } else {
      // A negative Int's magnitude may be one more than its max; the sign
      // is applied without a branch.
      const std::uint64_t negative = number.negative ? 1 : 0;
      if (number.magnitude > kMost + negative) return {last, std::errc::result_out_of_range};
      const std::uint64_t signedMagnitude = (number.magnitude ^ (std::uint64_t{0} - negative)) + negative;
      value = static_cast<Int>(static_cast<Unsigned>(signedMagnitude));
    }
    return {last, std::errc{}};
  }

  detail::ParseTables<CharT> tables_;
  Style style_;
  ParseMode mode_;
};

}  // namespace grouping
