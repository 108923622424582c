// Division by the powers of ten that grouping needs, as a multiplication by
// a reciprocal and a shift: no division instruction and no division helper.
//
// Every multiplier here is derived, not written down: m = ceil(2^k / d) for
// the divisor d and the shift k. With e = m * d - 2^k,
//
//   n * m / 2^k = n / d + n * e / (d * 2^k),
//
// and the floor of that equals floor(n / d) as long as the second term stays
// below 1 / d (the fraction of n / d is at most (d - 1) / d), that is while
// n * e < 2^k. So the reciprocal is exact for every input below 2^N when
//
//   e * (2^N - 1) < 2^k,
//
// which each split below checks at compile time for the inputs it takes.
// The 32-bit splits are also checked against plain division for every one of
// the 2^32 inputs by the exhaustive tests.
//
// Not part of the stable interface.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "grouping/detail/compiler.h"

namespace grouping::detail {

// 128-bit arithmetic, enough to derive and check the reciprocals at compile
// time and to take the high half of a 64-bit product on targets without a
// 128-bit type.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;

  friend constexpr bool operator<(Wide a, Wide b) noexcept {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
};

GROUPING_ALWAYS_INLINE constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) noexcept {
  const std::uint64_t aLow = a & 0xFFFFFFFF;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFF;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFF) + (lowHigh & 0xFFFFFFFF);
  return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFF)};
}

// A product of two 64-bit numbers, by the 128-bit type where there is one.
GROUPING_ALWAYS_INLINE Wide Multiply(std::uint64_t a, std::uint64_t b) noexcept {
#if defined(__SIZEOF_INT128__)
  __extension__ using U128 = unsigned __int128;
  const U128 product = static_cast<U128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return MultiplyWide(a, b);
#endif
}

constexpr Wide PowerOfTwo(unsigned k) noexcept {
  return k < 64 ? Wide{0, std::uint64_t{1} << k} : Wide{std::uint64_t{1} << (k - 64), 0};
}

constexpr Wide Subtract(Wide a, Wide b) noexcept {
  return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
}

// ceil(2^k / d), or 0 when it does not fit 64 bits.
constexpr std::uint64_t CeilPowerOfTwoOver(unsigned k, std::uint64_t d) noexcept {
  // Long division of the single bit 2^k, one bit of quotient per step.
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
  for (unsigned bit = k + 1; bit-- > 0;) {
    if (quotient >> 63) return 0;
    remainder = remainder * 2 + (bit == k ? 1u : 0u);
    quotient *= 2;
    if (remainder >= d) {
      remainder -= d;
      quotient |= 1;
    }
  }
  if (remainder != 0 && quotient == UINT64_MAX) return 0;
  return quotient + (remainder != 0 ? 1u : 0u);
}

// The bound above: floor(n * m / 2^k) == floor(n / d) for every n < 2^N.
constexpr bool ExactBelow(unsigned inputBits, std::uint64_t d, std::uint64_t m, unsigned k) noexcept {
  const Wide error = Subtract(MultiplyWide(m, d), PowerOfTwo(k));
  if (error.high != 0) return false;
  const std::uint64_t largestInput = inputBits == 64 ? UINT64_MAX : (std::uint64_t{1} << inputBits) - 1;
  return MultiplyWide(error.low, largestInput) < PowerOfTwo(k);
}

// ---------------------------------------------------------------------------
// 32-bit splits: a 32-bit multiplier, so that the product fits 64 bits.

// The smallest shift whose reciprocal is exact for every 32-bit input and
// fits 32 bits.
constexpr unsigned Shift32(std::uint32_t d) noexcept {
  for (unsigned k = 32; k < 64; ++k) {
    const std::uint64_t m = CeilPowerOfTwoOver(k, d);
    if (m != 0 && m <= UINT32_MAX && ExactBelow(32, d, m, k)) return k;
  }
  return 0;
}

// The reciprocal of d for every 32-bit input: multiplier and shift, with
// the multiplier's trailing zero bits taken off it and off the shift alike
// (which changes no quotient), so that a multiplier like 1000's fits a
// signed 32-bit immediate and the multiply needs no register for it.
struct Reciprocal32 {
  std::uint32_t multiplier;
  unsigned shift;

  friend constexpr bool operator==(Reciprocal32, Reciprocal32) noexcept = default;
};

