// A magnitude's twenty decimal digits, leading zeros included, one byte
// each in a 32-byte vector, made without a division: the magnitude is cut
// into three parts by two reciprocal multiplications, and the vector cuts
// every part into fours, pairs and single digits at once.
//
// Bytes 4 to 7 hold digits 0 to 3 (0 the most significant), bytes 16 to 31
// digits 4 to 19, and bytes 0 to 3 and 8 to 15 zeros (text_layouts.h,
// DigitByte): a digit's byte grows with its index, so the first byte that
// is not zero is the first digit written.
//
// Not part of the stable interface.
#pragma once

#include "grouping/detail/simd/cpu_features.h"

#if GROUPING_X86_VECTOR_WRITERS

#include <immintrin.h>

#include <cstdint>
#include <type_traits>

#include "grouping/detail/integer_digits.h"
#include "grouping/detail/reciprocal_splits.h"

namespace grouping::detail::simd {

// A value's sign and magnitude, cut into its leading four digits (below
// 1845) and two blocks of eight.
struct MagnitudeParts {
  std::uint32_t high;
  std::uint32_t middle;
  std::uint32_t low;
  std::uint32_t negative;  // 1 or 0
};

template <typename Int>
GROUPING_ALWAYS_INLINE MagnitudeParts SplitMagnitude(Int value) noexcept {
  const auto [magnitude, sign] = SplitSign(value);
  const std::uint32_t negative = sign ? 1u : 0u;
  if constexpr (sizeof(Int) <= 4) {
    const auto [middle, low] = SplitBy<100000000>(magnitude);
    return {0, middle, low, negative};
  } else {
    const std::uint64_t high = Divide64<10000000000000000>(magnitude);
    const auto [middle, low] = SplitBy<100000000, 54>(magnitude - high * 10000000000000000);
    return {static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(middle), low, negative};
  }
}

// A constant the optimiser cannot see through: g++ turns a 16-bit multiply
// by a constant into five shifts and additions, which cost more here.
GROUPING_TARGET_AVX2 inline __m256i Opaque(__m256i constant) noexcept {
  asm("" : "+x"(constant));
  return constant;
}

// The digits of four blocks of at most eight digits, one in each 64-bit
// lane, as bytes: each lane's eight in its eight bytes, most significant
// first. Exact for every input below the bounds noted: n / 10^4 as
// (n * 109951163) >> 40 for n below 10^8, n / 100 as (n * 5243) >> 19 for
// n below 10^4, n / 10 as (n * 6554) >> 16 for n below 100.
GROUPING_TARGET_AVX2 inline __m256i DigitsOfBlocks(__m256i blocks) noexcept {
  const __m256i upperFours = _mm256_srli_epi64(_mm256_mul_epu32(blocks, _mm256_set1_epi64x(109951163)), 40);
  const __m256i lowerFours = _mm256_sub_epi32(blocks, _mm256_mul_epu32(upperFours, _mm256_set1_epi64x(10000)));
  // 32-bit lanes of four digits each, most significant first.
  const __m256i fours = _mm256_or_si256(upperFours, _mm256_slli_epi64(lowerFours, 32));
  const __m256i upperPairs = _mm256_srli_epi16(_mm256_mulhi_epu16(fours, _mm256_set1_epi16(5243)), 3);
  const __m256i lowerPairs = _mm256_sub_epi16(fours, _mm256_mullo_epi16(upperPairs, Opaque(_mm256_set1_epi16(100))));
  // 16-bit lanes of two digits each.
  const __m256i pairs = _mm256_or_si256(upperPairs, _mm256_slli_epi32(lowerPairs, 16));
  const __m256i tens = _mm256_mulhi_epu16(pairs, Opaque(_mm256_set1_epi16(6554)));
  const __m256i ones = _mm256_sub_epi16(pairs, _mm256_mullo_epi16(tens, Opaque(_mm256_set1_epi16(10))));
  return _mm256_or_si256(tens, _mm256_slli_epi16(ones, 8));
}

// The same with the constants made once by the caller (DigitConstants()),
// for a loop that would make them again for every call.
struct DigitConstants {
  __m256i fours;  // 109951163 in each 64-bit lane
  __m256i tenThousand;
  __m256i hundredth;  // 5243 in each 16-bit lane
  __m256i hundred;
  __m256i tenth;
  __m256i ten;
};

GROUPING_TARGET_AVX2 inline DigitConstants MakeDigitConstants() noexcept {
  return {_mm256_set1_epi64x(109951163),  _mm256_set1_epi64x(10000),       _mm256_set1_epi16(5243),
          Opaque(_mm256_set1_epi16(100)), Opaque(_mm256_set1_epi16(6554)), Opaque(_mm256_set1_epi16(10))};
}

GROUPING_TARGET_AVX2 inline __m256i DigitsOfBlocks(__m256i blocks, const DigitConstants& c) noexcept {
  const __m256i upperFours = _mm256_srli_epi64(_mm256_mul_epu32(blocks, c.fours), 40);
  const __m256i lowerFours = _mm256_sub_epi32(blocks, _mm256_mul_epu32(upperFours, c.tenThousand));
  const __m256i fours = _mm256_or_si256(upperFours, _mm256_slli_epi64(lowerFours, 32));
  const __m256i upperPairs = _mm256_srli_epi16(_mm256_mulhi_epu16(fours, c.hundredth), 3);
  const __m256i lowerPairs = _mm256_sub_epi16(fours, _mm256_mullo_epi16(upperPairs, c.hundred));
  const __m256i pairs = _mm256_or_si256(upperPairs, _mm256_slli_epi32(lowerPairs, 16));
  const __m256i tens = _mm256_mulhi_epu16(pairs, c.tenth);
  const __m256i ones = _mm256_sub_epi16(pairs, _mm256_mullo_epi16(tens, c.ten));
  return _mm256_or_si256(tens, _mm256_slli_epi16(ones, 8));
}

// The magnitudes that SplitFourBy10To8 takes: those of sixteen digits.
inline constexpr std::uint64_t kFourUnitsBound = 10000000000000000;

// Four magnitudes below kFourUnitsBound, one in each 64-bit lane, cut by
// 10^8 at once, with 32 x 32-bit products only: m = n >> 22 is below 2^32,
// and q = (m * R) >> 32 with R = floor(2^54 / 10^8) is floor(n / 10^8) or
// one less, since n / 10^8 - m * R / 2^32 is below (2^22 - 1) / 10^8 +
// (2^54 - R * 10^8) / 10^8, itself below 1 (checked below), and q is never
// more: m * R / 2^32 is at most m * 2^22 / 10^8. The remainder q leaves,
// below 2 * 10^8, is brought under 10^8 by one comparison.
struct FourBlocks {
  __m256i upper;  // each magnitude / 10^8
  __m256i lower;  // each magnitude mod 10^8
};

GROUPING_TARGET_AVX2 inline FourBlocks SplitFourBy10To8(__m256i magnitudes) noexcept {
  constexpr std::uint64_t kBlock = 100000000;
  constexpr unsigned kDropped = 22;
  constexpr std::uint64_t kReciprocal = (std::uint64_t{1} << (32 + kDropped)) / kBlock;
  static_assert(((kFourUnitsBound - 1) >> kDropped) <= 0xFFFFFFFF, "m takes 32 bits");
  static_assert(
      (std::uint64_t{1} << kDropped) - 1 + ((std::uint64_t{1} << (32 + kDropped)) - kReciprocal * kBlock) < kBlock,
      "the estimate is short by at most one");
  const __m256i block = _mm256_set1_epi64x(static_cast<long long>(kBlock));
  const __m256i estimate = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(magnitudes, kDropped),
                                                              _mm256_set1_epi64x(static_cast<long long>(kReciprocal))),
                                             32);
  const __m256i rest = _mm256_sub_epi64(magnitudes, _mm256_mul_epu32(estimate, block));
  // -1 where the estimate is one short.
  const __m256i short1 = _mm256_cmpgt_epi64(rest, _mm256_set1_epi64x(static_cast<long long>(kBlock - 1)));
  return {_mm256_sub_epi64(estimate, short1), _mm256_sub_epi64(rest, _mm256_and_si256(short1, block))};
}

