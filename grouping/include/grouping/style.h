// A grouping style: what a locale writes for a number.
// Stable interface.
//
//   constexpr grouping::Style kFrench =
//       grouping::Style().WithSeparator(U'\u202F').WithDecimalSeparator(U',');
//   constexpr grouping::Style kHindi =
//       grouping::Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966');
//
// A style is checked where it is made: a field that cannot be written
// correctly throws StyleError naming the field and why (at compile time, a
// constexpr style that is not valid does not compile). A style that exists
// is valid, so nothing that formats with it can fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/style_error.h"

namespace grouping {

class Style {
 public:
  // The longest minus sign, in code points.
  static constexpr std::size_t kMaxMinusSignLength = 4;
  // The longest text of infinity or NaN, in code points.
  static constexpr std::size_t kMaxSymbolLength = 24;

  // "," between groups of three, ASCII digits, "-", "." before a fraction,
  // "inf" and "nan" as C's printf writes them: 1,234,567.89 and -42.
  constexpr Style() noexcept = default;

  // The separator between groups: any Unicode scalar value but a decimal
  // digit of any script (1,5,234 would read as 15234), a control character
  // (NUL among them) or a line break.
  constexpr Style WithSeparator(char32_t separator) const {
    if (!detail::IsScalarValue(separator))
      Refuse(StyleField::Separator, "separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)");
    if (detail::IsDecimalDigit(separator))
      Refuse(StyleField::Separator, "separator: a decimal digit, which would read as part of the number");
    if (detail::IsControlOrLineBreak(separator))
      Refuse(StyleField::Separator, "separator: a control character or line break, which no text of a number holds");
    Style style = *this;
    style.separator_ = separator;
    style.hasSeparator_ = true;
    return style;
  }

  // No separator: the digits are written ungrouped.
  constexpr Style WithoutSeparator() const noexcept {
    Style style = *this;
    style.separator_ = 0;
    style.hasSeparator_ = false;
    return style;
  }

  // Where the separators go (see GroupSizes).
  constexpr Style WithGroupSizes(const GroupSizes& sizes) const noexcept {
    Style style = *this;
    style.grouping_ = sizes;
    return style;
  }

  // The size of the group next to the units (primary) and of every group
  // further left (secondary): 3 and 3 for most locales, 3 and 2 for Indian
  // ones, any size from 1 to 9; a secondary size of 0 writes one separator
  // only, and 0 and 0 no separator. The minimum grouping digits stay.
  constexpr Style WithGroupSizes(int primary, int secondary) const {
    return WithGroupSizes(GroupSizes(primary, secondary, grouping_.MinimumGroupingDigits()));
  }

  // How many digits the leading group needs before the first separator is
  // written: 1 (1,234), 2 (1234 but 12,345) or 3 (12345 but 123,456).
  constexpr Style WithMinimumGroupingDigits(int digits) const {
    return WithGroupSizes(grouping_.WithMinimumGroupingDigits(digits));
  }

  // The digits: ASCII (U+0030), or the run of ten decimal digits of any
  // script that starts at `zero` (U+0660, U+0966, U+11136, ...). Digits
  // beyond the Basic Multilingual Plane take four UTF-8 bytes or two UTF-16
  // units each, and their texts need more room (Formatter::BufferLength).
  constexpr Style WithZeroDigit(char32_t zero) const {
    if (!detail::IsDecimalZero(zero))
      Refuse(StyleField::ZeroDigit, "zero digit: not the first of a run of ten decimal digits (zero to nine)");
    Style style = *this;
    style.zeroDigit_ = zero;
    return style;
  }

  // What goes before the digits of a negative number: 1 to 4 scalar values
  // ("-", U+2212, or a direction mark followed by one of them), none of them
  // a decimal digit, a control character or a line break.
  constexpr Style WithMinusSign(std::u32string_view sign) const {
    if (sign.empty()) Refuse(StyleField::MinusSign, "minus sign: empty");
    if (sign.size() > kMaxMinusSignLength) Refuse(StyleField::MinusSign, "minus sign: longer than 4 code points");
    for (char32_t c : sign) {
      if (!detail::IsScalarValue(c))
        Refuse(StyleField::MinusSign, "minus sign: not a Unicode scalar value (a surrogate or beyond U+10FFFF)");
      if (detail::IsDecimalDigit(c))
        Refuse(StyleField::MinusSign, "minus sign: a decimal digit, which would read as part of the number");
      if (detail::IsControlOrLineBreak(c))
        Refuse(StyleField::MinusSign, "minus sign: a control character or line break, which no text of a number holds");
    }
    Style style = *this;
    style.minusLength_ = static_cast<std::uint8_t>(sign.size());
    for (std::size_t i = 0; i < kMaxMinusSignLength; ++i) style.minus_[i] = i < sign.size() ? sign[i] : 0;
    return style;
  }

