// How many decimal digits an integer can have, and has: the powers of ten
// below 2^64, the digit count of a 64-bit value, and the value of eight
// digits in a word; and an integer's sign and magnitude.
//
// Not part of the stable interface.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "grouping/detail/compiler.h"

namespace grouping::detail {

// Digits in the longest text of an Int of up to 64 bits.
template <typename Int>
constexpr int MaxDigits() noexcept {
  return sizeof(Int) <= 4 ? 10 : std::is_signed_v<Int> ? 19 : 20;
}

// The most digits of any integer the library writes (UINT64_MAX).
inline constexpr int kMaxIntegerDigits = MaxDigits<unsigned long long>();

inline constexpr std::uint64_t kPowersOfTen[20] = {1ULL,
                                                   10ULL,
                                                   100ULL,
                                                   1000ULL,
                                                   10000ULL,
                                                   100000ULL,
                                                   1000000ULL,
                                                   10000000ULL,
                                                   100000000ULL,
                                                   1000000000ULL,
                                                   10000000000ULL,
                                                   100000000000ULL,
                                                   1000000000000ULL,
                                                   10000000000000ULL,
                                                   100000000000000ULL,
                                                   1000000000000000ULL,
                                                   10000000000000000ULL,
                                                   100000000000000000ULL,
                                                   1000000000000000000ULL,
                                                   10000000000000000000ULL};

// How many decimal digits n (below 10^19, above 0) has: from its bit
// width (1233 / 4096 is just above log10(2)), one less if below that power
// (subtracted, not branched on: the count is the value's own).
GROUPING_ALWAYS_INLINE constexpr int DigitCount(std::uint64_t n) noexcept {
  const int estimate = (static_cast<int>(std::bit_width(n)) * 1233 >> 12) + 1;
  return estimate - static_cast<int>(n < kPowersOfTen[estimate - 1]);
}

// The value of eight digits, one a byte (0 to 9, the first in the lowest
// byte, as a little-endian word reads them): each step joins every lane
// with the one above it (digits to pairs, pairs to fours, fours to eight),
// the lower one the more significant.
GROUPING_ALWAYS_INLINE constexpr std::uint64_t EightDigitsValue(std::uint64_t word) noexcept {
  word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
  word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
  return (word * 10000 + (word >> 32)) & 0xFFFFFFFF;
}

// An integer's sign and magnitude, the magnitude 32 bits wide for types of
// up to 32 bits, else 64: widened in the value's own signedness first, so
// that a negative value keeps its two's complement at that width.
//
// The destructor is user-provided for the reason ThousandsGroups' is
// (reciprocal_splits.h): returned through memory, the pair is taken apart
// into two registers once inlined, where g++ would otherwise pack it into
// one and unpack it again (four instructions a conversion).
template <typename Int>
struct SignAndMagnitude {
  std::conditional_t<(sizeof(Int) <= 4), std::uint32_t, std::uint64_t> magnitude;
  bool negative;

  constexpr ~SignAndMagnitude() {}  // NOLINT(modernize-use-equals-default): see above
};

template <typename Int>
GROUPING_ALWAYS_INLINE constexpr SignAndMagnitude<Int> SplitSign(Int value) noexcept {
  using Magnitude = decltype(SignAndMagnitude<Int>::magnitude);
  using Wide = std::conditional_t<std::is_signed_v<Int>, std::make_signed_t<Magnitude>, Magnitude>;
  auto magnitude = static_cast<Magnitude>(static_cast<Wide>(value));
  bool negative = false;
  if constexpr (std::is_signed_v<Int>) {
    negative = value < 0;
    if (negative) magnitude = Magnitude{0} - magnitude;
  }
  return {magnitude, negative};
}

}  // namespace grouping::detail
