// The shortest decimal of a double or a float: the decimal with the fewest
// significant digits that reads back as the value (round to nearest, ties
// to even, as reading rounds), and among those the nearest to the value,
// ties to the even one. The digits std::to_chars writes, found by its own
// arithmetic on the value's bits.
//
// The method (R. Giulietti, "The Schubfach way to render doubles", 2020):
// a binary value v = c 2^q reads back from every decimal in its rounding
// interval, whose ends are halfway to its neighbours. Scaled by 10^-k,
// with k = floor(log10(2^q)) (one less where the neighbour below is
// nearer: the smallest significand of a binade), the interval is between
// 1 and 10 units wide, so that it holds at most one multiple of ten and at
// least one integer. That multiple, if the interval holds it, has one
// digit fewer than any other; else the integer s = floor(v 10^-k) or s + 1
// that the interval holds, the nearer if it holds both.
//
// The scaled value and the interval's ends are computed as four times
// their value, rounded to odd (the integer part, its lowest bit set when a
// fraction was dropped): the comparisons with the candidates times four
// are then exact. 10^-k comes from a table of 128-bit approximations from
// above (shortest_table.h); the product is exact but for that
// approximation, which moves no value past an integer, and a value that is
// an integer has its dropped fraction, which comes from the approximation
// alone, ignored.
//
// Not part of the stable interface.
#pragma once

#include <bit>
#include <cstdint>

#include "grouping/detail/compiler.h"
#include "grouping/detail/reciprocal_splits.h"
#include "grouping/detail/shortest_table.h"