// The digits of four magnitudes below 10^16 given as [0, 2, 1, 3] (the
// first value in lane 0, the third in lane 1, the second in lane 2, the
// fourth in lane 3), two to a vector as DigitsOfPair gives them: the
// first and second values' digits 4 to 19 in `digits[0]`'s bytes 0 to 15
// and 16 to 31, the third and fourth's in `digits[1]`'s.
GROUPING_TARGET_AVX2 inline void DigitsOfFour(__m256i magnitudes, const DigitConstants& constants,
                                              __m256i (&digits)[2]) noexcept {
  const FourBlocks blocks = SplitFourBy10To8(magnitudes);
  digits[0] = DigitsOfBlocks(_mm256_unpacklo_epi64(blocks.upper, blocks.lower), constants);
  digits[1] = DigitsOfBlocks(_mm256_unpackhi_epi64(blocks.upper, blocks.lower), constants);
}

// The same for eight blocks in a 64-byte vector. (The zeroing forms under
// a full mask: g++ 12 warns of the undefined vector inside the plain ones
// of AVX-512 F.)
inline constexpr __mmask8 kAllQwords = 0xFF;
inline constexpr __mmask16 kAllDwords = 0xFFFF;
GROUPING_TARGET_AVX512 inline __m512i Opaque(__m512i constant) noexcept {
  asm("" : "+v"(constant));
  return constant;
}
GROUPING_TARGET_AVX512 inline __m512i DigitsOfBlocks(__m512i blocks) noexcept {
  const __m512i upperFours =
      _mm512_maskz_srli_epi64(kAllQwords, _mm512_maskz_mul_epu32(kAllQwords, blocks, _mm512_set1_epi64(109951163)), 40);
  const __m512i lowerFours =
      _mm512_sub_epi32(blocks, _mm512_maskz_mul_epu32(kAllQwords, upperFours, _mm512_set1_epi64(10000)));
  const __m512i fours = _mm512_or_si512(upperFours, _mm512_maskz_slli_epi64(kAllQwords, lowerFours, 32));
  const __m512i upperPairs = _mm512_srli_epi16(_mm512_mulhi_epu16(fours, _mm512_set1_epi16(5243)), 3);
  const __m512i lowerPairs = _mm512_sub_epi16(fours, _mm512_mullo_epi16(upperPairs, Opaque(_mm512_set1_epi16(100))));
  const __m512i pairs = _mm512_or_si512(upperPairs, _mm512_maskz_slli_epi32(kAllDwords, lowerPairs, 16));
  const __m512i tens = _mm512_mulhi_epu16(pairs, Opaque(_mm512_set1_epi16(6554)));
  const __m512i ones = _mm512_sub_epi16(pairs, _mm512_mullo_epi16(tens, Opaque(_mm512_set1_epi16(10))));
  return _mm512_or_si512(tens, _mm512_slli_epi16(ones, 8));
}

