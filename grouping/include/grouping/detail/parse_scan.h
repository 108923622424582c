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

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "grouping/detail/compiler.h"
#include "grouping/detail/decimal_to_binary.h"
#include "grouping/detail/integer_digits.h"
#include "grouping/detail/parse_tables.h"

namespace grouping::detail {

// What the scan of an integer or a fixed-point value gives.
template <typename CharT>
struct ScannedNumber {
  // Whether the text is not one the parser reads, and the first unit that
  // does not belong there (which may be null: an empty range of null
  // pointers).
  bool invalid = false;
  const CharT* error = nullptr;
  std::uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;  // the magnitude does not fit 64 bits

  // The scan's fraction has the parser's fraction digits exactly (lenient:
  // up to them, the rest zeros).
  static constexpr bool kAnyFractionDigits = false;

  // Each digit in turn; `count` is how many integer digits came before.
  GROUPING_ALWAYS_INLINE void AddIntegerDigit(unsigned digit, int count) noexcept {
    if (count < 19) {
      magnitude = magnitude * 10 + digit;
    } else {
      AddFractionDigit(digit);
    }
  }
  void AddFractionDigit(unsigned digit) noexcept {
    overflow = overflow || magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10;
    magnitude = magnitude * 10 + digit;
  }
  bool IsZero() const noexcept { return magnitude == 0 && !overflow; }
};

// The digits of a scanned text, read again one at a time for the exact
// conversion of a decimal (decimal_to_binary.h): every digit of [first,
// last), skipping the separators between them. The scan has read the range
// already, so a unit that starts no digit is a separator's or the decimal
// separator's, and none of theirs starts a digit.
template <typename CharT>
class TextDigits {
 public:
  TextDigits(const CharT* first, const CharT* last, const EncodedDigits<CharT>& digits) noexcept
      : p_(first), last_(last), digits_(&digits) {}

  // The next digit, or 10 after the last.
  unsigned Next() noexcept {
    for (; p_ < last_; ++p_) {
      const unsigned digit = digits_->At(p_, last_);
      if (digit < 10) {
        p_ += digits_->length;
        return digit;
      }
    }
    return 10;
  }

 private:
  const CharT* p_;
  const CharT* last_;
  const EncodedDigits<CharT>* digits_;
};

// What the scan of a floating-point value gives: its sign, and its
// decimal, or the text of infinity or NaN.
template <typename CharT>
struct ScannedDecimal {
  enum class Kind : std::uint8_t { Number, Infinity, NaN };

  bool invalid = false;
  const CharT* error = nullptr;
  bool negative = false;
  Kind kind = Kind::Number;
  DecimalNumber decimal;
  // Where the digits are, and in which script, to read them again.
  const CharT* digitsFirst = nullptr;
  const CharT* digitsLast = nullptr;
  const EncodedDigits<CharT>* digits = nullptr;

  // Any number of fraction digits after the decimal separator, or none
  // without it.
  static constexpr bool kAnyFractionDigits = true;

  // Below 10^18, a significand takes one more digit.
  static constexpr std::uint64_t kRoomForADigit = 1000000000000000000U;

  GROUPING_ALWAYS_INLINE void AddIntegerDigit(unsigned digit, int) noexcept {
    if (decimal.significand < kRoomForADigit) {
      decimal.significand = decimal.significand * 10 + digit;
    } else {
      ++decimal.exponent;
      decimal.dropped = decimal.dropped || digit != 0;
    }
  }
  GROUPING_ALWAYS_INLINE void AddFractionDigit(unsigned digit) noexcept {
    if (decimal.significand < kRoomForADigit) {
      decimal.significand = decimal.significand * 10 + digit;
      --decimal.exponent;
    } else {
      decimal.dropped = decimal.dropped || digit != 0;
    }
  }
  bool IsZero() const noexcept { return decimal.significand == 0; }
  TextDigits<CharT> Digits() const noexcept { return {digitsFirst, digitsLast, *digits}; }
};

// The separator positions of a number of `digitCount` digits (at most
// GroupSizes::kMaxDigits), as bits k digits from the right.
constexpr std::uint64_t ExpectedSeparators(const GroupSizes& sizes, int digitCount) noexcept {
  if (!sizes.Groups(digitCount)) return 0;
  const std::uint64_t below =
      digitCount >= GroupSizes::kMaxDigits ? ~std::uint64_t{0} : (std::uint64_t{1} << digitCount) - 1;
  return sizes.SeparatorPositions() & below & ~std::uint64_t{1};
}

// The checks below read words of ASCII digits: each digit's byte, less
// '0', must be 0 to 9. Adding 0x76 sets the top bit of every byte above 9,
// and the byte's own top bit shows the rest; a carry out of a byte comes
// only from a byte that fails already.
constexpr std::uint64_t NotDigitBytes(std::uint64_t bytes) noexcept {
  return ((bytes + 0x7676767676767676U) | bytes) & 0x8080808080808080U;
}

// Three ASCII digits and the unit in front of them, as a word read from
// `at`; their value, or a value over 999 when they are not three digits or
// the unit is not `before`.
GROUPING_ALWAYS_INLINE std::uint32_t ThreeDigitsAfter(const void* at, unsigned char before) noexcept {
  std::uint32_t word = 0;
  std::memcpy(&word, at, sizeof word);
  const std::uint32_t digits = word ^ (0x30303000U | before);
  if (NotDigitBytes(digits) != 0 || (digits & 0xFFU) != 0) return 1000;
  return (digits >> 8 & 0xFFU) * 100 + (digits >> 16 & 0xFFU) * 10 + (digits >> 24);
}

// Groups of three ASCII digits in a one-byte encoding, each behind the
// style's separator. Every check only gathers its faults, so the groups are
// read without a branch on what they hold.
template <typename CharT>
class AsciiThrees {
 public:
  GROUPING_ALWAYS_INLINE explicit AsciiThrees(const ParseTables<CharT>& t) noexcept
      : separatorUnits_(t.separators[0].length),
        last_(t.separatorLastByte),
        leading_(t.separatorLeadingBytes),
        leadingMask_(t.separatorLeadingMask) {}

