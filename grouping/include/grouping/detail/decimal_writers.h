// The writers of decimals: fixed-point values, and doubles and floats both
// rounded to a number of fraction digits and in their shortest form. Each
// writes the sign, the integer part through the integer writer of the
// style's grouping form (or, past 2^64, digit by digit), then the decimal
// separator and the fraction's digits, ungrouped.
//
// Rounding a double to at most 17 fraction digits is exact integer
// arithmetic on its bits (a product of at most 110 bits); more digits, and
// values of 2^64 and above, take their exact digits from big-integer
// arithmetic (exact_digits.h). Shortest digits are found by shortest.h,
// with the exact digits of integers of 2^64 and above the same way.
//
// Not part of the stable interface.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "grouping/decimal.h"
#include "grouping/detail/compiler.h"
#include "grouping/detail/decimal_tables.h"
#include "grouping/detail/exact_digits.h"
#include "grouping/detail/group_tables.h"
#include "grouping/detail/group_writers.h"
#include "grouping/detail/integer_digits.h"
#include "grouping/detail/rounding.h"
#include "grouping/detail/shortest.h"
#include "grouping/group_sizes.h"

namespace grouping::detail {

// One digit, stored as a scalar's widest units.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutDigit(const DecimalTables<CharT>& d, CharT* out, std::uint32_t digit) noexcept {
  Assume(digit < 10);
  std::memcpy(out, d.digits[digit], sizeof d.digits[digit]);
  return out + d.digitLength;
}

template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutDecimalSeparator(const DecimalTables<CharT>& d, CharT* out) noexcept {
  std::memcpy(out, d.decimalSeparator, sizeof d.decimalSeparator);
  return out + d.decimalSeparatorLength;
}

// Exactly `count` units.
template <typename CharT>
inline CharT* PutText(CharT* out, const CharT* units, std::size_t count) noexcept {
  std::memcpy(out, units, count * sizeof(CharT));
  return out + count;
}

// The eight decimal digits of n (below 10^8), a byte each, the first in
// the lowest byte: n split into two halves of four digits, each half into
// two pairs, each pair into two digits, every lane of a step at once (the
// quotients by multiplication: q = n 10486 / 2^20 is n / 100 for n below
// 10^4, and n 103 / 2^10 is n / 10 for n below 100, with no lane's
// product reaching the next lane).
GROUPING_ALWAYS_INLINE std::uint64_t EightDigitBytes(std::uint32_t n) noexcept {
  const std::uint64_t halves = (n / 10000) | static_cast<std::uint64_t>(n % 10000) << 32;
  const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007F;
  const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000F;
  return tens | (pairs - tens * 10) << 8;
}

// The last `count` (1 to 8) digits of n (below 10^8), leading zeros
// included. ASCII digits into bytes are one store of eight, which the room
// a decimal has covers.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutUpToEightDigits(const DecimalTables<CharT>& d, CharT* out, std::uint32_t n,
                                                 int count) noexcept {
  Assume(count >= 1 && count <= 8);
  std::uint64_t digits = EightDigitBytes(n) >> (8 * (8 - count));
  if constexpr (sizeof(CharT) == 1 && std::endian::native == std::endian::little) {
    if (d.asciiDigits) {
      digits |= 0x3030303030303030;
      std::memcpy(out, &digits, 8);
      return out + count;
    }
  }
  if constexpr (sizeof(CharT) == 2 && std::endian::native == std::endian::little) {
    if (d.asciiDigits) {
      // Each byte widened to a unit, four to a word: eight units stored, as
      // many as the bytes above.
      const auto widen = [](std::uint64_t four) {
        four = (four | four << 16) & 0x0000FFFF0000FFFF;
        return ((four | four << 8) & 0x00FF00FF00FF00FF) | 0x0030003000300030;
      };
      const std::uint64_t first = widen(digits & 0xFFFFFFFF);
      const std::uint64_t second = widen(digits >> 32);
      std::memcpy(out, &first, 8);
      std::memcpy(out + 4, &second, 8);
      return out + count;
    }
  }
  for (int i = 0; i < count; ++i, digits >>= 8) out = PutDigit(d, out, static_cast<std::uint32_t>(digits & 0xF));
  return out;
}