constexpr Reciprocal32 DeriveReciprocal32(std::uint32_t d) noexcept {
  const unsigned shift = Shift32(d);
  const auto multiplier = static_cast<std::uint32_t>(CeilPowerOfTwoOver(shift, d));
  const auto trailingZeros = static_cast<unsigned>(std::countr_zero(multiplier));
  return {multiplier >> trailingZeros, shift - trailingZeros};
}

// ---------------------------------------------------------------------------
// 64-bit splits: the high half of a 64 x 64-bit product. A divisor's factors
// of two are shifted out of n first, which narrows the input so that a
// 64-bit multiplier is exact for all of it (none is for 1000 or 10^9 over
// the whole 64-bit range).

GROUPING_ALWAYS_INLINE std::uint64_t MultiplyHigh(std::uint64_t a, std::uint64_t b) noexcept {
#if defined(__SIZEOF_INT128__)
  __extension__ using Product = unsigned __int128;
  return static_cast<std::uint64_t>((Product{a} * b) >> 64);
#else
  return MultiplyWide(a, b).high;
#endif
}

struct Reciprocal64 {
  unsigned preShift;  // n >> preShift first: d's factors of two
  std::uint64_t multiplier;
  unsigned shift;  // at least 64: the high half of the product, shifted by shift - 64
};

// The reciprocal of d for every input below 2^inputBits, with the smallest
// shift that makes it exact; a multiplier of 0 when there is none.
constexpr Reciprocal64 DeriveReciprocal64(std::uint64_t d, unsigned inputBits) noexcept {
  const auto preShift = static_cast<unsigned>(std::countr_zero(d));
  const std::uint64_t odd = d >> preShift;
  for (unsigned k = 64; k < 128; ++k) {
    const std::uint64_t m = CeilPowerOfTwoOver(k, odd);
    if (m == 0) break;
    if (ExactBelow(inputBits - preShift, odd, m, k)) return {preShift, m, k};
  }
  return {preShift, 0, 0};
}

// n / D for every n below 2^InputBits.
template <std::uint64_t D, unsigned InputBits = 64>
GROUPING_ALWAYS_INLINE std::uint64_t Divide64(std::uint64_t n) noexcept {
  constexpr Reciprocal64 kReciprocal = DeriveReciprocal64(D, InputBits);
  static_assert(kReciprocal.multiplier != 0, "no 64-bit reciprocal of this divisor is exact for these inputs");
  static_assert(ExactBelow(InputBits - kReciprocal.preShift, D >> kReciprocal.preShift, kReciprocal.multiplier,
                           kReciprocal.shift));
  constexpr unsigned kShiftOfHighHalf = kReciprocal.shift - 64;
  static_assert(kReciprocal.shift >= 64 && kShiftOfHighHalf < 64);
  if constexpr (InputBits < 64) Assume(n >> InputBits == 0);
  // (The static analyzer can misread the constant shift, asserted below 64
  // above, as a wrapped negative one.)
  // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
  return MultiplyHigh(n >> kReciprocal.preShift, kReciprocal.multiplier) >> kShiftOfHighHalf;
}

// ---------------------------------------------------------------------------
// The one split: quotient and remainder of n by D, for a 32- or 64-bit n
// (64-bit: every n below 2^InputBits; 0 means the whole width).

template <typename UInt>
struct QuotientRemainder {
  UInt quotient;
  std::uint32_t remainder;  // below D < 2^32
};

template <std::uint64_t D, unsigned InputBits = 0, typename UInt>
GROUPING_ALWAYS_INLINE QuotientRemainder<UInt> SplitBy(UInt n) noexcept {
  static_assert(std::is_same_v<UInt, std::uint32_t> || std::is_same_v<UInt, std::uint64_t>);
  static_assert(D > 1 && D <= UINT32_MAX);
  if constexpr (std::is_same_v<UInt, std::uint32_t>) {
    static_assert(InputBits == 0, "a 32-bit split takes every 32-bit input");
    constexpr unsigned kShift = Shift32(static_cast<std::uint32_t>(D));
    static_assert(kShift != 0, "no 32-bit reciprocal of this divisor is exact for every 32-bit input");
    static_assert(ExactBelow(32, D, CeilPowerOfTwoOver(kShift, D), kShift));
    constexpr Reciprocal32 kReciprocal = DeriveReciprocal32(static_cast<std::uint32_t>(D));
    // The quotient straight from the product; the remainder as n - q * d at
    // full width, which leaves it ready to index a table without being
    // widened again.
    const std::uint64_t q = (std::uint64_t{n} * kReciprocal.multiplier) >> kReciprocal.shift;
    const std::uint64_t r = n - q * D;
    return {static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(r)};
  } else {
    const std::uint64_t q = Divide64 < D, InputBits == 0 ? 64 : InputBits > (n);
    return {q, static_cast<std::uint32_t>(n - q * D)};
  }
}