  // The leading group: 1 to 3 digits at p, which a separator and a group
  // follow, so that four bytes are there to read.
  GROUPING_ALWAYS_INLINE std::uint64_t Lead(const CharT*& p, int digits) noexcept {
    std::uint32_t bytes = Word32(p) ^ 0x30303030U;
    bytes &= (std::uint32_t{1} << (8 * digits)) - 1;
    faults_ |= NotDigitBytes(bytes);
    // As though zeros stood in front: the digits in bytes 3 - digits to 2.
    bytes <<= 8 * (3 - digits);
    p += digits;
    return (bytes & 0xFFU) * 100 + (bytes >> 8 & 0xFFU) * 10 + (bytes >> 16 & 0xFFU);
  }

  // A separator and three digits.
  GROUPING_ALWAYS_INLINE std::uint64_t Group(const CharT*& p) noexcept {
    if (separatorUnits_ > 1) faults_ |= (Word32(p) ^ leading_) & leadingMask_;
    p += separatorUnits_ - 1;
    const std::uint32_t bytes = Word32(p) ^ (0x30303000U | last_);
    faults_ |= NotDigitBytes(bytes) | (bytes & 0xFFU);
    p += 4;
    return (bytes >> 8 & 0xFFU) * 100 + (bytes >> 16 & 0xFFU) * 10 + (bytes >> 24);
  }

  // Two groups behind one-byte separators: one word of eight bytes.
  GROUPING_ALWAYS_INLINE std::uint64_t TwoGroups(const CharT*& p) noexcept {
    std::uint64_t bytes = Word64(p) ^ (0x3030300030303000U | last_ | std::uint64_t{last_} << 32);
    faults_ |= NotDigitBytes(bytes) | (bytes & 0x000000FF000000FFU);
    p += 8;
    // Bytes 0 d d d 0 d d d: pairs, then the two groups of four digits.
    bytes = (bytes * 10 + (bytes >> 8)) & 0x00FF00FF00FF00FFU;
    bytes = (bytes * 100 + (bytes >> 16)) & 0x0000FFFF0000FFFFU;
    return (bytes & 0xFFFFU) * 1000 + (bytes >> 32);
  }

  GROUPING_ALWAYS_INLINE bool OneByteSeparator() const noexcept { return separatorUnits_ == 1; }
  GROUPING_ALWAYS_INLINE bool Faultless() const noexcept { return faults_ == 0; }

 private:
  GROUPING_ALWAYS_INLINE static std::uint32_t Word32(const CharT* p) noexcept {
    std::uint32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  GROUPING_ALWAYS_INLINE static std::uint64_t Word64(const CharT* p) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
  }