// `fraction`'s last `count` digits (at most 24), leading zeros included, in
// pieces of eight.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutFraction(const DecimalTables<CharT>& d, CharT* out, std::uint64_t fraction,
                                          int count) noexcept {
  if (count <= 8) return PutUpToEightDigits(d, out, static_cast<std::uint32_t>(fraction), count);
  const auto last = static_cast<std::uint32_t>(fraction % 100000000);
  fraction /= 100000000;
  if (count <= 16) {
    out = PutUpToEightDigits(d, out, static_cast<std::uint32_t>(fraction), count - 8);
  } else {
    out = PutUpToEightDigits(d, out, static_cast<std::uint32_t>(fraction / 100000000), count - 16);
    out = PutUpToEightDigits(d, out, static_cast<std::uint32_t>(fraction % 100000000), 8);
  }
  return PutUpToEightDigits(d, out, last, 8);
}

// `count` digits given in ASCII, the style's digits written. ASCII digits
// into bytes are copied as they are, 16 at a time: the source must hold 15
// bytes past its digits, and the room a decimal has covers the copy's
// overhang.
template <typename CharT>
inline CharT* PutAsciiDigits(const DecimalTables<CharT>& d, CharT* out, const char* ascii, int count) noexcept {
  if constexpr (sizeof(CharT) == 1) {
    if (d.asciiDigits) {
      for (int i = 0; i < count; i += 16) std::memcpy(out + i, ascii + i, 16);
      return out + count;
    }
  }
  for (int i = 0; i < count; ++i) out = PutDigit(d, out, static_cast<std::uint32_t>(ascii[i] - '0'));
  return out;
}

// `count` zeros: ASCII zeros into bytes sixteen at a time, within the
// overhang the room a decimal has covers.
template <typename CharT>
inline CharT* PutZeros(const DecimalTables<CharT>& d, CharT* out, int count) noexcept {
  if constexpr (sizeof(CharT) == 1) {
    if (d.asciiDigits) {
      static constexpr char kZeros[16] = {'0', '0', '0', '0', '0', '0', '0', '0',
                                          '0', '0', '0', '0', '0', '0', '0', '0'};
      for (int i = 0; i < count; i += 16) std::memcpy(out + i, kZeros, sizeof kZeros);
      return out + count;
    }
  }
  for (int i = 0; i < count; ++i) out = PutDigit(d, out, 0);
  return out;
}

// An integer part too long for 64 bits: `count` ASCII digits (the first
// not 0) and `zeros` zeros after them, each separator where the sizes place
// it. In threes, and in three then twos, the groups are the integer
// writers' table entries (a leading group, then each separator with its
// group); other sizes a digit at a time.
template <typename CharT>
inline CharT* PutLongInteger(const GroupTables<CharT>& t, const DecimalTables<CharT>& d, const GroupSizes& sizes,
                             CharT* out, const char* ascii, int count, int zeros) noexcept {
  const int digits = count + zeros;
  const bool grouped = d.separatorLength != 0 && sizes.Groups(digits);
  if ((t.form == GroupingForm::Threes || t.form == GroupingForm::ThreesThenTwos) &&
      (grouped || d.separatorLength == 0)) {
    const auto digitAt = [&](int i) { return i < count ? static_cast<std::uint32_t>(ascii[i] - '0') : 0U; };
    const auto valueAt = [&](int i, int length) {
      std::uint32_t value = 0;
      for (int k = 0; k < length; ++k) value = value * 10 + digitAt(i + k);
      return value;
    };
    // Threes throughout, or twos up to the last three.
    const bool twos = t.form == GroupingForm::ThreesThenTwos && d.separatorLength != 0;
    const int size = twos ? 2 : 3;
    const int front = twos ? digits - 3 : digits;
    const int lead = front % size == 0 ? size : front % size;
    const std::uint32_t leading = valueAt(0, lead);
    out = Put(out, t.leading[leading].units, t.leadingLength[leading]);
    int i = lead;
    for (; i < front; i += size) {
      out = twos ? Put(out, t.pairs[valueAt(i, 2)].units, t.pairLength)
                 : Put(out, t.triples[valueAt(i, 3)].units, t.tripleLength);
    }
    return twos ? Put(out, t.triples[valueAt(i, 3)].units, t.tripleLength) : out;
  }
  // Within the mask's places one bit each; past them the rule's tail.
  const std::uint64_t places = grouped ? sizes.SeparatorPositions() : 0;
  for (int i = 0; i < digits; ++i) {
    out = PutDigit(d, out, i < count ? static_cast<std::uint32_t>(ascii[i] - '0') : 0U);
    const int place = digits - 1 - i;
    const bool separated =
        place < GroupSizes::kMaxDigits ? (places >> place & 1) != 0 : grouped && sizes.SeparatorAt(place, digits);
    if (separated) {
      std::memcpy(out, d.separator, sizeof d.separator);
      out += d.separatorLength;
    }
  }
  return out;
}