// ---------------------------------------------------------------------------
// A split by a power of ten chosen at run time, 10^1 to 10^18, for every n
// below 2^57 (a significand of up to 17 digits): the reciprocal of each
// power from a table, so that a varying power costs no branch on it.

struct PowerOfTenSplit {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

inline constexpr int kLargestRunTimePowerOfTen = 18;
inline constexpr unsigned kRunTimePowerOfTenInputBits = 57;

struct RunTimePowerOfTen {
  std::uint64_t power;
  std::uint64_t multiplier;  // of n >> exponent: the power's factors of two
  unsigned shiftOfHighHalf;
};

inline constexpr auto kRunTimePowersOfTen = [] {
  struct Table {
    RunTimePowerOfTen entries[kLargestRunTimePowerOfTen + 1];
  } table{};
  std::uint64_t power = 1;
  for (int k = 1; k <= kLargestRunTimePowerOfTen; ++k) {
    power *= 10;
    const Reciprocal64 reciprocal = DeriveReciprocal64(power, kRunTimePowerOfTenInputBits);
    table.entries[k] = {power, reciprocal.multiplier, reciprocal.shift - 64};
  }
  return table;
}();

// Each entry derived above is exact for every input it takes (the search
// gives a multiplier of 0 where none is) and its shift within one word.
constexpr bool RunTimePowersOfTenAreExact() noexcept {
  for (int k = 1; k <= kLargestRunTimePowerOfTen; ++k) {
    const RunTimePowerOfTen& entry = kRunTimePowersOfTen.entries[k];
    const std::uint64_t odd = entry.power >> k;
    if (entry.multiplier == 0 || entry.shiftOfHighHalf >= 64 || odd << k != entry.power ||
        !ExactBelow(kRunTimePowerOfTenInputBits - static_cast<unsigned>(k), odd, entry.multiplier,
                    entry.shiftOfHighHalf + 64))
      return false;
  }
  return true;
}
static_assert(RunTimePowersOfTenAreExact());

// n / 10^k and n % 10^k, for n below 2^57 and k from 1 to 18.
GROUPING_ALWAYS_INLINE PowerOfTenSplit SplitByPowerOfTen(std::uint64_t n, int k) noexcept {
  Assume(k >= 1 && k <= kLargestRunTimePowerOfTen && n >> kRunTimePowerOfTenInputBits == 0);
  const RunTimePowerOfTen& entry = kRunTimePowersOfTen.entries[k];
  const std::uint64_t q = MultiplyHigh(n >> k, entry.multiplier) >> entry.shiftOfHighHalf;
  return {q, n - q * entry.power};
}

// The four base-1000 groups of a 32-bit n, most significant first.
//
// The destructor is user-provided on purpose: a type that is not trivial
// for calls is returned through memory, which the optimiser takes apart
// into registers once the split is inlined. Four trivial 32-bit words would
// be returned packed two to a 64-bit register, and clang then keeps a group
// at 64 bits in the caller's loop (three more instructions a conversion).
struct ThousandsGroups {
  std::uint32_t group3;
  std::uint32_t group2;
  std::uint32_t group1;
  std::uint32_t group0;

  constexpr ~ThousandsGroups() {}  // NOLINT(modernize-use-equals-default): see above
};

GROUPING_ALWAYS_INLINE ThousandsGroups SplitIntoThousands(std::uint32_t n) noexcept {
  const auto [millions, belowMillion] = SplitBy<1000000>(n);
  const auto [group1, group0] = SplitBy<1000>(belowMillion);
  const auto [group3, group2] = SplitBy<1000>(millions);
  return {group3, group2, group1, group0};
}

}  // namespace grouping::detail