  std::size_t separatorUnits_;
  std::uint32_t last_;
  std::uint32_t leading_;
  std::uint32_t leadingMask_;
  std::uint64_t faults_ = 0;
};

// An integer part of ASCII digits in threes, at most 19 digits: the
// leading group, then as many groups as there are, each count its own
// straight run of reads.
template <typename CharT>
GROUPING_ALWAYS_INLINE bool ScanAsciiThrees(const ParseTables<CharT>& t, const CharT*& p, int count, int groups,
                                            std::uint64_t& value) noexcept {
  AsciiThrees<CharT> reader(t);
  value = reader.Lead(p, count - 3 * groups);
  if (reader.OneByteSeparator()) {
    // One jump to the run of reads for the count.
    switch (groups) {
      case 6: value = value * 1'000'000 + reader.TwoGroups(p); [[fallthrough]];
      case 4:
        value = value * 1'000'000 + reader.TwoGroups(p);
        value = value * 1'000'000 + reader.TwoGroups(p);
        break;
      case 5:
        value = value * 1000 + reader.Group(p);
        value = value * 1'000'000 + reader.TwoGroups(p);
        value = value * 1'000'000 + reader.TwoGroups(p);
        break;
      case 3: value = value * 1000 + reader.Group(p); [[fallthrough]];
      case 2: value = value * 1'000'000 + reader.TwoGroups(p); break;
      case 1: value = value * 1000 + reader.Group(p); break;
      default: break;
    }
  } else {
    // One jump into a straight run of group reads.
    // NOLINTBEGIN(bugprone-branch-clone)
    switch (groups) {
      case 6: value = value * 1000 + reader.Group(p); [[fallthrough]];
      case 5: value = value * 1000 + reader.Group(p); [[fallthrough]];
      case 4: value = value * 1000 + reader.Group(p); [[fallthrough]];
      case 3: value = value * 1000 + reader.Group(p); [[fallthrough]];
      case 2: value = value * 1000 + reader.Group(p); [[fallthrough]];
      case 1: value = value * 1000 + reader.Group(p); [[fallthrough]];
      default: break;
    }
    // NOLINTEND(bugprone-branch-clone)
  }
  return reader.Faultless();
}

// The digits after the first of an integer part of ASCII digits in a
// one-byte encoding, a group at a time: each separator and the three digits
// after it are one word. `p` is at the first digit; on success, `value`
// holds the integer part and `p` is past it.
template <typename CharT>
GROUPING_ALWAYS_INLINE bool ScanAsciiGroups(const ParseTables<CharT>& t, const CharT*& p, int count,
                                            std::uint64_t separators, std::uint64_t& value) noexcept {
  const auto& separator = t.separators[0];
  if (t.threes && separators != 0) return ScanAsciiThrees(t, p, count, t.separatorCountOfCount[count], value);
  const auto zero = static_cast<unsigned>(EncodedDigits<CharT>::Unit(t.digits.zero));
  // The leading group, a digit at a time.
  const int lead = separators == 0 ? count : count - (63 - std::countl_zero(separators));
  value = static_cast<unsigned>(EncodedDigits<CharT>::Unit(*p++)) - zero;
  for (int i = 1; i < lead; ++i) {
    const unsigned digit = static_cast<unsigned>(EncodedDigits<CharT>::Unit(*p++)) - zero;
    if (digit > 9) return false;
    value = value * 10 + digit;
  }
  const std::size_t separatorUnits = separator.length;
  for (int left = count - lead; left > 0;) {
    const auto lastSeparatorUnit = static_cast<unsigned char>(separator.units[separatorUnits - 1]);
    const std::uint64_t further = separators & ((std::uint64_t{1} << left) - 1) & ~std::uint64_t{1};
    const int size = left - (further == 0 ? 0 : 63 - std::countl_zero(further));
    for (std::size_t i = 0; i + 1 < separatorUnits; ++i)
      if (p[i] != separator.units[i]) return false;
    p += separatorUnits;
    if (size == 3) {
      const std::uint32_t group = ThreeDigitsAfter(p - 1, lastSeparatorUnit);
      if (group > 999) return false;
      value = value * 1000 + group;
      p += 3;
    } else {
      if (static_cast<unsigned char>(p[-1]) != lastSeparatorUnit) return false;
      for (int i = 0; i < size; ++i) {
        const unsigned digit = static_cast<unsigned>(EncodedDigits<CharT>::Unit(*p++)) - zero;
        if (digit > 9) return false;
        value = value * 10 + digit;
      }
    }
    left -= size;
  }
  return true;
}

// An integer part of ASCII digits in three, then twos, behind a one-byte
// separator from four digits on, `units` long: a leading group of one or
// two digits, pairs each behind a separator, and a separator and the last
// three; the length tells how many pairs. Its value, or kNotRead.
inline constexpr std::uint64_t kNotRead = ~std::uint64_t{0};
template <typename CharT>
GROUPING_ALWAYS_INLINE std::uint64_t ScanAsciiThreeTwos(const ParseTables<CharT>& t, const CharT* p, std::size_t units,
                                                        int fractionDigits) noexcept {
  static_assert(sizeof(CharT) == 1);
  int lead = static_cast<int>(units);
  int pairs = 0;
  if (units > 4) {
    lead = static_cast<int>((units - 4) % 3);
    pairs = static_cast<int>((units - 4) / 3);
  }
  const int count = units > 4 ? lead + 2 * pairs + 3 : lead;
  if (lead == 0 || lead == 4 || count + fractionDigits >= ParseTables<CharT>::kQuickDigits) return kNotRead;
  const CharT* at = p;
  std::uint64_t read = 0;
  for (int i = 0; i < lead; ++i) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*at++)) - unsigned{'0'};
    if (digit > 9 || (digit == 0 && i == 0 && count > 1)) return kNotRead;
    read = read * 10 + digit;
  }
  if (units > 4) {
    const std::uint32_t separatorByte = t.separatorLastByte;
    std::uint64_t faults = 0;
    // Each pair and the separator before it as the low three bytes of a
    // word (the fourth is the next separator's or the last group's).
    for (int i = 0; i < pairs; ++i, at += 3) {
      std::uint32_t word = 0;
      std::memcpy(&word, at, sizeof word);
      const std::uint32_t bytes = (word ^ (0x00303000U | separatorByte)) & 0x00FFFFFFU;
      faults |= NotDigitBytes(bytes) | (bytes & 0xFFU);
      const std::uint32_t pair = (bytes >> 8 & 0xFFU) * 10 + (bytes >> 16);
      read = read * 100 + pair;
    }
    const std::uint32_t group = ThreeDigitsAfter(at, static_cast<unsigned char>(separatorByte));
    if (faults != 0 || group > 999) return kNotRead;
    read = read * 1000 + group;
    at += 4;
  }
  return read;
}