GROUPING_TARGET_AVX2 inline __m256i DigitsOf(MagnitudeParts parts) noexcept {
  return DigitsOfBlocks(_mm256_set_epi64x(parts.low, parts.middle, 0, parts.high));
}

// Two values of 32 bits or fewer (whose digits 0 to 3 are zeros) at once:
// digits 4 to 19 of the first in bytes 0 to 15, of the second in bytes 16
// to 31.
GROUPING_TARGET_AVX2 inline __m256i DigitsOfPair(MagnitudeParts first, MagnitudeParts second) noexcept {
  return DigitsOfBlocks(_mm256_set_epi64x(second.low, second.middle, first.low, first.middle));
}

// The mask of the digit vector's bytes that are not zero.
GROUPING_TARGET_AVX2 inline std::uint32_t NonzeroBytes(__m256i digits) noexcept {
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(digits, _mm256_setzero_si256())));
}

// The digits before the first one written, of the two values of
// DigitsOfPair, from the mask of its bytes that are not zero.
GROUPING_ALWAYS_INLINE int FirstLeadingZeros(std::uint32_t nonzeroBytes) noexcept {
  return 4 + __builtin_ctz(nonzeroBytes | std::uint32_t{1} << 15);
}
GROUPING_ALWAYS_INLINE int SecondLeadingZeros(std::uint32_t nonzeroBytes) noexcept {
  return 4 + __builtin_ctz((nonzeroBytes >> 16) | std::uint32_t{1} << 15);
}

// The digits before the first one written, from a mask of the vector's
// bytes that are not zero: the first such byte's place less the bytes in
// front of it that are no digit's (4, and 8 more from byte 16 on). Digit
// 19 always counts, so that zero is written as one digit.
GROUPING_ALWAYS_INLINE int LeadingZeros(std::uint32_t nonzeroBytes) noexcept {
  const auto first = static_cast<unsigned>(__builtin_ctz(nonzeroBytes | std::uint32_t{1} << 31));
  return static_cast<int>(first - 4 - (first >> 1 & 8));
}

// Where a text's output goes, in bytes, for the vector writers.
struct ByteOutput {
  unsigned char* first;  // the caller's buffer
  unsigned char* out;    // where the next text (or its `between`) goes
  unsigned char* last;   // the buffer's end
  std::size_t* ends;     // null, or where each text's end goes, in units
  unsigned unitShift;    // log2 of the bytes per unit
  const unsigned char* between;
  std::size_t betweenBytes;
};

}  // namespace grouping::detail::simd

#endif
