// A currency form: how a locale writes an amount of money, around the
// grouped amount itself.
// Stable interface.
//
//   constexpr grouping::Currency kDollars = grouping::Currency(U"$");  // $1,234.56 and -$1,234.56
//   constexpr grouping::Currency kEuros =
//       grouping::Currency(U"€")
//           .WithNumberStyle(grouping::Style().WithSeparator(U'.').WithDecimalSeparator(U','))
//           .WithPatterns(U"#\u00A0¤", U"-#\u00A0¤");  // 1.234,56 € and -1.234,56 €
//   constexpr grouping::Currency kAccounting = kDollars.WithPatterns(U"¤#", U"(¤#)");  // ($1,234.56)
//
// A currency form holds:
// - the symbol: "$", "€", "CHF", "US$", "USD" (up to 16 code points, none a
//   decimal digit, a control character or a line break), or none; and the
//   currency's ISO 4217 code, which lenient parsing reads in its place;
// - two patterns, for amounts of zero and above and for negative ones: the
//   text around the amount, with "#" where the grouped amount goes (once)
//   and "¤" (U+00A4) where the symbol goes (at most once); everything else
//   is written as it is: "-¤#", "¤ -#", "#\u00A0¤", "(¤#)", "¤#-";
// - the number's style (the monetary separators, group sizes, digits and
//   decimal separator, and the texts of infinity and NaN for doubles; its
//   minus sign is not used, the negative pattern says where the sign is);
// - the fraction digits every amount is written with (0 to 18: 2 for most
//   currencies, 0 for JPY, 3 for BHD), and the rounding of an amount given
//   with more (rounding.h; half even by default).
//
// A form is checked where it is made, as a style is: a field that cannot
// be written correctly throws CurrencyError naming the field (at compile
// time, a constexpr form that is not valid does not compile). Among them, a
// negative pattern that writes a negative amount as the positive pattern
// writes a positive one is refused: -5 would read as 5.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/rounding.h"
#include "grouping/style.h"

namespace grouping {

enum class CurrencyField {
  Symbol,
  IsoCode,
  PositivePattern,
  NegativePattern,
  FractionDigits,
};

class CurrencyError : public std::invalid_argument {
 public:
  CurrencyError(CurrencyField field, const std::string& message) : std::invalid_argument(message), field_(field) {}
  CurrencyField Field() const noexcept { return field_; }

 private:
  CurrencyField field_;
};

class Currency {
 public:
  static constexpr std::size_t kMaxSymbolLength = 16;
  static constexpr std::size_t kMaxPatternLength = 16;
  static constexpr int kMaxFractionDigits = 18;
  // Where a pattern puts the amount and the symbol.
  static constexpr char32_t kAmount = U'#';
  static constexpr char32_t kSymbol = U'\u00A4';

  // No symbol: "¤#" and "-¤#" with nothing for "¤", at two fraction digits
  // in the default style.
  constexpr Currency() noexcept = default;

  // The symbol before the amount, the minus sign before both: "¤#" and "-¤#".
  constexpr explicit Currency(std::u32string_view symbol) : Currency() { *this = WithSymbol(symbol); }

  constexpr Currency WithSymbol(std::u32string_view symbol) const {
    if (symbol.size() > kMaxSymbolLength) Refuse(CurrencyField::Symbol, "symbol: longer than 16 code points");
    for (const char32_t c : symbol) {
      if (!detail::IsScalarValue(c))
        Refuse(CurrencyField::Symbol, "symbol: not a Unicode scalar value (a surrogate or beyond U+10FFFF)");
      if (detail::IsDecimalDigit(c))
        Refuse(CurrencyField::Symbol, "symbol: a decimal digit, which would read as part of the amount");
      if (detail::IsControlOrLineBreak(c))
        Refuse(CurrencyField::Symbol, "symbol: a control character or line break, which no text of an amount holds");
    }
    Currency currency = *this;
    currency.symbol_ = Text::Of(symbol);
    currency.CheckNegativeIsDistinct();
    return currency;
  }

  // The currency's ISO 4217 code ("USD"), which lenient parsing reads in
  // place of the symbol: three letters A to Z, or none (empty).
  constexpr Currency WithIsoCode(std::u32string_view code) const {
    if (!code.empty()) {
      if (code.size() != 3) Refuse(CurrencyField::IsoCode, "ISO code: not three letters");
      for (const char32_t c : code)
        if (c < U'A' || c > U'Z') Refuse(CurrencyField::IsoCode, "ISO code: not three letters A to Z");
    }
    Currency currency = *this;
    currency.isoCode_ = Text::Of(code);
    return currency;
  }