// The quick scan of strict parsing: a written text's length tells its digit
// count, and the count where every separator is, so the text is read in one
// pass that checks each unit against the one place it can be. Returns false
// for anything but a valid text of up to 19 digits in all; the full scan
// then reads it and finds what is wrong. kDigitUnits is the units of a
// digit, or 0 for any number of them.
template <std::size_t kDigitUnits, bool kThreeTwos = false, typename CharT>
GROUPING_ALWAYS_INLINE bool ScanWrittenText(const ParseTables<CharT>& t, const CharT* first, const CharT* last,
                                            int fractionDigits, ScannedNumber<CharT>& number) noexcept {
  const CharT* p = first;
  const bool negative = t.MinusAt(p, last);
  if (negative) p += t.minusLength;
  const EncodedDigits<CharT>& digits = t.digits;
  const std::size_t digitUnits = kDigitUnits != 0 ? kDigitUnits : digits.length;
  auto units = static_cast<std::size_t>(last - p);
  // A grouped fraction is the full scan's.
  if (t.fractionGroupSize != 0 && fractionDigits > t.fractionGroupSize) return false;
  const std::size_t fractionUnits =
      fractionDigits > 0 ? t.decimalSeparator.length + static_cast<std::size_t>(fractionDigits) * digitUnits : 0;
  if (units <= fractionUnits || units - fractionUnits > ParseTables<CharT>::kQuickUnits) return false;
  units -= fractionUnits;
  const auto zero = static_cast<unsigned>(EncodedDigits<CharT>::Unit(digits.zero));
  const auto digitAt = [&](const CharT* at) {
    if constexpr (kDigitUnits != 1) {
      for (std::size_t i = 0; i + 1 < digitUnits; ++i)
        if (at[i] != digits.lead[i]) return 10u;
    }
    return static_cast<unsigned>(EncodedDigits<CharT>::Unit(at[digitUnits - 1])) - zero;
  };
  std::uint64_t value = 0;
  // Whether the integer part is read yet.
  bool read = false;
  if constexpr (sizeof(CharT) == 1 && kDigitUnits == 1) {
    if constexpr (kThreeTwos) {
      value = ScanAsciiThreeTwos(t, p, units, fractionDigits);
      if (value == kNotRead) return false;
      p += units;
      read = true;
    } else if (t.plainThrees) {
      // Groups of three behind a one-byte separator from four digits on:
      // the length gives the leading group's digits and the groups after
      // it by arithmetic, sooner than by the tables.
      const auto lead = static_cast<int>(units % 4);
      const auto groups = static_cast<int>(units / 4);
      const int count = 3 * groups + lead;
      if (lead == 0 || count + fractionDigits >= ParseTables<CharT>::kQuickDigits) return false;
      const unsigned firstDigit = digitAt(p);
      if (firstDigit > 9 || (firstDigit == 0 && count > 1)) return false;
      if (groups != 0) {
        if (!ScanAsciiThrees(t, p, count, groups, value)) return false;
      } else {
        for (int i = 0; i < lead; ++i) {
          const unsigned digit = digitAt(p++);
          if (digit > 9) return false;
          value = value * 10 + digit;
        }
      }
      read = true;
    }
  }
  if (!read) {
    const int count = t.digitsOfLength[units];
    // Twenty digits may pass 2^64: the full scan tells.
    if (count == 0 || count + fractionDigits >= ParseTables<CharT>::kQuickDigits) return false;
    const std::uint64_t separators = t.separatorsOfCount[count];
    const auto& separator = t.separators[0];
    unsigned digit = digitAt(p);
    if (digit > 9 || (digit == 0 && count > 1)) return false;
    if constexpr (sizeof(CharT) == 1 && kDigitUnits == 1) {
      if (!ScanAsciiGroups(t, p, count, separators, value)) return false;
    } else {
      for (int left = count;;) {
        value = value * 10 + digit;
        p += digitUnits;
        if (--left == 0) break;
        if ((separators >> left & 1U) != 0) {
          for (std::size_t i = 0; i < separator.length; ++i)
            if (p[i] != separator.units[i]) return false;
          p += separator.length;
        }
        digit = digitAt(p);
        if (digit > 9) return false;
      }
    }
  }
  if (fractionDigits > 0) {
    for (std::size_t i = 0; i < t.decimalSeparator.length; ++i)
      if (p[i] != t.decimalSeparator.units[i]) return false;
    p += t.decimalSeparator.length;
    for (int i = 0; i < fractionDigits; ++i, p += digitUnits) {
      const unsigned digit = digitAt(p);
      if (digit > 9) return false;
      value = value * 10 + digit;
    }
  }
  if (negative && value == 0) return false;
  number.magnitude = value;
  number.negative = negative;
  return true;
}

// The value of `count` (at most 19) ASCII digits at `at`, read eight at a
// time as words: a first piece of count % 8 digits read as the word that
// ends with them, its units before them taken as zeros (they are within
// the text: `first` is where it starts), then whole words.
template <typename CharT>
GROUPING_ALWAYS_INLINE std::uint64_t AsciiDigitsValue(const CharT* first, const CharT* at, int count) noexcept {
  static_assert(sizeof(CharT) == 1);
  constexpr std::uint64_t kZeros = 0x3030303030303030U;
  std::uint64_t value = 0;
  const int piece = count % 8;
  if (piece != 0) {
    if (at + piece - first >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at + piece - 8, sizeof word);
      const std::uint64_t before = (std::uint64_t{1} << (8 * (8 - piece))) - 1;
      value = EightDigitsValue(((word & ~before) | (kZeros & before)) - kZeros);
    } else {
      for (int i = 0; i < piece; ++i) value = value * 10 + static_cast<unsigned char>(at[i]) - '0';
    }
    at += piece;
  }
  for (int i = piece; i < count; i += 8, at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    value = value * 100000000 + EightDigitsValue(word - kZeros);
  }
  return value;
}

// How many ASCII digits end the text [first, last), looked at eight at a
// time from the end; at most `most` and a few more.
template <typename CharT>
GROUPING_ALWAYS_INLINE int TrailingAsciiDigits(const CharT* first, const CharT* last, int most) noexcept {
  int count = 0;
  const CharT* p = last;
  while (p - first >= 8 && count <= most) {
    std::uint64_t word = 0;
    std::memcpy(&word, p - 8, sizeof word);
    const std::uint64_t faults = NotDigitBytes(word ^ 0x3030303030303030U);
    if (faults != 0) return count + std::countl_zero(faults) / 8;
    count += 8;
    p -= 8;
  }
  while (p != first && count <= most && static_cast<unsigned>(static_cast<unsigned char>(p[-1]) - '0') <= 9) {
    ++count;
    --p;
  }
  return count;
}

// Past the ASCII zeros at p, a word at a time.
template <typename CharT>
GROUPING_ALWAYS_INLINE const CharT* SkipAsciiZeros(const CharT* p, const CharT* last) noexcept {
  for (; last - p >= 8; p += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if (word != 0x3030303030303030U) break;
  }
  while (p != last && *p == CharT{'0'}) ++p;
  return p;
}