  // What separates the integer digits from the fraction's: like the
  // separator, any Unicode scalar value but a decimal digit, a control
  // character or a line break. It may equal the separator; a text that
  // is read back then cannot tell the two apart.
  constexpr Style WithDecimalSeparator(char32_t separator) const {
    if (!detail::IsScalarValue(separator))
      Refuse(StyleField::DecimalSeparator,
             "decimal separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)");
    if (detail::IsDecimalDigit(separator))
      Refuse(StyleField::DecimalSeparator,
             "decimal separator: a decimal digit, which would read as part of the number");
    if (detail::IsControlOrLineBreak(separator))
      Refuse(StyleField::DecimalSeparator,
             "decimal separator: a control character or line break, which no text of a number holds");
    if (fractionGroupSize_ != 0 && separator == fractionSeparator_)
      Refuse(StyleField::DecimalSeparator,
             "decimal separator: the separator of the fraction's groups, so that a text could not tell them apart");
    Style style = *this;
    style.decimalSeparator_ = separator;
    return style;
  }

  // A separator between the fraction's digits every `groupSize` (1 to 9)
  // digits from the decimal separator, as Python 3.14 writes
  // f"{x:_.6f}"'s fraction (1.234_567) and SI and NIST write U+202F: the
  // separator's rules, and not the decimal separator. None by default.
  constexpr Style WithFractionSeparator(char32_t separator, int groupSize = 3) const {
    if (!detail::IsScalarValue(separator))
      Refuse(StyleField::FractionSeparator,
             "fraction separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)");
    if (detail::IsDecimalDigit(separator))
      Refuse(StyleField::FractionSeparator,
             "fraction separator: a decimal digit, which would read as part of the number");
    if (detail::IsControlOrLineBreak(separator))
      Refuse(StyleField::FractionSeparator,
             "fraction separator: a control character or line break, which no text of a number holds");
    if (separator == decimalSeparator_)
      Refuse(StyleField::FractionSeparator,
             "fraction separator: the decimal separator, so that a text could not tell them apart");
    if (groupSize < 1 || groupSize > 9)
      Refuse(StyleField::FractionSeparator, "fraction separator: groups of 1 to 9 digits");
    Style style = *this;
    style.fractionSeparator_ = separator;
    style.fractionGroupSize_ = static_cast<std::uint8_t>(groupSize);
    return style;
  }

  // The fraction's digits ungrouped, as by default.
  constexpr Style WithoutFractionSeparator() const noexcept {
    Style style = *this;
    style.fractionSeparator_ = 0;
    style.fractionGroupSize_ = 0;
    return style;
  }

  // The text of positive infinity: 1 to 24 scalar values, none of them a
  // control character or line break ("inf", U+221E, "Infinity", ...).
  constexpr Style WithInfinity(std::u32string_view text) const {
    Style style = *this;
    style.infinity_ = CheckedSymbol(StyleField::Infinity, text);
    return style;
  }

  // The text of negative infinity, as a whole ("-Infinity"); without one,
  // negative infinity is the minus sign followed by the infinity text.
  constexpr Style WithNegativeInfinity(std::u32string_view text) const {
    Style style = *this;
    style.negativeInfinity_ = CheckedSymbol(StyleField::NegativeInfinity, text);
    return style;
  }

  // Negative infinity as the minus sign followed by the infinity text.
  constexpr Style WithoutNegativeInfinity() const noexcept {
    Style style = *this;
    style.negativeInfinity_ = {};
    return style;
  }

  // The text of a NaN, whatever its sign and payload.
  constexpr Style WithNaN(std::u32string_view text) const {
    Style style = *this;
    style.nan_ = CheckedSymbol(StyleField::NaN, text);
    return style;
  }

