// The double or float nearest to a decimal, ties to the even one, for a
// decimal of any length: what a parsed text's digits are read into.
//
// A decimal comes as its first 19 significant digits w, an exponent q
// (w 10^q, the value when nothing was dropped) and whether a nonzero digit
// was dropped after them; the digits themselves can be read again, one at a
// time, for the rare value that w cannot decide.
//
// Three steps, each exact where it answers:
// - Clinger's (W. D. Clinger, "How to read floating point numbers
//   accurately", 1990): where w and 10^|q| are both exact in the type, w
//   times or over 10^|q| is one correctly rounded operation.
// - Eisel and Lemire's (D. Lemire, "Number parsing at a gigabyte per
//   second", 2021): w, shifted to 64 significant bits, times 10^q rounded
//   down to 128 bits (shortest_table.h's entry less one) is the value
//   scaled by a power of two, from below, short of it by less than two
//   units of the product's upper word (one with both words of the power).
//   The bits below the type's precision then say which way the value
//   rounds, unless the ones the product may be short of could change that:
//   within a unit or two of half, or at half exactly where the product is
//   not exact. Dropped digits widen the doubt by w's last unit, fewer than
//   19 units of the upper word for a w of 19 digits.
// - Where those cannot tell, the digits are compared exactly with the
//   point halfway between the two candidates: the product's upper word,
//   cut to the type's precision, is a value b at most the decimal and less
//   than an ulp and a sliver below it, so the decimal rounds to b below
//   b + ulp/2, to the next value above it and to the even one at it. The
//   comparison is of big integers, D 10^p against (2m + 1) 2^(e - 1) for
//   b = m 2^e, with the powers of five and two moved to one side each.
//   Only the first kDigitsKept significant digits go into D, and the rest
//   count only as "nonzero beyond": a halfway point has at most 767
//   significant digits (for a double; a float's, 112), all of them at or
//   above the last one kept, so that D 10^p equals it only if the text's
//   value does, but for what lies beyond.
//
// A value of 10^309 and above (10^39 for a float) is too large; one below
// 10^-325 (10^-46) rounds to zero, as does anything nearer zero than half
// the smallest subnormal value. Both are told apart from a value the type
// holds, so that a reader can refuse them.
//
// Clinger's step takes the floating-point unit's own rounding, so it runs
// only where the unit rounds each operation to the type (FLT_EVAL_METHOD
// 0, not the x87 unit's extended precision) and gives the nearest value in
// the default rounding mode; the other steps are integer arithmetic. No
// allocation, no exception, no state: the big integers are arrays on the
// stack.
//
// Not part of the stable interface.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

#include "grouping/decimal.h"
#include "grouping/detail/compiler.h"
#include "grouping/detail/integer_digits.h"
#include "grouping/detail/reciprocal_splits.h"
#include "grouping/detail/shortest.h"
#include "grouping/detail/shortest_table.h"