// An integer part of more than 19 ASCII digits in threes, in a one-byte
// encoding, as a large double's text has it: its length tells the leading
// group's digits and the groups after it, each a separator and three
// digits checked as one word. Its first 19 digits go into the decimal's
// significand, the others into its exponent (and `dropped` where one is
// not zero). False for anything else.
template <typename CharT>
[[gnu::noinline]] bool ScanLongAsciiThrees(const ParseTables<CharT>& t, const CharT* first, const CharT* end,
                                           DecimalNumber& decimal, bool& negative) noexcept {
  static_assert(sizeof(CharT) == 1);
  if (!t.threes) return false;
  const CharT* p = first;
  negative = t.MinusAt(p, end);
  if (negative) p += t.minusLength;
  const std::size_t separatorUnits = t.separators[0].length;
  const auto units = static_cast<std::size_t>(end - p);
  const std::size_t lead = units % (3 + separatorUnits);
  const std::size_t groups = units / (3 + separatorUnits);
  // Up to 19 digits are the integer quick scan's (and past them every
  // number in threes is grouped).
  if (lead == 0 || lead > 3 || lead + 3 * groups < 20) return false;
  std::uint64_t significand = 0;
  for (std::size_t i = 0; i < lead; ++i) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(p[i])) - '0';
    if (digit > 9 || (i == 0 && digit == 0)) return false;
    significand = significand * 10 + digit;
  }
  p += lead;
  int digits = static_cast<int>(lead);
  std::int64_t exponent = 0;
  bool dropped = false;
  for (std::size_t g = 0; g < groups; ++g) {
    if (separatorUnits > 1) {
      std::uint32_t word = 0;
      std::memcpy(&word, p, sizeof word);
      if (((word ^ t.separatorLeadingBytes) & t.separatorLeadingMask) != 0) return false;
    }
    p += separatorUnits - 1;
    const std::uint32_t group = ThreeDigitsAfter(p, static_cast<unsigned char>(t.separatorLastByte));
    if (group > 999) return false;
    p += 4;
    if (digits + 3 <= 19) {
      significand = significand * 1000 + group;
      digits += 3;
    } else {
      // The group that crosses the 19th digit gives the digits up to it.
      const int kept = digits < 19 ? 19 - digits : 0;
      const auto scale = static_cast<std::uint32_t>(kPowersOfTen[3 - kept]);
      significand = significand * kPowersOfTen[kept] + group / scale;
      dropped = dropped || group % scale != 0;
      exponent += 3 - kept;
      digits += kept;
    }
  }
  decimal = {significand, exponent, dropped};
  return true;
}

// The most trailing digits the quick scan counts: a longer fraction is the
// full scan's.
inline constexpr int kLongestFraction = 1 << 30;

// What the integer quick scan leaves of a decimal: an integer part of more
// than 19 digits (ScanLongAsciiThrees), whose fraction's digits are past
// the 19 kept and count only where one is not zero; or a small value's
// fraction of more than 19 digits, 0.000..., its leading zeros passed a
// word at a time, then at most 19 digits. False for anything else.
template <typename CharT>
[[gnu::noinline]] bool ScanLongAsciiFraction(const ParseTables<CharT>& t, const CharT* first, const CharT* point,
                                             const CharT* last, DecimalNumber& decimal, bool& negative) noexcept {
  constexpr int kMost = ParseTables<CharT>::kQuickDigits - 1;
  ScannedNumber<CharT> written;
  if (!ScanWrittenText<1>(t, first, point, 0, written)) {
    if (!ScanLongAsciiThrees(t, first, point, decimal, negative)) return false;
    decimal.dropped = decimal.dropped || SkipAsciiZeros(point + 1, last) != last;
    return true;
  }
  if (last - point - 1 <= kMost || written.magnitude != 0) return false;
  const CharT* const digits = SkipAsciiZeros(point + 1, last);
  const auto significant = static_cast<int>(last - digits);
  if (significant > kMost) return false;
  decimal = {significant == 0 ? 0 : AsciiDigitsValue(first, digits, significant), -(last - point - 1), false};
  negative = written.negative;
  return true;
}