// The value of eight ASCII digits, read as one little-endian word.
inline std::uint64_t ParseEightDigits(const char* ascii) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, ascii, 8);
  return EightDigitsValue(word - 0x3030303030303030);
}

// The value of `count` ASCII digits (at most 19).
inline std::uint64_t ParseAscii(const char* ascii, int count) noexcept {
  std::uint64_t value = 0;
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= count; i += 8) value = value * 100000000 + ParseEightDigits(ascii + i);
  }
  for (; i < count; ++i) value = value * 10 + static_cast<std::uint64_t>(ascii[i] - '0');
  return value;
}

// An integer part given as ASCII digits followed by `zeros` zeros.
template <typename CharT>
inline CharT* PutIntegerPart(const GroupTables<CharT>& t, const DecimalTables<CharT>& d, const GroupSizes& sizes,
                             CharT* out, const char* ascii, int count, int zeros) noexcept {
  if (count + zeros <= 19) return WriteMagnitude(t, out, ParseAscii(ascii, count) * kPowersOfTen[zeros]);
  return PutLongInteger(t, d, sizes, out, ascii, count, zeros);
}

// ---- Fixed-point values.

// n split at its last `digits` digits (0 to 18), by a division by a
// constant in each case.
template <typename UInt>
struct DecimalSplit {
  UInt integer;
  UInt fraction;
};

template <typename UInt>
GROUPING_ALWAYS_INLINE DecimalSplit<UInt> SplitFraction(UInt n, int digits) noexcept {
  switch (digits) {
#define GROUPING_SPLIT_CASE(k) \
  case k: return {static_cast<UInt>(n / kPowersOfTen[k]), static_cast<UInt>(n % kPowersOfTen[k])};
    GROUPING_SPLIT_CASE(1)
    GROUPING_SPLIT_CASE(2)
    GROUPING_SPLIT_CASE(3)
    GROUPING_SPLIT_CASE(4)
    GROUPING_SPLIT_CASE(5)
    GROUPING_SPLIT_CASE(6)
    GROUPING_SPLIT_CASE(7)
    GROUPING_SPLIT_CASE(8)
    GROUPING_SPLIT_CASE(9)
    GROUPING_SPLIT_CASE(10)
    GROUPING_SPLIT_CASE(11)
    GROUPING_SPLIT_CASE(12)
    GROUPING_SPLIT_CASE(13)
    GROUPING_SPLIT_CASE(14)
    GROUPING_SPLIT_CASE(15)
    GROUPING_SPLIT_CASE(16)
    GROUPING_SPLIT_CASE(17)
    GROUPING_SPLIT_CASE(18)
#undef GROUPING_SPLIT_CASE
    default: return {n, 0};
  }
}

template <typename CharT, typename UInt>
GROUPING_ALWAYS_INLINE CharT* WriteScaledMagnitude(const GroupTables<CharT>& t, const DecimalTables<CharT>& d,
                                                   CharT* out, UInt n, int fractionDigits) noexcept {
  if (fractionDigits == 2) {
    // Cents, the common case: the fraction and its separator are one copy.
    const auto [integer, cents] = SplitBy<100>(n);
    out = WriteMagnitude(t, out, integer);
    return Put(out, d.cents[cents].units, d.centsLength);
  }
  if (fractionDigits == 0) return WriteMagnitude(t, out, n);
  const auto [integer, fraction] = SplitFraction(n, fractionDigits);
  out = WriteMagnitude(t, out, integer);
  out = PutDecimalSeparator(d, out);
  return PutFraction(d, out, fraction, fractionDigits);
}

// ---- Doubles rounded to a number of fraction digits.

// The fraction f / 2^shift (f < 2^shift, f < 2^53, 1 <= shift <= 110)
// rounded to `digits` digits (at most 17) by `mode` (for no digits, the
// last digit kept is the integer part's, whose oddness `integerIsOdd`
// tells): the digits, and whether they rounded up to a whole unit.
struct RoundedFraction {
  std::uint64_t digits;
  bool carry;
};

