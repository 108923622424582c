// What a parser matches, already in the input's code units: the style's
// digits, separator, minus sign, decimal separator and texts of infinity
// and NaN, and for lenient
// parsing the separators, minus signs and direction marks people and other
// systems write in their place. Built once per parser.
//
// Not part of the stable interface.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/style.h"

namespace grouping::detail {

// Every run of ten digits keeps all but its last unit in every encoding, so
// a digit is a fixed lead and a last unit from zero's to zero's plus nine.
constexpr bool DigitsShareLeadUnits(char32_t zero) noexcept {
  if (zero >= 0x80 && (zero & 0x3F) + 9 > 0x3F) return false;       // UTF-8 continuation
  if (zero >= 0x10000 && (zero & 0x3FF) + 9 > 0x3FF) return false;  // UTF-16 low surrogate
  return true;
}
constexpr bool EveryRunSharesLeadUnits() noexcept {
  for (char32_t zero : kDecimalZeros)
    if (!DigitsShareLeadUnits(zero)) return false;
  for (char32_t zero : kAstralDecimalZeros)
    if (!DigitsShareLeadUnits(zero)) return false;
  return true;
}
static_assert(EveryRunSharesLeadUnits(), "a digit is matched as fixed lead units and a last unit in a range");

// A run of ten digits: its shared lead units and the last unit of zero.
template <typename CharT>
struct EncodedDigits {
  CharT lead[kMaxUnitsPerScalar<CharT>] = {};
  CharT zero = 0;
  std::uint8_t length = 0;  // units per digit

  constexpr EncodedDigits() noexcept = default;
  constexpr explicit EncodedDigits(char32_t zeroDigit) noexcept {
    const EncodedScalar<CharT> encoded(zeroDigit);
    length = encoded.length;
    for (std::uint8_t i = 0; i + 1 < length; ++i) lead[i] = encoded.units[i];
    zero = encoded.units[length - 1];
  }

  // The digit's value when [p, last) starts with one of the ten, else a
  // value of 10 or more.
  constexpr unsigned At(const CharT* p, const CharT* last) const noexcept {
    if (last - p < length) return 10;
    for (std::uint8_t i = 0; i + 1 < length; ++i)
      if (p[i] != lead[i]) return 10;
    return static_cast<unsigned>(Unit(p[length - 1])) - static_cast<unsigned>(Unit(zero));
  }

  static constexpr std::uint32_t Unit(CharT c) noexcept {
    if constexpr (sizeof(CharT) == 1) {
      return static_cast<unsigned char>(c);
    } else {
      return static_cast<std::uint32_t>(c);
    }
  }
};

// A style's text of infinity or NaN in the input's code units, whole.
template <typename CharT>
struct EncodedText {
  static constexpr std::size_t kUnits =
      (Style::kMaxMinusSignLength + Style::kMaxSymbolLength) * kMaxUnitsPerScalar<CharT>;

  CharT units[kUnits] = {};
  std::uint8_t length = 0;

  constexpr void Append(std::u32string_view text) noexcept {
    for (char32_t c : text) length = static_cast<std::uint8_t>(length + EncodeScalar(c, units + length));
  }
  // Whether [p, last) starts with it.
  constexpr bool At(const CharT* p, const CharT* last) const noexcept {
    if (last - p < length) return false;
    for (std::uint8_t i = 0; i < length; ++i)
      if (p[i] != units[i]) return false;
    return true;
  }
};

template <typename CharT>
struct ParseTables {
  // The separators lenient parsing reads between groups besides the
  // style's own: a space, no-break space, narrow no-break space, thin
  // space, apostrophe and right single quotation mark.
  static constexpr char32_t kSwappedSeparators[] = {U' ', U'\u00A0', U'\u202F', U'\u2009', U'\'', U'\u2019'};
  // The minus signs it reads besides the style's: hyphen-minus and U+2212.
  static constexpr char32_t kSwappedMinusSigns[] = {U'-', U'\u2212'};
  // The direction marks it skips around the sign and the number.
  static constexpr char32_t kDirectionMarks[] = {U'\u200E', U'\u200F', U'\u061C'};

