// Reads the text of a number, whole, into its sign and magnitude: the one
// scan behind every parser, strict and lenient, integer and fixed-point.
//
// The scan reads left to right once. Digits go into the magnitude; each
// separator sets bit 0 of a mask that every later digit shifts left, so at
// the end bit k is set when a separator stands k digits from the right:
// the same form as GroupSizes::SeparatorPositions(), compared in one step.
// Only when something is wrong does a second walk find the unit to blame.
//
// Not part of the stable interface.
#pragma once

#include <cstdint>
#include <limits>

#include "grouping/detail/compiler.h"
#include "grouping/detail/parse_tables.h"

namespace grouping::detail {

template <typename CharT>
struct ScannedNumber {
  // Set when the text is not one the parser reads: the first unit that
  // does not belong there.
  const CharT* error = nullptr;
  std::uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;  // the magnitude does not fit 64 bits
};

// The separator positions of a number of `digitCount` digits (at most
// GroupSizes::kMaxDigits), as bits k digits from the right.
constexpr std::uint64_t ExpectedSeparators(const GroupSizes& sizes, int digitCount) noexcept {
  if (!sizes.Groups(digitCount)) return 0;
  const std::uint64_t below =
      digitCount >= GroupSizes::kMaxDigits ? ~std::uint64_t{0} : (std::uint64_t{1} << digitCount) - 1;
  return sizes.SeparatorPositions() & below & ~std::uint64_t{1};
}

template <typename CharT>
class NumberScanner {
 public:
  NumberScanner(const ParseTables<CharT>& tables, const CharT* first, const CharT* last, int fractionDigits) noexcept
      : t_(tables), first_(first), last_(last), fractionDigits_(fractionDigits) {}

  ScannedNumber<CharT> Scan() noexcept {
    ScannedNumber<CharT> number;
    const CharT* p = SkipMarks(first_);
    const CharT* const signAt = p;
    p = ReadSign(p, number);
    if (number.error != nullptr) return number;
    if (number.negative) p = SkipMarks(p);

    // The digits' script: the style's, or (lenient) ASCII, whichever the
    // first digit is; every other digit must be of the same script.
    const EncodedDigits<CharT>& digits =
        t_.lenient && !t_.styleDigitsAreAscii && t_.digits.At(p, last_) >= 10 && t_.asciiDigits.At(p, last_) < 10
            ? t_.asciiDigits
            : t_.digits;

    // The integer part.
    const CharT* const integerAt = p;
    std::uint64_t value = 0;
    bool overflow = false;
    std::uint64_t separatorBits = 0;
    bool separated = false;
    int count = 0;
    int separatorKind = -1;
    const CharT* lastSeparatorAt = nullptr;
    for (;;) {
      const unsigned digit = digits.At(p, last_);
      if (digit < 10) {
        if (count < 19) {
          value = value * 10 + digit;
        } else {
          overflow = overflow || value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
          value = value * 10 + digit;
        }
        separatorBits <<= 1;
        ++count;
        p += digits.length;
        continue;
      }
      if (count == 0) break;
      const int kind = SeparatorKindAt(p);
      if (kind < 0) break;
      const auto& separator = t_.separators[kind];
      if (t_.decimalIsSeparator && fractionDigits_ > 0 && separator == t_.decimalSeparator &&
          FractionFollows(p + separator.length, digits))
        break;
      if ((separatorBits & 1) != 0) return Fail(number, p);                     // two in a row
      if (separatorKind >= 0 && kind != separatorKind) return Fail(number, p);  // two kinds in one text
      separatorKind = kind;
      separatorBits |= 1;
      separated = true;
      lastSeparatorAt = p;
      p += separator.length;
    }
    if (count == 0) return Fail(number, p);
    if ((separatorBits & 1) != 0) return Fail(number, lastSeparatorAt);  // no digit after it

    // A number starts with zero only when it is zero.
    const CharT* error = nullptr;
    if (count > 1 && digits.At(integerAt, last_) == 0) error = integerAt + digits.length;
    // Strict parsing reads the style's separators exactly; lenient parsing
    // reads them by the sizes alone, or a text with none.
    if (separated || !t_.lenient) {
      const GroupSizes& sizes = t_.lenient ? t_.lenientSizes : t_.sizes;
      if (count > GroupSizes::kMaxDigits || separatorBits != ExpectedSeparators(sizes, count)) {
        const CharT* misplaced = MisplacedSeparator(integerAt, count, digits, sizes);
        if (misplaced != nullptr && (error == nullptr || misplaced < error)) error = misplaced;
      }
    }
    if (error != nullptr) return Fail(number, error);

    // The fraction: exactly fractionDigits_ digits (lenient: 1 to
    // fractionDigits_, or none without the decimal separator).
    if (fractionDigits_ > 0) {
      const bool optional = t_.lenient && !t_.decimalIsSeparator;
      if (t_.decimalSeparator.At(p, last_)) {
        p += t_.decimalSeparator.length;
        int read = 0;
        for (unsigned digit = digits.At(p, last_); digit < 10; digit = digits.At(p, last_)) {
          if (read == fractionDigits_) return Fail(number, p);  // one digit too many
          Accumulate(value, overflow, digit);
          ++read;
          p += digits.length;
        }
        if (read == 0 || (!optional && read < fractionDigits_)) return Fail(number, p);
        for (; read < fractionDigits_; ++read) Accumulate(value, overflow, 0);
      } else {
        if (!optional) return Fail(number, p);
        for (int read = 0; read < fractionDigits_; ++read) Accumulate(value, overflow, 0);
      }
    }
    p = SkipMarks(p);
    if (p != last_) return Fail(number, p);
    // Zero has no sign.
    if (number.negative && value == 0 && !overflow) return Fail(number, signAt);
    number.magnitude = value;
    number.overflow = overflow;
    return number;
  }