// A floating-point value's text, when it is written as a formatter writes
// it (ScanWrittenText), with any number of fraction digits: the digits at
// the end are the fraction's when the decimal separator stands in front of
// them. Returns false for anything else, which the full scan then reads.
// Its digits, to read them again, are the whole text's in the style's
// script. The decimal and the sign are the caller's locals, which the
// compiler keeps in registers: the rare paths that leave the function
// write into their own.
template <std::size_t kDigitUnits, bool kThreeTwos = false, typename CharT>
GROUPING_ALWAYS_INLINE bool ScanWrittenDecimal(const ParseTables<CharT>& t, const CharT* first, const CharT* last,
                                               DecimalNumber& decimal, bool& negative) noexcept {
  // Where the decimal separator may also stand between groups, the full
  // scan tells which it is.
  if (t.decimalIsSeparator) return false;
  constexpr int kMost = ParseTables<CharT>::kQuickDigits - 1;
  ScannedNumber<CharT> written;
  if constexpr (sizeof(CharT) == 1 && kDigitUnits == 1) {
    // ASCII digits in UTF-8: the fraction found and read a word at a time,
    // the integer part by the integer's quick scan.
    if (t.asciiDecimal) {
      const auto rare = [&](auto scan) {
        DecimalNumber rareDecimal;
        bool rareNegative = false;
        if (!scan(rareDecimal, rareNegative)) return false;
        decimal = rareDecimal;
        negative = rareNegative;
        return true;
      };
      // Two digits, an amount's cents, the common case: told by two loads
      // rather than a search, which the integer part's scan waits for, and
      // their value taken from the same loads.
      const bool room = last - first > 3;
      const unsigned tens = room ? static_cast<unsigned char>(last[-2]) - unsigned{'0'} : 10;
      const unsigned ones = room ? static_cast<unsigned char>(last[-1]) - unsigned{'0'} : 10;
      if (room && last[-3] == t.decimalSeparator.units[0] && tens <= 9 && ones <= 9) {
        if (!ScanWrittenText<1, kThreeTwos>(t, first, last - 3, 0, written)) [[unlikely]] {
          return rare([&](DecimalNumber& d, bool& n) { return ScanLongAsciiFraction(t, first, last - 3, last, d, n); });
        }
        // At most 19 digits in all, but for the zero of 0.xxx.
        if (written.magnitude >= kPowersOfTen[kMost - 2]) return false;
        decimal = {written.magnitude * 100 + tens * 10 + ones, -2, false};
        negative = written.negative;
        return true;
      }
      // Up to 15 fraction digits, as the shortest digits of most values
      // have them, are found and read in the one or two words that end the
      // text: the digits are the top bytes of the last word (or all of it
      // and the top bytes of the one before), their count told by the
      // highest byte that is not a digit.
      int fractionDigits = 0;
      std::uint64_t fraction = 0;
      bool fractionRead = false;
      constexpr std::uint64_t kZeros = 0x3030303030303030U;
      // The top `digits` bytes of a word (0 to 7), the others zeros.
      const auto top = [](std::uint64_t word, int digits) { return word & ~(~std::uint64_t{0} >> (8 * digits)); };
      if (last - first >= 8) {
        std::uint64_t low = 0;
        std::memcpy(&low, last - 8, sizeof low);
        low ^= kZeros;
        const std::uint64_t lowFaults = NotDigitBytes(low);
        if (lowFaults != 0) {
          fractionDigits = std::countl_zero(lowFaults) / 8;
          fraction = EightDigitsValue(top(low, fractionDigits));
          fractionRead = true;
        } else if (last - first >= 16) {
          std::uint64_t high = 0;
          std::memcpy(&high, last - 16, sizeof high);
          high ^= kZeros;
          const std::uint64_t highFaults = NotDigitBytes(high);
          if (highFaults != 0) {
            const int highDigits = std::countl_zero(highFaults) / 8;
            fractionDigits = 8 + highDigits;
            fraction = EightDigitsValue(top(high, highDigits)) * 100000000 + EightDigitsValue(low);
            fractionRead = true;
          }
        }
      }
      if (!fractionRead) {
        fractionDigits = TrailingAsciiDigits(first, last, kMost);
        if (fractionDigits > kMost) [[unlikely]]
          fractionDigits = TrailingAsciiDigits(first, last, kLongestFraction);
      }
      if (fractionDigits == 0 || last - first <= fractionDigits ||
          last[-fractionDigits - 1] != t.decimalSeparator.units[0]) {
        if (ScanWrittenText<1, kThreeTwos>(t, first, last, 0, written)) {
          decimal = {written.magnitude, 0, false};
          negative = written.negative;
          return true;
        }
        return rare([&](DecimalNumber& d, bool& n) { return ScanLongAsciiThrees(t, first, last, d, n); });
      }
      const CharT* const point = last - fractionDigits - 1;
      if (fractionDigits <= kMost && ScanWrittenText<1, kThreeTwos>(t, first, point, 0, written)) [[likely]] {
        // At most 19 digits in all, but for the zero of 0.xxx.
        if (written.magnitude >= kPowersOfTen[kMost - fractionDigits]) return false;
        if (!fractionRead) fraction = AsciiDigitsValue(first, point + 1, fractionDigits);
        decimal = {written.magnitude * kPowersOfTen[fractionDigits] + fraction, -fractionDigits, false};
        negative = written.negative;
        return true;
      }
      // A small value's long fraction, or a large value's integer part.
      return rare([&](DecimalNumber& d, bool& n) { return ScanLongAsciiFraction(t, first, point, last, d, n); });
    }
  }
  const auto digitUnits = static_cast<std::ptrdiff_t>(kDigitUnits != 0 ? kDigitUnits : t.digits.length);
  const CharT* p = last;
  int fractionDigits = 0;
  while (p - first >= digitUnits && fractionDigits < ParseTables<CharT>::kQuickDigits &&
         t.digits.At(p - digitUnits, last) < 10) {
    p -= digitUnits;
    ++fractionDigits;
  }
  if (p - first < t.decimalSeparator.length || !t.decimalSeparator.At(p - t.decimalSeparator.length, last))
    fractionDigits = 0;
  if (!ScanWrittenText<kDigitUnits>(t, first, last, fractionDigits, written)) return false;
  negative = written.negative;
  decimal = {written.magnitude, -fractionDigits, false};
  return true;
}

// The full scan, for every text: Number is ScannedNumber (an integer or a
// fixed-point value) or ScannedDecimal (a floating-point value).
template <typename CharT, typename Number = ScannedNumber<CharT>>
class NumberScanner {
 public:
  NumberScanner(const ParseTables<CharT>& tables, const CharT* first, const CharT* last, int fractionDigits) noexcept
      : t_(tables), first_(first), last_(last), fractionDigits_(fractionDigits) {}