inline RoundedFraction RoundFraction(std::uint64_t f, int shift, int digits, bool integerIsOdd, Rounding mode,
                                     bool negative) noexcept {
  const std::uint64_t scale = kPowersOfTen[digits];
  const Wide product = Multiply(f, scale);
  // product = q * 2^shift + r: q below 10^digits, r compared with 2^(shift - 1).
  std::uint64_t q = 0;
  Wide r{};
  if (shift >= 64) {
    const int high = shift - 64;
    q = product.high >> high;
    r = {product.high & ((std::uint64_t{1} << high) - 1), product.low};
  } else {
    q = (product.high << (64 - shift)) | (product.low >> shift);
    r = {0, product.low & ((std::uint64_t{1} << shift) - 1)};
  }
  const Wide half = PowerOfTwo(static_cast<unsigned>(shift - 1));
  const Remainder rest = r.high == 0 && r.low == 0                  ? Remainder::Zero
                         : r < half                                 ? Remainder::BelowHalf
                         : r.high == half.high && r.low == half.low ? Remainder::Half
                                                                    : Remainder::AboveHalf;
  const bool odd = digits == 0 ? integerIsOdd : (q & 1) != 0;
  if (RoundsAway(mode, negative, odd, rest)) ++q;
  if (q == scale) return {0, true};
  return {q, false};
}

template <typename CharT>
inline CharT* PutSymbol(const DecimalTables<CharT>& d, CharT* out, bool nan, bool negative) noexcept {
  if (nan) return PutText(out, d.nan, d.nanLength);
  return negative ? PutText(out, d.negativeInfinity, d.negativeInfinityLength)
                  : PutText(out, d.infinity, d.infinityLength);
}

// The most fraction digits the exact integer rounding takes.
inline constexpr int kMaxDigitsRoundedInline = 17;

// A double's magnitude m 2^e at more fraction digits than the integer
// rounding takes, or of 2^64 and above, from its exact digits
// (exact_digits.h).
template <typename CharT>
[[gnu::noinline]] CharT* WriteFixedExactly(const GroupTables<CharT>& t, const DecimalTables<CharT>& d,
                                           const GroupSizes& sizes, CharT* out, std::uint64_t m, int e,
                                           int fractionDigits, Rounding mode, bool negative) noexcept {
  if (e > 11) {
    // An integer of more than 64 bits: its digits, then zeros.
    char ascii[kExactIntegerRoom];
    out = PutIntegerPart(t, d, sizes, out, ascii, ExactIntegerDigits(m, e, ascii), 0);
    if (fractionDigits == 0) return out;
    out = PutDecimalSeparator(d, out);
    return PutZeros(d, out, fractionDigits);
  }
  // Here fractionDigits is above what the integer rounding takes, so the
  // fraction has digits.
  char fraction[Fixed<double>::kMaxFractionDigits + 16];
  std::uint64_t integer = 0;
  if (e >= 0) {
    integer = m << e;
    for (int i = 0; i < fractionDigits; ++i) fraction[i] = '0';
  } else {
    const int k = -e;
    integer = k < 64 ? m >> k : 0;
    const std::uint64_t f = k < 64 ? m & ((std::uint64_t{1} << k) - 1) : m;
    if (ExactFractionDigits(f, k, fractionDigits, fraction, mode, negative)) ++integer;
  }
  out = WriteMagnitude(t, out, integer);
  out = PutDecimalSeparator(d, out);
  return PutAsciiDigits(d, out, fraction, fractionDigits);
}

// A double's sign bit and magnitude m 2^e (m below 2^53); for an infinity
// or a NaN, `symbol`, and m is not zero for a NaN only.
struct SplitDoubleParts {
  std::uint64_t m;
  int e;
  bool negative;
  bool symbol;
};

GROUPING_ALWAYS_INLINE SplitDoubleParts SplitDouble(double value) noexcept {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponentBits = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t mantissaBits = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponentBits == 0x7FF) return {mantissaBits, 0, negative, true};
  const std::uint64_t m = exponentBits == 0 ? mantissaBits : mantissaBits | std::uint64_t{1} << 52;
  const int e = exponentBits == 0 ? -1074 : exponentBits - 1075;
  return {m, e, negative, false};
}