  static constexpr std::size_t kMaxSeparators = 1 + std::size(kSwappedSeparators);
  static constexpr std::size_t kMinusUnits = Style::kMaxMinusSignLength * kMaxUnitsPerScalar<CharT>;

  constexpr ParseTables(const Style& style, bool isLenient) noexcept
      : digits(style.ZeroDigit()),
        asciiDigits(U'0'),
        decimalSeparator(style.DecimalSeparator()),
        fractionSeparator(style.FractionGroupSize() != 0 ? style.FractionSeparator() : U'\0'),
        fractionGroupSize(style.FractionGroupSize()),
        sizes(style.WritesSeparators() ? style.Grouping() : GroupSizes::None()),
        lenientSizes(sizes.WithoutMinimumGroupingDigits()),
        writesSeparators(style.WritesSeparators()),
        lenient(isLenient) {
    for (char32_t c : style.MinusSign())
      minusLength = static_cast<std::uint8_t>(minusLength + EncodeScalar(c, minus + minusLength));
    if (writesSeparators) separators[separatorCount++] = EncodedScalar<CharT>(style.Separator());
    if (lenient && writesSeparators) {
      for (char32_t c : kSwappedSeparators)
        if (c != style.Separator()) separators[separatorCount++] = EncodedScalar<CharT>(c);
    }
    for (std::size_t i = 0; i < separatorCount; ++i)
      if (separators[i] == decimalSeparator) decimalIsSeparator = true;
    for (std::size_t i = 0; i < std::size(kSwappedMinusSigns); ++i)
      swappedMinus[i] = EncodedScalar<CharT>(kSwappedMinusSigns[i]);
    for (std::size_t i = 0; i < std::size(kDirectionMarks); ++i) marks[i] = EncodedScalar<CharT>(kDirectionMarks[i]);
    styleDigitsAreAscii = style.ZeroDigit() == U'0';
    asciiDecimal = styleDigitsAreAscii && decimalSeparator.length == 1 && fractionGroupSize == 0;
    infinity.Append(style.Infinity());
    if (style.NegativeInfinity().empty()) {
      negativeInfinity.Append(style.MinusSign());
      negativeInfinity.Append(style.Infinity());
    } else {
      negativeInfinity.Append(style.NegativeInfinity());
    }
    nan.Append(style.NaN());
    // The separator's last byte, and its bytes before that as the low
    // bytes of a word, for reading a separator and a group as one word.
    if (writesSeparators && sizeof(CharT) == 1) {
      const EncodedScalar<CharT>& separator = separators[0];
      separatorLastByte = static_cast<unsigned char>(separator.units[separator.length - 1]);
      for (std::size_t i = 0; i + 1 < separator.length; ++i) {
        separatorLeadingBytes |= std::uint32_t{static_cast<unsigned char>(separator.units[i])} << (8 * i);
        separatorLeadingMask |= std::uint32_t{0xFF} << (8 * i);
      }
    }
    threes = sizes.IsGrouping() && sizes.SeparatorPositions() == GroupSizes().SeparatorPositions();
    // The length of every integer part the quick scan reads, and the
    // separators at each digit count.
    const std::size_t separatorUnits = writesSeparators ? separators[0].length : 0;
    for (int count = 1; count <= kQuickDigits; ++count) {
      const std::size_t units = static_cast<std::size_t>(count) * digits.length +
                                static_cast<std::size_t>(sizes.SeparatorCount(count)) * separatorUnits;
      digitsOfLength[units] = static_cast<std::uint8_t>(count);
      separatorsOfCount[count] =
          sizes.Groups(count) ? sizes.SeparatorPositions() & ((std::uint64_t{1} << count) - 1) : 0;
      separatorCountOfCount[count] = static_cast<std::uint8_t>(std::popcount(separatorsOfCount[count]));
    }
    plainThrees = threes && separatorUnits == 1 && digits.length == 1;
    for (int count = 1; count <= kQuickDigits; ++count)
      plainThrees = plainThrees && separatorCountOfCount[count] == (count - 1) / 3;
    plainThreeTwos = writesSeparators && separatorUnits == 1 && digits.length == 1;
    for (int count = 1; count <= kQuickDigits; ++count) {
      std::uint64_t threeTwos = 0;
      for (int k = 3; k < count; k += 2) threeTwos |= std::uint64_t{1} << k;
      plainThreeTwos = plainThreeTwos && separatorsOfCount[count] == threeTwos;
    }
  }