namespace grouping::detail {

// A decimal's first significant digits and where they stand: the value is
// significand 10^exponent, and a little more when `dropped`.
struct DecimalNumber {
  // Its first 19 significant digits at most (0 for zero).
  std::uint64_t significand = 0;
  std::int64_t exponent = 0;
  // A nonzero digit after them was left out.
  bool dropped = false;
};

// What became of a decimal read into a floating-point type.
enum class Conversion : std::uint8_t {
  Done,
  TooLarge,      // it rounds past the largest finite value
  RoundsToZero,  // it is not zero, but nearer zero than half the smallest subnormal value
};

template <FloatingPoint F>
struct ConvertedValue {
  F magnitude;
  Conversion status;
};

// The first significant digits the exact comparison takes, above the 767 of
// the longest halfway point, and the limbs its big integers need: the
// digits as an integer are below 10^800 < 2^2658, and the halfway point
// they are compared with, as an integer on the same scale, is within a
// factor of 32 of them. A power of five of at most 5^1124 (for at most 800
// digits after 10^-325) and a 55-bit 2m + 1 stay below 2^2666 as well.
inline constexpr int kDigitsKept = 800;
inline constexpr int kBigLimbs = 88;

template <FloatingPoint F>
struct DecimalFormat {
  using Layout = BinaryLayout<F>;
  // Significant bits, and the exponents of the lowest bit: of the smallest
  // subnormal value and of the largest finite one.
  static constexpr int kPrecision = Layout::kSignificandBits + 1;
  static constexpr int kMinExponent = 1 - Layout::kExponentBias;
  static constexpr int kMaxExponent = Layout::kExponentMask - 1 - Layout::kExponentBias;
  // A value of 10^(kMaxOrder + 1) or more is above the largest finite one;
  // one below 10^kMinOrder below half the smallest subnormal one.
  static constexpr int kMaxOrder = sizeof(F) == 8 ? 308 : 38;
  static constexpr int kMinOrder = sizeof(F) == 8 ? -325 : -46;
  // Integers up to 2^kPrecision and powers of ten up to 10^kExactPowers
  // (5^22 and 5^10 are below 2^53 and 2^24) are exact in the type.
  static constexpr int kExactPowers = sizeof(F) == 8 ? 22 : 10;
};

// The powers of ten that are exact in F.
template <FloatingPoint F>
inline constexpr auto kExactPowersOfTen = [] {
  struct Table {
    F entries[DecimalFormat<F>::kExactPowers + 1];
  } table{};
  F power = 1;
  for (int i = 0; i <= DecimalFormat<F>::kExactPowers; ++i, power *= 10) table.entries[i] = power;
  return table;
}();

static_assert(DecimalFormat<double>::kMinExponent == -1074 && DecimalFormat<double>::kMaxExponent == 971);
static_assert(DecimalFormat<float>::kMinExponent == -149 && DecimalFormat<float>::kMaxExponent == 104);
static_assert(DecimalFormat<double>::kMinOrder - 18 >= kShortestTableFirstExponent &&
                  DecimalFormat<double>::kMaxOrder <= kShortestTableLastExponent,
              "every power of ten a decimal of 1 to 19 digits is scaled by is in the table");

// A value m 2^e of the type, m below 2^kPrecision; m below 2^(kPrecision
// - 1) only at the smallest exponent (a subnormal value, or zero).
struct BinaryCandidate {
  std::uint64_t m;
  int e;
};

// A scaled value z 2^exponent (z of 63 or 64 bits) cut to the type's
// precision: the bits kept, and those cut off against half of the last
// kept one. `fits` is false where everything would be cut off (a value
// far below the smallest subnormal one).
struct Placement {
  BinaryCandidate kept;
  std::uint64_t rest;
  std::uint64_t half;
  bool fits;
};

template <FloatingPoint F>
GROUPING_ALWAYS_INLINE Placement Place(std::uint64_t z, int exponent) noexcept {
  using Format = DecimalFormat<F>;
  const int top = 63 - std::countl_zero(z);
  int shift = top - (Format::kPrecision - 1);
  int e = exponent + shift;
  if (e < Format::kMinExponent) {
    shift += Format::kMinExponent - e;
    e = Format::kMinExponent;
  }
  if (shift >= 64) return {{0, e}, 0, 0, false};
  return {{z >> shift, e}, z & ((std::uint64_t{1} << shift) - 1), std::uint64_t{1} << (shift - 1), true};
}

enum class Direction : std::uint8_t { Down, Up, Tie, Unknown };

// Which way a placed value rounds, when the true value is the placed one
// plus a part left out that is below `above` units of z (and at least
// 0), nonzero where `leftOut` says so, and nothing more where `exact`.
GROUPING_ALWAYS_INLINE Direction Decide(const Placement& at, std::uint64_t above, bool leftOut, bool exact) noexcept {
  if (at.rest + above <= at.half) return Direction::Down;
  if (at.rest > at.half || (at.rest == at.half && leftOut)) return Direction::Up;
  if (at.rest == at.half && exact) return Direction::Tie;
  return Direction::Unknown;
}

// The value, or the next one up. The direction is the value's own, half
// the time either way: added, not branched on.
template <FloatingPoint F>
GROUPING_ALWAYS_INLINE BinaryCandidate RoundedUp(BinaryCandidate value, bool up) noexcept {
  value.m += up ? 1 : 0;
  if (value.m >> DecimalFormat<F>::kPrecision != 0) [[unlikely]] {
    value.m >>= 1;
    ++value.e;
  }
  return value;
}

template <FloatingPoint F>
GROUPING_ALWAYS_INLINE BinaryCandidate Rounded(BinaryCandidate value, Direction direction) noexcept {
  return RoundedUp<F>(value, direction == Direction::Up || (direction == Direction::Tie && (value.m & 1) != 0));
}

template <FloatingPoint F>
GROUPING_ALWAYS_INLINE ConvertedValue<F> Finished(BinaryCandidate value) noexcept {
  using Format = DecimalFormat<F>;
  using Bits = typename BinaryLayout<F>::Bits;
  if (value.m == 0) return {F{0}, Conversion::RoundsToZero};
  if (value.e > Format::kMaxExponent) return {F{0}, Conversion::TooLarge};
  constexpr int kFractionBits = Format::kPrecision - 1;
  // 1 for a normal value, 0 for a subnormal one, as a factor.
  const std::uint64_t normal = value.m >> kFractionBits;
  const std::uint64_t exponentBits = normal * static_cast<std::uint64_t>(value.e - Format::kMinExponent + 1);
  const std::uint64_t bits = exponentBits << kFractionBits | (value.m & ((std::uint64_t{1} << kFractionBits) - 1));
  return {std::bit_cast<F>(static_cast<Bits>(bits)), Conversion::Done};
}

// A non-negative integer of up to kBigLimbs 32-bit limbs, least
// significant first, for the exact comparison.
class BigInteger {
 public:
  explicit BigInteger(std::uint64_t value) noexcept {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    count_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
  }