// A double's magnitude m 2^e (m below 2^53, e at most 11) rounded to
// `fractionDigits` digits (at most 17) by `mode`: its integer part and its
// fraction's digits, exactly (the integer part is below 2^64).
struct RoundedFixed {
  std::uint64_t integer;
  std::uint64_t fraction;
};

GROUPING_ALWAYS_INLINE RoundedFixed RoundFixed(std::uint64_t m, int e, int fractionDigits, Rounding mode,
                                               bool negative) noexcept {
  std::uint64_t integer = 0;
  std::uint64_t fraction = 0;
  if (e >= 0) {
    integer = m << e;
  } else {
    const int shift = -e;
    std::uint64_t f = m;
    if (shift < 64) {
      integer = m >> shift;
      f = m & ((std::uint64_t{1} << shift) - 1);
    }
    // f * 10^digits is below 2^110: past that shift it is below half a
    // unit of the last digit (and then integer is 0), which only the modes
    // that round every remainder away make one unit.
    if (shift <= 110) {
      const RoundedFraction rounded = RoundFraction(f, shift, fractionDigits, (integer & 1) != 0, mode, negative);
      fraction = rounded.digits;
      integer += rounded.carry ? 1 : 0;
    } else if (f != 0 && RoundsAway(mode, negative, false, Remainder::BelowHalf)) {
      if (fractionDigits == 0)
        integer = 1;
      else
        fraction = 1;
    }
  }
  return {integer, fraction};
}

template <typename CharT>
inline CharT* WriteFixed(const GroupTables<CharT>& t, const DecimalTables<CharT>& d, const GroupSizes& sizes,
                         CharT* out, double value, int fractionDigits, Rounding mode) noexcept {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponentBits = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t mantissaBits = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponentBits == 0x7FF) return PutSymbol(d, out, mantissaBits != 0, negative);
  out = PutSign(t, out, negative);
  // value = m * 2^e, m below 2^53, as SplitDouble splits it (written out
  // here: through the call, a loop of Write took 5% longer).
  const std::uint64_t m = exponentBits == 0 ? mantissaBits : mantissaBits | std::uint64_t{1} << 52;
  const int e = exponentBits == 0 ? -1074 : exponentBits - 1075;
  if (fractionDigits > kMaxDigitsRoundedInline || e > 11) [[unlikely]]
    return WriteFixedExactly(t, d, sizes, out, m, e, fractionDigits, mode, negative);
  const auto [integer, fraction] = RoundFixed(m, e, fractionDigits, mode, negative);
  out = WriteMagnitude(t, out, integer);
  if (fractionDigits == 0) return out;
  // Two digits, the common case: the same one copy as cents.
  if (fractionDigits == 2) return Put(out, d.cents[fraction].units, d.centsLength);
  out = PutDecimalSeparator(d, out);
  return PutFraction(d, out, fraction, fractionDigits);
}

// ---- Shortest digits.

// What std::to_chars writes for a value when given no format: the shortest
// digits that read back as the value (shortest.h), in positional notation
// when that is no longer than scientific (an integer then has its exact
// digits: 100000000000000016 for 1e17 + 16), else in scientific. Both are
// written positional, the scientific's digits followed or preceded by
// zeros.

// An integer of more than 64 bits, c 2^q, from its exact digits.
template <typename CharT>
[[gnu::noinline]] CharT* WriteExactInteger(const GroupTables<CharT>& t, const DecimalTables<CharT>& d,
                                           const GroupSizes& sizes, CharT* out, std::uint64_t c, int q) noexcept {
  char ascii[kExactIntegerRoom];
  return PutIntegerPart(t, d, sizes, out, ascii, ExactIntegerDigits(c, q, ascii), 0);
}