  // The patterns of amounts of zero and above and of negative ones, each
  // 1 to 16 code points with "#" once and "¤" at most once.
  constexpr Currency WithPatterns(std::u32string_view positive, std::u32string_view negative) const {
    Currency currency = *this;
    currency.positive_ = CheckedPattern(CurrencyField::PositivePattern, positive);
    currency.negative_ = CheckedPattern(CurrencyField::NegativePattern, negative);
    currency.CheckNegativeIsDistinct();
    return currency;
  }

  constexpr Currency WithNumberStyle(const Style& style) const noexcept {
    Currency currency = *this;
    currency.number_ = style;
    return currency;
  }

  constexpr Currency WithFractionDigits(int digits) const {
    if (digits < 0 || digits > kMaxFractionDigits)
      Refuse(CurrencyField::FractionDigits, "fraction digits: not within 0 to 18");
    Currency currency = *this;
    currency.fractionDigits_ = digits;
    return currency;
  }

  constexpr Currency WithRounding(Rounding rounding) const noexcept {
    Currency currency = *this;
    currency.rounding_ = rounding;
    return currency;
  }

  constexpr std::u32string_view Symbol() const noexcept { return symbol_.View(); }
  constexpr std::u32string_view IsoCode() const noexcept { return isoCode_.View(); }
  constexpr std::u32string_view PositivePattern() const noexcept { return positive_.View(); }
  constexpr std::u32string_view NegativePattern() const noexcept { return negative_.View(); }
  constexpr const Style& NumberStyle() const noexcept { return number_; }
  constexpr int FractionDigits() const noexcept { return fractionDigits_; }
  constexpr Rounding GetRounding() const noexcept { return rounding_; }

  friend constexpr bool operator==(const Currency& a, const Currency& b) noexcept {
    return a.Symbol() == b.Symbol() && a.IsoCode() == b.IsoCode() && a.PositivePattern() == b.PositivePattern() &&
           a.NegativePattern() == b.NegativePattern() && a.number_ == b.number_ &&
           a.fractionDigits_ == b.fractionDigits_ && a.rounding_ == b.rounding_;
  }

 private:
  // Up to 16 scalar values, held in place (the symbol's most is the
  // pattern's).
  using Text = detail::HeldText<kMaxPatternLength>;

  static constexpr Text CheckedPattern(CurrencyField field, std::u32string_view pattern) {
    const bool positive = field == CurrencyField::PositivePattern;
    if (pattern.empty()) Refuse(field, positive ? "positive pattern: empty" : "negative pattern: empty");
    if (pattern.size() > kMaxPatternLength)
      Refuse(field, positive ? "positive pattern: longer than 16 code points"
                             : "negative pattern: longer than 16 code points");
    int amounts = 0;
    int symbols = 0;
    for (const char32_t c : pattern) {
      amounts += c == kAmount ? 1 : 0;
      symbols += c == kSymbol ? 1 : 0;
      if (!detail::IsScalarValue(c) || detail::IsDecimalDigit(c) || detail::IsControlOrLineBreak(c))
        Refuse(field, positive ? "positive pattern: a decimal digit, a control character, a line break or no "
                                 "Unicode scalar value"
                               : "negative pattern: a decimal digit, a control character, a line break or no "
                                 "Unicode scalar value");
    }
    if (amounts != 1)
      Refuse(field, positive ? "positive pattern: needs \"#\", the amount, exactly once"
                             : "negative pattern: needs \"#\", the amount, exactly once");
    if (symbols > 1)
      Refuse(field, positive ? "positive pattern: \"\u00A4\", the symbol, more than once"
                             : "negative pattern: \"\u00A4\", the symbol, more than once");
    return Text::Of(pattern);
  }

  // A pattern's text with the symbol put in: at most 16 + 15 code points.
  struct Expanded {
    char32_t units[kMaxPatternLength + kMaxSymbolLength] = {};
    std::size_t length = 0;
    constexpr std::u32string_view View() const noexcept { return {units, length}; }
  };

  constexpr Expanded Expand(std::u32string_view pattern) const noexcept {
    Expanded text;
    for (const char32_t c : pattern) {
      if (c == kSymbol) {
        for (const char32_t s : symbol_.View()) text.units[text.length++] = s;
      } else {
        text.units[text.length++] = c;
      }
    }
    return text;
  }

  constexpr void CheckNegativeIsDistinct() const {
    if (Expand(positive_.View()).View() == Expand(negative_.View()).View())
      Refuse(CurrencyField::NegativePattern,
             "negative pattern: writes a negative amount as the positive pattern writes a positive one");
  }

  [[noreturn]] static void Refuse(CurrencyField field, const char* message) { throw CurrencyError(field, message); }

  Text symbol_ = {};
  Text isoCode_ = {};
  Text positive_ = Text::Of(U"\u00A4#");
  Text negative_ = Text::Of(U"-\u00A4#");
  Style number_ = {};
  int fractionDigits_ = 2;
  Rounding rounding_ = Rounding::HalfEven;
};

}  // namespace grouping