namespace grouping::detail {

// A decimal significand and exponent: significand 10^exponent, the
// significand with no trailing zero (but for zero itself).
struct ShortestDecimal {
  std::uint64_t significand;
  int exponent;
};

// floor(q log10(2)), and floor(log10(3/4 2^q)), for |q| below 1100; and
// floor(e log2(10)) for |e| below 400 (exact over those ranges, checked
// against exact arithmetic by the table's generator and its test).
constexpr int FloorLog10Pow2(int q) noexcept {
  return static_cast<int>((static_cast<std::int64_t>(q) * 661971961083) >> 41);
}
constexpr int FloorLog10ThreeQuartersPow2(int q) noexcept {
  return static_cast<int>((static_cast<std::int64_t>(q) * 661971961083 - 274743187321) >> 41);
}
constexpr int FloorLog2Pow10(int e) noexcept {
  return static_cast<int>((static_cast<std::int64_t>(e) * 913124641741) >> 38);
}

// The inverse of 5^k modulo 2^64, and the largest multiple of 5^k below
// 2^64 divided by it: n is a multiple of 5^k exactly when n times the
// inverse, modulo 2^64, is at most that quotient.
struct FivesDivisor {
  std::uint64_t inverse;
  std::uint64_t limit;
};

constexpr FivesDivisor MakeFivesDivisor(int k) noexcept {
  std::uint64_t power = 1;
  for (int i = 0; i < k; ++i) power *= 5;
  // Newton's iteration doubles the correct low bits of an inverse; an odd
  // number is its own inverse to three bits.
  std::uint64_t inverse = power;
  for (int i = 0; i < 5; ++i) inverse *= 2 - power * inverse;
  return {inverse, ~std::uint64_t{0} / power};
}

// The scaled ends and value are below 2^60, and 5^26 is above that.
inline constexpr int kMaxFivesDivisor = 25;

inline constexpr auto kFivesDivisors = [] {
  struct Table {
    FivesDivisor entries[kMaxFivesDivisor + 1];
  } table{};
  for (int k = 0; k <= kMaxFivesDivisor; ++k) table.entries[k] = MakeFivesDivisor(k);
  return table;
}();

// Whether n 2^q 10^-k is an integer (n > 0).
GROUPING_ALWAYS_INLINE bool IsIntegerScaled(std::uint64_t n, int q, int k) noexcept {
  if (k <= 0) {
    // n 5^-k 2^(q - k): a fraction only through a negative power of two.
    const int twos = q - k;
    return twos >= 0 || std::countr_zero(n) >= -twos;
  }
  // k > 0 only for q > k: n 2^(q - k) / 5^k.
  if (k > kMaxFivesDivisor) return false;
  const FivesDivisor& divisor = kFivesDivisors.entries[k];
  return n * divisor.inverse <= divisor.limit;
}

// floor(g 2^h n / 2^128) for the value n 2^q 10^-k, rounded to odd unless
// the value is an integer (2^h n below 2^64). An integer's dropped part is
// its approximation's alone, (g - g') 2^h n for the exact g' below g by at
// most 1: below 2^64, so that its upper word is 0, which the arithmetic
// checks before the exact test.
GROUPING_ALWAYS_INLINE std::uint64_t ScaleToOdd(const Wide& g, std::uint64_t n, int h, int q, int k) noexcept {
  const std::uint64_t shifted = n << h;
  const Wide low = Multiply(g.low, shifted);
  const Wide high = Multiply(g.high, shifted);
  const std::uint64_t middle = high.low + low.high;
  const std::uint64_t integer = high.high + (middle < high.low ? 1 : 0);
  if (middle != 0) [[likely]]
    return integer | 1;
  return integer | static_cast<std::uint64_t>(low.low != 0 && !IsIntegerScaled(n, q, k));
}

// The trailing zeros of a significand below 10^17 moved into the exponent.
[[gnu::noinline]] inline ShortestDecimal WithoutZeros(std::uint64_t s, int k) noexcept {
  if (s % 100000000 == 0) {
    s /= 100000000;
    k += 8;
  }
  if (s % 10000 == 0) {
    s /= 10000;
    k += 4;
  }
  if (s % 100 == 0) {
    s /= 100;
    k += 2;
  }
  // Twice: a significand below 10^17 has up to 16.
  for (int i = 0; i < 2; ++i) {
    if (s % 10 == 0) {
      s /= 10;
      k += 1;
    }
  }
  return {s, k};
}

// Most significands end in a digit other than zero.
GROUPING_ALWAYS_INLINE ShortestDecimal WithoutTrailingZeros(std::uint64_t s, int k) noexcept {
  if (s % 10 != 0) [[likely]]
    return {s, k};
  return WithoutZeros(s / 10, k + 1);
}

// The shortest decimal of c 2^q (c > 0), where `lowerIsNearer` tells that
// the neighbour below is half as far as the one above.
GROUPING_ALWAYS_INLINE ShortestDecimal ShortestOf(std::uint64_t c, int q, bool lowerIsNearer) noexcept {
  // The interval's ends are in it when c is even.
  const std::uint64_t out = c & 1;
  const std::uint64_t cb = c << 2;
  const std::uint64_t cbr = cb + 2;
  std::uint64_t cbl = 0;
  int k = 0;
  if (lowerIsNearer) {
    cbl = cb - 1;
    k = FloorLog10ThreeQuartersPow2(q);
  } else {
    cbl = cb - 2;
    k = FloorLog10Pow2(q);
  }
  // g 2^h n / 2^128 = n 2^q 10^-k, with h from 1 to 4.
  const int h = q + FloorLog2Pow10(-k) + 1;
  const Wide& g = kShortestScales[-k - kShortestTableFirstExponent];
  const std::uint64_t vb = ScaleToOdd(g, cb, h, q, k);
  const std::uint64_t vbl = ScaleToOdd(g, cbl, h, q, k);
  const std::uint64_t vbr = ScaleToOdd(g, cbr, h, q, k);
  const std::uint64_t s = vb >> 2;
  // The candidates' tests are all made and the choice is a selection, not
  // a branch: which candidate wins depends on the value's last digits, as
  // random as they come, so a branch would mispredict on every other value.
  //
  // A multiple of ten alone in the interval has a digit fewer (one of sp10
  // and tp10; both are in it only when it is ten units wide, and then the
  // nearer of s and t is the answer, as for a narrower one).
  const std::uint64_t sp10 = s / 10 * 10;
  const std::uint64_t tp10 = sp10 + 10;
  const bool lowerTenIn = vbl + out <= sp10 << 2;
  const bool upperTenIn = (tp10 << 2) + out <= vbr;
  // (Bitwise operators on the tests, which || and && would make branches.)
  const bool tenAlone = (s >= 10) & (lowerTenIn != upperTenIn);
  // Else s or t = s + 1: the one in the interval, or if both are, the
  // nearer, at a tie the even one.
  const std::uint64_t t = s + 1;
  const bool lowerIn = vbl + out <= s << 2;
  const bool upperIn = (t << 2) + out <= vbr;
  const std::uint64_t midpoint = (s + t) << 1;
  const bool lowerIsNearerOrEven = (vb < midpoint) | ((vb == midpoint) & ((s & 1) == 0));
  const bool takeLower = lowerIn & (!upperIn | lowerIsNearerOrEven);
  const std::uint64_t one = s + static_cast<std::uint64_t>(!takeLower);
  const std::uint64_t ten = sp10 / 10 + static_cast<std::uint64_t>(!lowerTenIn);
  const std::uint64_t tenMask = 0 - static_cast<std::uint64_t>(tenAlone);
  return WithoutTrailingZeros(one ^ ((one ^ ten) & tenMask), k + static_cast<int>(tenAlone));
}

// The binary layout of double and float.
template <typename F>
struct BinaryLayout;

template <>
struct BinaryLayout<double> {
  using Bits = std::uint64_t;
  static constexpr int kSignificandBits = 52;
  static constexpr int kExponentMask = 0x7FF;
  static constexpr int kExponentBias = 1075;
};

template <>
struct BinaryLayout<float> {
  using Bits = std::uint32_t;
  static constexpr int kSignificandBits = 23;
  static constexpr int kExponentMask = 0xFF;
  static constexpr int kExponentBias = 150;
};

// A finite, non-zero magnitude's significand and exponent: value = c 2^q.
struct BinaryValue {
  std::uint64_t c;
  int q;
  bool lowerIsNearer;
};

template <typename F>
GROUPING_ALWAYS_INLINE BinaryValue DecodeFinite(F magnitude) noexcept {
  using Layout = BinaryLayout<F>;
  const auto bits = static_cast<std::uint64_t>(std::bit_cast<typename Layout::Bits>(magnitude));
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << Layout::kSignificandBits) - 1);
  const auto exponent = static_cast<int>(bits >> Layout::kSignificandBits) & Layout::kExponentMask;
  if (exponent == 0) return {fraction, 1 - Layout::kExponentBias, false};
  return {fraction | std::uint64_t{1} << Layout::kSignificandBits, exponent - Layout::kExponentBias,
          fraction == 0 && exponent > 1};
}

}  // namespace grouping::detail