  // Whether a separator is written between groups at all.
  constexpr bool WritesSeparators() const noexcept { return hasSeparator_ && grouping_.IsGrouping(); }
  [[deprecated("use WritesSeparators()")]] constexpr bool Groups() const noexcept { return WritesSeparators(); }
  constexpr bool HasSeparator() const noexcept { return hasSeparator_; }
  constexpr char32_t Separator() const noexcept { return separator_; }
  constexpr const GroupSizes& Grouping() const noexcept { return grouping_; }
  constexpr int PrimaryGroupSize() const noexcept { return grouping_.Primary(); }
  constexpr int SecondaryGroupSize() const noexcept { return grouping_.Secondary(); }
  constexpr int MinimumGroupingDigits() const noexcept { return grouping_.MinimumGroupingDigits(); }
  constexpr char32_t ZeroDigit() const noexcept { return zeroDigit_; }
  constexpr std::u32string_view MinusSign() const noexcept { return {minus_, minusLength_}; }
  constexpr char32_t DecimalSeparator() const noexcept { return decimalSeparator_; }
  // 0 when the fraction is not grouped.
  constexpr int FractionGroupSize() const noexcept { return fractionGroupSize_; }
  constexpr char32_t FractionSeparator() const noexcept { return fractionSeparator_; }
  constexpr std::u32string_view Infinity() const noexcept { return infinity_.View(); }
  // Empty when negative infinity is the minus sign and the infinity text.
  constexpr std::u32string_view NegativeInfinity() const noexcept { return negativeInfinity_.View(); }
  constexpr std::u32string_view NaN() const noexcept { return nan_.View(); }

  friend constexpr bool operator==(const Style& a, const Style& b) noexcept {
    return a.hasSeparator_ == b.hasSeparator_ && a.separator_ == b.separator_ && a.grouping_ == b.grouping_ &&
           a.zeroDigit_ == b.zeroDigit_ && a.MinusSign() == b.MinusSign() &&
           a.decimalSeparator_ == b.decimalSeparator_ && a.fractionSeparator_ == b.fractionSeparator_ &&
           a.fractionGroupSize_ == b.fractionGroupSize_ && a.Infinity() == b.Infinity() &&
           a.NegativeInfinity() == b.NegativeInfinity() && a.NaN() == b.NaN();
  }

 private:
  // A text of up to kMaxSymbolLength scalar values, held in place.
  using Symbol = detail::HeldText<kMaxSymbolLength>;

  static constexpr Symbol CheckedSymbol(StyleField field, std::u32string_view text) {
    // One message per field and fault, so that each names its field.
    const auto refuse = [field](int fault) {
      constexpr const char* kMessages[3][3] = {
          {"infinity: empty", "negative infinity: empty", "NaN: empty"},
          {"infinity: longer than 24 code points", "negative infinity: longer than 24 code points",
           "NaN: longer than 24 code points"},
          {"infinity: not a Unicode scalar value, or a control character or line break",
           "negative infinity: not a Unicode scalar value, or a control character or line break",
           "NaN: not a Unicode scalar value, or a control character or line break"},
      };
      const int which = field == StyleField::Infinity ? 0 : field == StyleField::NegativeInfinity ? 1 : 2;
      Refuse(field, kMessages[fault][which]);
    };
    if (text.empty()) refuse(0);
    if (text.size() > kMaxSymbolLength) refuse(1);
    for (char32_t c : text)
      if (!detail::IsScalarValue(c) || detail::IsControlOrLineBreak(c)) refuse(2);
    return Symbol::Of(text);
  }

  [[noreturn]] static void Refuse(StyleField field, const char* message) { throw StyleError(field, message); }

  char32_t separator_ = U',';
  bool hasSeparator_ = true;
  GroupSizes grouping_;
  char32_t zeroDigit_ = U'0';
  char32_t minus_[kMaxMinusSignLength] = {U'-', 0, 0, 0};
  std::uint8_t minusLength_ = 1;
  char32_t decimalSeparator_ = U'.';
  char32_t fractionSeparator_ = 0;
  std::uint8_t fractionGroupSize_ = 0;
  Symbol infinity_ = Symbol::Of(U"inf");
  Symbol negativeInfinity_ = {};
  Symbol nan_ = Symbol::Of(U"nan");
};

}  // namespace grouping