  // this * factor + addend.
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) noexcept {
    std::uint64_t carry = addend;
    for (int i = 0; i < count_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) Push(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOfFive(std::int64_t k) noexcept {
    constexpr std::uint32_t kFiveToThe13 = 1220703125;  // the largest power of five below 2^32
    for (; k >= 13; k -= 13) MultiplyAdd(kFiveToThe13, 0);
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    if (rest != 1) MultiplyAdd(rest, 0);
  }

  void ShiftLeft(std::int64_t bits) noexcept {
    if (count_ == 0 || bits == 0) return;
    const auto limbs = static_cast<int>(bits / 32);
    const auto shift = static_cast<int>(bits % 32);
    Assume(count_ + limbs < kBigLimbs);
    if (shift != 0) {
      std::uint32_t carry = 0;
      for (int i = 0; i < count_; ++i) {
        const std::uint32_t limb = limbs_[i];
        limbs_[i] = limb << shift | carry;
        carry = limb >> (32 - shift);
      }
      if (carry != 0) Push(carry);
    }
    if (limbs != 0) {
      for (int i = count_ - 1; i >= 0; --i) limbs_[i + limbs] = limbs_[i];
      for (int i = 0; i < limbs; ++i) limbs_[i] = 0;
      count_ += limbs;
    }
  }

  // Negative, zero or positive as a is below, equal to or above b.
  friend int Compare(const BigInteger& a, const BigInteger& b) noexcept {
    if (a.count_ != b.count_) return a.count_ < b.count_ ? -1 : 1;
    for (int i = a.count_ - 1; i >= 0; --i)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

 private:
  void Push(std::uint32_t limb) noexcept {
    Assume(count_ < kBigLimbs);
    limbs_[count_++] = limb;
  }

  std::uint32_t limbs_[kBigLimbs] = {};
  int count_ = 0;
};

// The text's value against the point halfway between m 2^e and the next
// value, (2m + 1) 2^(e - 1): negative below it, zero at it, positive above.
// `digits` reads the text's digits, all of them, the first significant one
// among them; `count` is how many the decimal's significand has. (The
// decimal comes by value, so that the caller's stays in registers.)
template <typename Digits>
[[gnu::noinline]] int CompareWithHalfway(BinaryCandidate below, DecimalNumber decimal, int count,
                                         Digits digits) noexcept {
  BigInteger text(0);
  unsigned digit = digits.Next();
  while (digit == 0) digit = digits.Next();
  int kept = 0;
  bool beyond = false;
  std::uint32_t chunk = 0;
  int chunkDigits = 0;
  for (; digit < 10; digit = digits.Next()) {
    if (kept == kDigitsKept) {
      if (digit != 0) {
        beyond = true;
        break;
      }
      continue;
    }
    chunk = chunk * 10 + digit;
    ++kept;
    if (++chunkDigits == 9) {
      text.MultiplyAdd(1000000000, chunk);
      chunk = 0;
      chunkDigits = 0;
    }
  }
  if (chunkDigits > 0) text.MultiplyAdd(static_cast<std::uint32_t>(kPowersOfTen[chunkDigits]), chunk);
  // text 10^power is the value, but for what lies beyond.
  const std::int64_t power = decimal.exponent + count - kept;
  BigInteger halfway(2 * below.m + 1);
  const std::int64_t twos = below.e - 1 - power;
  if (power >= 0) {
    text.MultiplyByPowerOfFive(power);
  } else {
    halfway.MultiplyByPowerOfFive(-power);
  }
  if (twos >= 0) {
    halfway.ShiftLeft(twos);
  } else {
    text.ShiftLeft(-twos);
  }
  const int compared = Compare(text, halfway);
  return compared == 0 && beyond ? 1 : compared;
}

// The value of `decimal` in F, rounded to the nearest, ties to even.
// `readDigits()` makes a reader of the decimal's text, for the rare value
// that needs it: each Next() returns its next digit, or 10 or more after
// the last one.
template <FloatingPoint F, typename ReadDigits>
GROUPING_ALWAYS_INLINE ConvertedValue<F> DecimalToBinary(const DecimalNumber& decimal,
                                                         const ReadDigits& readDigits) noexcept {
  using Format = DecimalFormat<F>;
  const std::uint64_t w = decimal.significand;
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
  if (!decimal.dropped && w <= std::uint64_t{1} << Format::kPrecision && decimal.exponent >= -Format::kExactPowers &&
      decimal.exponent <= Format::kExactPowers) {
    const auto q = static_cast<int>(decimal.exponent);
    // (w is at most 2^53: converted as a signed integer, one instruction.)
    const auto value = static_cast<F>(static_cast<std::int64_t>(w));
    return {q < 0 ? value / kExactPowersOfTen<F>.entries[-q] : value * kExactPowersOfTen<F>.entries[q],
            Conversion::Done};
  }
#endif
  if (w == 0) return {F{0}, Conversion::Done};
  const int count = DigitCount(w);
  const std::int64_t order = decimal.exponent + count - 1;
  if (order > Format::kMaxOrder) return {F{0}, Conversion::TooLarge};
  if (order < Format::kMinOrder) return {F{0}, Conversion::RoundsToZero};
  const auto q = static_cast<int>(decimal.exponent);

  // value = w' 10^q 2^-leading, and 10^q = (power + part) 2^(f(q) - 127)
  // with 0 <= part < 1: the 192-bit w' power is the value times
  // 2^(128 - exponent), short by w' part < 2^64 of its lowest word.
  const int leading = std::countl_zero(w);
  const std::uint64_t normalized = w << leading;
  const Wide& entry = kShortestScales[q - kShortestTableFirstExponent];
  const Wide power = {entry.high, entry.low - 1};
  const int exponent = FloorLog2Pow10(q) + 1 - leading;
  // 10^q for q from 0 to 55 is 5^q 2^q, and 5^q fits 128 bits: exact.
  const bool exactPower = q >= 0 && q <= 55 && !decimal.dropped;
  const std::uint64_t droppedUnits = decimal.dropped ? 19 : 0;

  // The upper product alone is short by less than its lower word's
  // overflow, w' (power.low + part) / 2^64 < w': below 2 units, or 1 where
  // the lower word has room for w'.
  const Wide upper = Multiply(normalized, power.high);
  const Placement first = Place<F>(upper.high, exponent);
  if (first.fits) [[likely]] {
    const std::uint64_t above = (upper.low <= ~normalized ? 1 : 2) + droppedUnits;
    // Away from half (the bits cut off outside [half + 1 - above, half]),
    // down or up, which is the value's own and half the time either way:
    // one test whether it is near, none on the direction.
    const bool nearHalf = first.rest - (first.half + 1 - above) < above;
    if (!nearHalf) [[likely]]
      return Finished<F>(RoundedUp<F>(first.kept, first.rest > first.half));
    const Direction direction = Decide(first, above, upper.low != 0, exactPower && power.low == 0);
    if (direction != Direction::Unknown) return Finished<F>(Rounded<F>(first.kept, direction));
  }

  // Both words: short by w' part < 2^64 of the lowest word.
  const Wide lower = Multiply(normalized, power.low);
  const std::uint64_t middle = upper.low + lower.high;
  const std::uint64_t high = upper.high + (middle < upper.low ? 1 : 0);
  const Placement full = Place<F>(high, exponent);
  if (full.fits) {
    const bool roomBelow = middle != ~std::uint64_t{0} || lower.low <= ~normalized;
    const std::uint64_t above = (roomBelow ? 1 : 2) + droppedUnits;
    const Direction direction = Decide(full, above, (middle | lower.low) != 0, exactPower);
    if (direction != Direction::Unknown) return Finished<F>(Rounded<F>(full.kept, direction));
  }
  const int compared = CompareWithHalfway(full.kept, decimal, count, readDigits());
  return Finished<F>(Rounded<F>(full.kept, compared < 0   ? Direction::Down
                                           : compared > 0 ? Direction::Up
                                                          : Direction::Tie));
}

}  // namespace grouping::detail