  // The most digits the quick scan reads: every 64-bit magnitude's.
  static constexpr int kQuickDigits = 20;
  static constexpr std::size_t kQuickUnits =
      kQuickDigits * kMaxUnitsPerScalar<CharT> + (kQuickDigits - 1) * kMaxUnitsPerScalar<CharT>;

  // The style's minus sign, whole.
  constexpr bool MinusAt(const CharT* p, const CharT* last) const noexcept {
    if (minusLength == 1) return p != last && *p == minus[0];
    if (last - p < minusLength) return false;
    for (std::uint8_t i = 0; i < minusLength; ++i)
      if (p[i] != minus[i]) return false;
    return true;
  }

  EncodedDigits<CharT> digits;
  EncodedDigits<CharT> asciiDigits;
  EncodedScalar<CharT> decimalSeparator;
  // Between the fraction's groups, every fractionGroupSize digits (0: the
  // fraction is not grouped).
  EncodedScalar<CharT> fractionSeparator;
  int fractionGroupSize = 0;
  // The style's separator first; lenient parsing's others after it.
  EncodedScalar<CharT> separators[kMaxSeparators] = {};
  EncodedScalar<CharT> swappedMinus[std::size(kSwappedMinusSigns)] = {};
  EncodedScalar<CharT> marks[std::size(kDirectionMarks)] = {};
  CharT minus[kMinusUnits] = {};
  // The texts a formatter writes for infinities and NaNs.
  EncodedText<CharT> infinity;
  EncodedText<CharT> negativeInfinity;
  EncodedText<CharT> nan;
  std::uint8_t minusLength = 0;
  std::size_t separatorCount = 0;
  GroupSizes sizes;
  // Lenient parsing reads a separated text by the sizes alone, whatever
  // the minimum grouping digits.
  GroupSizes lenientSizes;
  bool writesSeparators = false;
  // The decimal separator is also one the integer part may hold: it is
  // then told apart by where it stands (before the last fraction digits).
  bool decimalIsSeparator = false;
  bool styleDigitsAreAscii = false;
  // ASCII digits, a one-unit decimal separator and a fraction without
  // groups: a double's fraction is found and read a word at a time.
  bool asciiDecimal = false;
  bool lenient = false;
  // Every group but the leading one has three digits.
  bool threes = false;
  // In threes behind a one-unit separator from four one-unit digits on: an
  // integer part's length, 4 groups + lead, tells its digits.
  bool plainThrees = false;
  // The same for three, then twos: 3 pairs + lead + 4.
  bool plainThreeTwos = false;
  std::uint32_t separatorLastByte = 0;
  std::uint32_t separatorLeadingBytes = 0;
  std::uint32_t separatorLeadingMask = 0;
  // How many digits an integer part of a number of units has (0 where no
  // integer part of up to kQuickDigits digits is that long).
  std::uint8_t digitsOfLength[kQuickUnits + 1] = {};
  // Where the separators are in a number of each digit count, as bits k
  // digits from the right.
  std::uint64_t separatorsOfCount[kQuickDigits + 1] = {};
  // And how many there are: a count the scan would otherwise take at each
  // text (where the target has no popcount instruction, by a call).
  std::uint8_t separatorCountOfCount[kQuickDigits + 1] = {};
};

}  // namespace grouping::detail