template <typename CharT, typename F>
GROUPING_ALWAYS_INLINE CharT* WriteShortest(const GroupTables<CharT>& t, const DecimalTables<CharT>& d,
                                            const GroupSizes& sizes, CharT* out, F value) noexcept {
  const bool negative = std::signbit(value);
  if (!std::isfinite(value)) return PutSymbol(d, out, std::isnan(value), negative);
  out = PutSign(t, out, negative);
  const F magnitude = std::fabs(value);
  if (magnitude == 0) return WriteMagnitude(t, out, std::uint32_t{0});
  const BinaryValue binary = DecodeFinite(magnitude);
  const ShortestDecimal decimal = ShortestOf(binary.c, binary.q, binary.lowerIsNearer);
  const std::uint64_t significand = decimal.significand;
  const int count = DigitCount(significand);
  const int exponent = decimal.exponent;
  if (exponent >= 0) {
    // Positional ("d.ddde+XX" against the integer's digits) takes the exact
    // digits, which above 2^(significand bits) are c 2^q's; below, they are
    // the shortest digits themselves.
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (count + exponent - 1 >= 100 ? 3 : 2);
    if (exponent > 0 && binary.q > 0 && count + exponent <= scientificLength) {
      if (static_cast<int>(std::bit_width(binary.c)) + binary.q <= 64)
        return WriteMagnitude(t, out, binary.c << binary.q);
      return WriteExactInteger(t, d, sizes, out, binary.c, binary.q);
    }
    if (count + exponent <= 19) return WriteMagnitude(t, out, significand * kPowersOfTen[exponent]);
    char ascii[20 + 16];
    std::uint64_t rest = significand;
    for (int i = count - 1; i >= 0; --i, rest /= 10) ascii[i] = static_cast<char>('0' + rest % 10);
    return PutLongInteger(t, d, sizes, out, ascii, count, exponent);
  }
  const int fractionDigits = -exponent;
  if (fractionDigits < count) {
    // The number of fraction digits varies from value to value: a split
    // by a table's reciprocal, where SplitFraction's constant divisors
    // would be a jump on it.
    const auto [integer, fraction] = SplitByPowerOfTen(significand, fractionDigits);
    out = WriteMagnitude(t, out, integer);
    out = PutDecimalSeparator(d, out);
    return PutFraction(d, out, fraction, fractionDigits);
  }
  out = WriteMagnitude(t, out, std::uint32_t{0});
  out = PutDecimalSeparator(d, out);
  out = PutZeros(d, out, fractionDigits - count);
  return PutFraction(d, out, significand, count);
}

// ---- Grouped fractions.

// Whether the value's text ends in fraction digits after the decimal
// separator.
template <typename V>
bool HasFractionDigits(V value) noexcept {
  if constexpr (kIsScaled<V> || kIsFixed<V>) {
    if constexpr (kIsFixed<V>) {
      if (!std::isfinite(value.Value())) return false;
    }
    return value.FractionDigits() > 0;
  } else {
    return std::isfinite(value) && value != std::trunc(value);
  }
}

// Whether the units at `at` are one of the style's digits.
template <typename CharT>
inline bool IsDigitAt(const DecimalTables<CharT>& d, const CharT* at) noexcept {
  for (const auto& digit : d.digits) {
    bool same = true;
    for (std::size_t i = 0; i < d.digitLength; ++i) same = same && at[i] == digit[i];
    if (same) return true;
  }
  return false;
}

// The text [first, end), which ends in fraction digits after the decimal
// separator, with the fraction's separator every fractionGroupSize digits
// from the decimal separator: the digits moved back to make room, from the
// last. The room a decimal has covers the separators (room.h).
template <typename CharT>
[[gnu::noinline]] CharT* GroupFraction(const DecimalTables<CharT>& d, CharT* first, CharT* end) noexcept {
  const std::size_t digit = d.digitLength;
  const std::size_t separator = d.fractionSeparatorLength;
  const std::size_t size = d.fractionGroupSize;
  CharT* at = end;
  std::size_t count = 0;
  while (static_cast<std::size_t>(at - first) >= digit && IsDigitAt(d, at - digit)) {
    at -= digit;
    ++count;
  }
  if (count <= size) return end;
  CharT* const grouped = end + (count - 1) / size * separator;
  CharT* to = grouped;
  const CharT* from = end;
  for (std::size_t place = count; place > 0; --place) {
    // Digit `place` (from the decimal separator, from 1), its units from
    // the last, since they may overlap where they go.
    from -= digit;
    to -= digit;
    for (std::size_t i = digit; i > 0; --i) to[i - 1] = from[i - 1];
    if (place > 1 && (place - 1) % size == 0) {
      to -= separator;
      for (std::size_t i = 0; i < separator; ++i) to[i] = d.fractionSeparator[i];
    }
  }
  return grouped;
}

}  // namespace grouping::detail