 private:
  static ScannedNumber<CharT>& Fail(ScannedNumber<CharT>& number, const CharT* at) noexcept {
    number.error = at;
    return number;
  }

  static void Accumulate(std::uint64_t& value, bool& overflow, unsigned digit) noexcept {
    overflow = overflow || value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
    value = value * 10 + digit;
  }

  // Lenient parsing skips direction marks; strict parsing reads none.
  const CharT* SkipMarks(const CharT* p) const noexcept {
    if (!t_.lenient) return p;
    for (bool skipped = true; skipped;) {
      skipped = false;
      for (const auto& mark : t_.marks) {
        if (mark.At(p, last_)) {
          p += mark.length;
          skipped = true;
        }
      }
    }
    return p;
  }

  const CharT* ReadSign(const CharT* p, ScannedNumber<CharT>& number) const noexcept {
    if (t_.MinusAt(p, last_)) {
      number.negative = true;
      return p + t_.minusLength;
    }
    if (t_.lenient) {
      for (const auto& minus : t_.swappedMinus) {
        if (minus.At(p, last_)) {
          number.negative = true;
          return p + minus.length;
        }
      }
    }
    // Where the text ends within the minus sign, it is a sign not finished.
    const auto rest = last_ - p;
    if (rest > 0 && rest < t_.minusLength) {
      bool prefix = true;
      for (std::ptrdiff_t i = 0; i < rest; ++i) prefix = prefix && p[i] == t_.minus[i];
      if (prefix) number.error = last_;
    }
    return p;
  }

  // Which of the parser's separators starts at p, or -1.
  int SeparatorKindAt(const CharT* p) const noexcept {
    const std::size_t kinds = t_.lenient ? t_.separatorCount : (t_.separatorCount > 0 ? 1 : 0);
    for (std::size_t kind = 0; kind < kinds; ++kind)
      if (t_.separators[kind].At(p, last_)) return static_cast<int>(kind);
    return -1;
  }

  // Whether exactly the fraction's digits follow p, and then the end
  // (lenient: direction marks may close it).
  bool FractionFollows(const CharT* p, const EncodedDigits<CharT>& digits) const noexcept {
    int read = 0;
    while (digits.At(p, last_) < 10) {
      p += digits.length;
      if (++read > fractionDigits_) return false;
    }
    return read == fractionDigits_ && SkipMarks(p) == last_;
  }

  // The first unit out of place in an integer part of `count` digits that
  // starts at `at`: a separator where the sizes put none, or the digit in
  // front of which one is missing. Null when every separator is in place.
  const CharT* MisplacedSeparator(const CharT* at, int count, const EncodedDigits<CharT>& digits,
                                  const GroupSizes& sizes) const noexcept {
    const CharT* p = at;
    bool afterSeparator = false;
    for (int read = 0; read < count; ++read) {
      if (read > 0 && !afterSeparator && sizes.SeparatorAt(count - read, count)) return p;
      p += digits.length;
      afterSeparator = false;
      const int kind = read + 1 < count ? SeparatorKindAt(p) : -1;
      if (kind >= 0) {
        if (!sizes.SeparatorAt(count - read - 1, count)) return p;
        p += t_.separators[kind].length;
        afterSeparator = true;
      }
    }
    return nullptr;
  }

  const ParseTables<CharT>& t_;
  const CharT* first_;
  const CharT* last_;
  int fractionDigits_;
};

}  // namespace grouping::detail