  Number Scan() noexcept {
    Number number;
    // Lenient: white space, then direction marks, before the sign (the
    // style's minus sign may itself start with either).
    const CharT* const start = t_.MinusAt(first_, last_) ? first_ : SkipSpaces(first_);
    const CharT* const signAt = t_.MinusAt(start, last_) ? start : SkipMarks(start);
    const CharT* p = ReadSign(signAt, number);
    if (number.invalid) return number;
    p = SkipMarks(p);

    // The digits' script: the style's, or (lenient) ASCII, whichever the
    // first digit is; every other digit must be of the same script.
    const EncodedDigits<CharT>& digits =
        t_.lenient && !t_.styleDigitsAreAscii && t_.digits.At(p, last_) >= 10 && t_.asciiDigits.At(p, last_) < 10
            ? t_.asciiDigits
            : t_.digits;
    const GroupSizes& sizes = t_.lenient ? t_.lenientSizes : t_.sizes;

    // The integer part.
    const CharT* const integerAt = p;
    std::uint64_t separatorBits = 0;
    bool separated = false;
    int count = 0;
    int separatorKind = -1;
    // The leading group's digits, and whether every later group has three
    // so far: in threes, what places every separator of a number longer
    // than the mask holds.
    int leading = 0;
    int group = 0;
    bool threesSoFar = true;
    for (;;) {
      const unsigned digit = digits.At(p, last_);
      if (digit < 10) {
        number.AddIntegerDigit(digit, count);
        separatorBits <<= 1;
        ++count;
        ++group;
        p += digits.length;
        continue;
      }
      if (count == 0) break;
      const int kind = SeparatorKindAt(p);
      if (kind < 0) break;
      const auto& separator = t_.separators[kind];
      if (t_.decimalIsSeparator && separator == t_.decimalSeparator) {
        if constexpr (Number::kAnyFractionDigits) {
          // The last one, with digits after it to the end, is the decimal
          // separator, unless it stands where a separator would: then the
          // text is as much the integer's, and is refused.
          bool fractionGrouped = false;
          const int after = FractionToTheEnd(p + separator.length, digits, &fractionGrouped);
          if (after > 0) {
            const int total = count + after;
            // (The mask's shift only where the digits fit the mask.)
            const auto asSeparator = [&] { return (separatorBits << after) | std::uint64_t{1} << after; };
            const bool alsoInteger =
                !fractionGrouped && (separatorKind < 0 || separatorKind == kind) &&
                (total <= GroupSizes::kMaxDigits ? ExpectedSeparators(sizes, total) == asSeparator()
                                                 : MisplacedSeparator(integerAt, total, digits, sizes) == nullptr);
            if (alsoInteger) return Fail(number, p);
            break;
          }
        } else {
          if (fractionDigits_ > 0 && FractionToTheEnd(p + separator.length, digits) == fractionDigits_) break;
        }
      }
      if (t_.lenient && digits.At(p + separator.length, last_) >= 10 && MayEndTheNumber(separator)) break;
      if ((separatorBits & 1) != 0) return Fail(number, p);                     // two in a row
      if (separatorKind >= 0 && kind != separatorKind) return Fail(number, p);  // two kinds in one text
      separatorKind = kind;
      separatorBits |= 1;
      if (separated) {
        threesSoFar = threesSoFar && group == 3;
      } else {
        leading = group;
      }
      group = 0;
      separated = true;
      p += separator.length;
    }
    if (count == 0) return Fail(number, p);
    if ((separatorBits & 1) != 0) return Fail(number, p);  // no digit after the separator

    // A number starts with zero only when it is zero.
    const CharT* error = nullptr;
    if (count > 1 && digits.At(integerAt, last_) == 0) error = integerAt + digits.length;
    // Strict parsing reads the style's separators exactly; lenient parsing
    // reads them by the sizes alone, or a text with none.
    if (separated || !t_.lenient) {
      // Past the mask, a number in threes is told by its groups.
      const bool inThrees =
          t_.threes && separated && threesSoFar && group == 3 && leading >= 1 && leading <= 3 && sizes.Groups(count);
      const bool placed = count > GroupSizes::kMaxDigits ? inThrees : separatorBits == ExpectedSeparators(sizes, count);
      if (!placed) {
        const CharT* misplaced = MisplacedSeparator(integerAt, count, digits, sizes);
        if (misplaced != nullptr && (error == nullptr || misplaced < error)) error = misplaced;
      }
    }
    if (error != nullptr) return Fail(number, error);

    if constexpr (Number::kAnyFractionDigits) {
      // The fraction: the decimal separator and at least one digit, or
      // neither.
      if (t_.decimalSeparator.At(p, last_) && !(t_.lenient && digits.At(p + t_.decimalSeparator.length, last_) >= 10 &&
                                                MayEndTheNumber(t_.decimalSeparator))) {
        p += t_.decimalSeparator.length;
        int read = 0;
        bool groupsSeparated = !t_.lenient;
        for (;;) {
          if (!FractionGroupEnds(p, digits, read, groupsSeparated)) return Fail(number, p);
          const unsigned digit = digits.At(p, last_);
          if (digit >= 10) break;
          number.AddFractionDigit(digit);
          ++read;
          p += digits.length;
        }
        if (read == 0) return Fail(number, p);
      }
      number.digitsFirst = integerAt;
      number.digitsLast = p;
      number.digits = &digits;
    } else if (fractionDigits_ > 0) {
      // The fraction: exactly fractionDigits_ digits (lenient: 1 to
      // fractionDigits_, or none without the decimal separator).
      const bool optional = t_.lenient && !t_.decimalIsSeparator;
      if (t_.decimalSeparator.At(p, last_) && !(optional && digits.At(p + t_.decimalSeparator.length, last_) >= 10 &&
                                                MayEndTheNumber(t_.decimalSeparator))) {
        p += t_.decimalSeparator.length;
        int read = 0;
        bool groupsSeparated = !t_.lenient;  // strict: the style's separators; lenient: theirs or none
        for (;;) {
          if (!FractionGroupEnds(p, digits, read, groupsSeparated)) return Fail(number, p);
          const unsigned digit = digits.At(p, last_);
          if (digit >= 10) break;
          if (read == fractionDigits_) return Fail(number, p);  // one digit too many
          number.AddFractionDigit(digit);
          ++read;
          p += digits.length;
        }
        if (read == 0 || (!optional && read < fractionDigits_)) return Fail(number, p);
        for (; read < fractionDigits_; ++read) number.AddFractionDigit(0);
      } else {
        if (!optional) return Fail(number, p);
        for (int read = 0; read < fractionDigits_; ++read) number.AddFractionDigit(0);
      }
    }
    p = SkipSpaces(SkipMarks(p));
    if (p != last_) return Fail(number, p);
    // Zero has no sign, but a floating-point zero does: -0.0.
    if constexpr (!Number::kAnyFractionDigits) {
      if (number.negative && number.IsZero()) return Fail(number, signAt);
    }
    return number;
  }

  // A floating-point value's text of infinity or NaN: in strict parsing
  // one of the style's three texts exactly; in lenient parsing also with
  // white space and direction marks around it, the style's infinity or NaN
  // after a sign (so that "-nan" is a NaN with its sign bit set), and in
  // place of the style's texts "inf", "infinity", "nan" in any case and
  // U+221E. False when the text is none of them (and is read as a number).
  bool ScanSymbol(Number& number) const noexcept {
    using Kind = typename Number::Kind;
    const auto is = [&](Kind kind, bool negative) {
      number.kind = kind;
      number.negative = negative;
      return true;
    };
    if (!t_.lenient) {
      const auto whole = [&](const EncodedText<CharT>& text) {
        return last_ - first_ == text.length && text.At(first_, last_);
      };
      if (whole(t_.infinity)) return is(Kind::Infinity, false);
      if (whole(t_.negativeInfinity)) return is(Kind::Infinity, true);
      if (whole(t_.nan)) return is(Kind::NaN, false);
      return false;
    }
    const auto endsAfter = [&](const CharT* at, std::size_t length) {
      return at != nullptr && SkipSpaces(SkipMarks(at + length)) == last_;
    };
    // The style's own texts first, whole, as strict parsing reads them
    // (its negative infinity may start with a mark of its minus sign).
    const CharT* const start = SkipSpaces(first_);
    for (const CharT* at : {first_, start, SkipMarks(start)}) {
      if (t_.infinity.At(at, last_) && endsAfter(at, t_.infinity.length)) return is(Kind::Infinity, false);
      if (t_.negativeInfinity.At(at, last_) && endsAfter(at, t_.negativeInfinity.length))
        return is(Kind::Infinity, true);
      if (t_.nan.At(at, last_) && endsAfter(at, t_.nan.length)) return is(Kind::NaN, false);
    }
    Number sign;
    const CharT* p = SkipMarks(ReadSign(t_.MinusAt(start, last_) ? start : SkipMarks(start), sign));
    if (sign.invalid) return false;
    static constexpr EncodedScalar<CharT> kInfinitySign{U'\u221E'};
    if ((t_.infinity.At(p, last_) && endsAfter(p, t_.infinity.length)) ||
        (kInfinitySign.At(p, last_) && endsAfter(p, kInfinitySign.length)) || endsAfter(WordAt(p, "infinity"), 8) ||
        endsAfter(WordAt(p, "inf"), 3))
      return is(Kind::Infinity, sign.negative);
    if ((t_.nan.At(p, last_) && endsAfter(p, t_.nan.length)) || endsAfter(WordAt(p, "nan"), 3))
      return is(Kind::NaN, sign.negative);
    return false;
  }

 private:
  static Number& Fail(Number& number, const CharT* at) noexcept {
    number.invalid = true;
    number.error = at;
    return number;
  }

  // p, when [p, last) starts with the ASCII letters of `lower` in either
  // case; else null.
  const CharT* WordAt(const CharT* p, std::string_view lower) const noexcept {
    if (static_cast<std::size_t>(last_ - p) < lower.size()) return nullptr;
    for (std::size_t i = 0; i < lower.size(); ++i)
      if ((EncodedDigits<CharT>::Unit(p[i]) | 0x20U) != static_cast<unsigned char>(lower[i])) return nullptr;
    return p;
  }

  bool IsMark(const EncodedScalar<CharT>& scalar) const noexcept {
    for (const auto& mark : t_.marks)
      if (mark == scalar) return true;
    return false;
  }

  static bool IsSpace(CharT unit) noexcept { return unit == CharT{' '} || unit == CharT{'\t'}; }

  // A separator or decimal separator that is also a direction mark or a
  // space: with no digit after it, lenient parsing's mark or white space
  // after the number.
  bool MayEndTheNumber(const EncodedScalar<CharT>& scalar) const noexcept {
    return IsMark(scalar) || (scalar.length == 1 && IsSpace(scalar.units[0]));
  }

  // Lenient parsing skips spaces and tabs around the number; strict
  // parsing reads none.
  const CharT* SkipSpaces(const CharT* p) const noexcept {
    if (!t_.lenient) return p;
    while (p != last_ && IsSpace(*p)) ++p;
    return p;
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

  const CharT* ReadSign(const CharT* p, Number& number) const noexcept {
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
      // A plus sign, as the format strings' '+' writes it.
      if (p != last_ && *p == CharT{'+'}) return p + 1;
    }
    // Where the text ends within the minus sign, it is a sign not finished.
    const auto rest = last_ - p;
    if (rest > 0 && rest < t_.minusLength) {
      bool prefix = true;
      for (std::ptrdiff_t i = 0; i < rest; ++i) prefix = prefix && p[i] == t_.minus[i];
      if (prefix) Fail(number, last_);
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

  // At the end of each group of a grouped fraction, with more digits to
  // come: the fraction's separator, which p is moved past. Where grouping
  // is optional (lenient parsing), the first group's end decides whether
  // the text is grouped, and every later one must agree (`separated`).
  // False when the separator is missing or out of place.
  bool FractionGroupEnds(const CharT*& p, const EncodedDigits<CharT>& digits, int read,
                         bool& separated) const noexcept {
    if (t_.fractionGroupSize == 0 || read == 0 || read % t_.fractionGroupSize != 0) return true;
    const bool separator = t_.fractionSeparator.At(p, last_) && digits.At(p + t_.fractionSeparator.length, last_) < 10;
    if (separator) {
      if (!separated && read > t_.fractionGroupSize) return false;
      separated = true;
      p += t_.fractionSeparator.length;
      return true;
    }
    if (digits.At(p, last_) >= 10) return true;  // the fraction ends here
    if (separated && (!t_.lenient || read > t_.fractionGroupSize)) return false;
    separated = false;
    return true;
  }

  // How many fraction digits follow p when only they follow, and then the
  // end (lenient: direction marks and white space may close it); else 0.
  // A fixed-point value's count stops past its fraction digits.
  // `grouped`, where given, tells whether a fraction separator stands
  // among them.
  int FractionToTheEnd(const CharT* p, const EncodedDigits<CharT>& digits, bool* grouped = nullptr) const noexcept {
    int read = 0;
    bool separated = !t_.lenient;
    for (;;) {
      const CharT* const at = p;
      if (!FractionGroupEnds(p, digits, read, separated)) return 0;
      if (grouped != nullptr && p != at) *grouped = true;
      if (digits.At(p, last_) >= 10) break;
      p += digits.length;
      ++read;
      if (!Number::kAnyFractionDigits && read > fractionDigits_) return 0;
    }
    return SkipSpaces(SkipMarks(p)) == last_ ? read : 0;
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
