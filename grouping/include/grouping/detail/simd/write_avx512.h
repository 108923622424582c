// The 64-byte vector writer: every text made by one byte permutation of
// its digits and one addition (text_layouts.h); a style's texts of up to 32
// bytes stored whole, as the 32-byte writer stores them (what a store puts
// past a text, the next text overwrites, and the writer stops while the
// buffer has room for the store), longer ones under a mask of their length.
// Values of 32 bits or fewer go eight at a time: their magnitudes and signs
// from one vector load, their digits four to a 64-byte vector, each text's
// from its value's 16 bytes. Values of 64 bits go eight at a time too, cut
// into blocks by 52-bit multiplies (IFMA), two to a digit vector.
//
// Not part of the stable interface.
#pragma once

#include "grouping/detail/simd/cpu_features.h"

#if GROUPING_X86_VECTOR_WRITERS

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "grouping/detail/reciprocal_splits.h"
#include "grouping/detail/simd/digits_x86.h"
#include "grouping/detail/simd/text_layouts.h"

namespace grouping::detail::simd {

inline constexpr __mmask64 kAllBytes = ~std::uint64_t{0};

// What stays the same for every text of one call.
struct Avx512Column {
  const TextLayouts& layouts;
  unsigned char* first;
  std::size_t* ends;
  unsigned unitShift;
  const unsigned char* betweenUnits;
  std::size_t betweenBytes;
  bool shortBetween;
  __mmask64 betweenMask;  // the first `betweenBytes` bytes, where at most 64
  __m512i between;
};

// `between` in front of every text but the first, for a call whose
// `between` is not empty; kAfterText: out is past a text just written.
template <bool kAfterText = false>
GROUPING_TARGET_AVX512 inline unsigned char* PutBetween(const Avx512Column& column, unsigned char* out) noexcept {
  if (!kAfterText && out == column.first) return out;
  if (column.shortBetween) {
    _mm512_mask_storeu_epi8(out, column.betweenMask, column.between);
  } else {
    std::memcpy(out, column.betweenUnits, column.betweenBytes);
  }
  return out + column.betweenBytes;
}

// One text from its layout and the digit vector its sources read
// (digits_x86.h: digits 4 to 19 in bytes 16 to 31, byte 0 zero, and the
// bytes past 31 never read); then its end. kStoreBytes, from the style's longest text: 32, one whole 32-byte
// store, whose bytes past the text the next text overwrites; 64 or 128,
// one or two 64-byte stores under the mask of the text's length.
template <std::size_t kStoreBytes>
GROUPING_TARGET_AVX512 inline unsigned char* PutText(const Avx512Column& column, unsigned char* out, std::size_t index,
                                                     std::size_t layout, __m512i source) noexcept {
  const std::uint8_t(&rows)[3][kRowBytes] = column.layouts.rows[layout];
  const std::size_t length = column.layouts.length[layout];
  // (The zeroing forms below: g++ 12 warns of the undefined upper half of
  // a 32-byte vector cast to 64 bytes inside the plain ones.)
  const __m512i text = _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(kAllBytes, _mm512_load_si512(rows[0]), source),
                                       _mm512_load_si512(rows[1]));
  if constexpr (kStoreBytes == 32) {
    // (Under a constant mask, which stays in its register: g++ 12 warns of
    // an undefined vector inside the cast to 32 bytes.)
    _mm512_mask_storeu_epi8(out, __mmask64{0xFFFFFFFF}, text);
  } else {
    _mm512_mask_storeu_epi8(out, _bzhi_u64(kAllBytes, static_cast<unsigned>(length)), text);
  }
  if constexpr (kStoreBytes > 64) {
    if (length > 64) {
      const __m512i rest =
          _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(kAllBytes, _mm512_load_si512(rows[0] + 64), source),
                          _mm512_load_si512(rows[1] + 64));
      _mm512_mask_storeu_epi8(out + 64, _bzhi_u64(kAllBytes, static_cast<unsigned>(length - 64)), rest);
    }
  }
  out += length;
  if (column.ends != nullptr) column.ends[index] = static_cast<std::size_t>(out - column.first) >> column.unitShift;
  return out;
}

// Eight values of 32 bits or fewer, as magnitudes in 32-bit lanes and a
// mask of the negative ones.
struct EightMagnitudes {
  __m256i magnitudes;
  std::uint32_t negatives;  // bit k: value k is negative
};

template <typename Int>
GROUPING_TARGET_AVX512 inline EightMagnitudes LoadEight(const Int* values) noexcept {
  static_assert(sizeof(Int) <= 4);
  __m256i wide;
  if constexpr (sizeof(Int) == 4) {
    wide = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
  } else if constexpr (sizeof(Int) == 2) {
    const __m128i narrow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
    wide = std::is_signed_v<Int> ? _mm256_cvtepi16_epi32(narrow) : _mm256_cvtepu16_epi32(narrow);
  } else {
    const __m128i narrow = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values));
    wide = std::is_signed_v<Int> ? _mm256_cvtepi8_epi32(narrow) : _mm256_cvtepu8_epi32(narrow);
  }
  if constexpr (std::is_signed_v<Int>) {
    // The magnitude of -2^31 is 2^31 as an unsigned lane.
    return {_mm256_abs_epi32(wide), static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(wide)))};
  } else {
    return {wide, 0};
  }
}

// The digits of eight magnitudes below 2^32, four in each of two vectors:
// value 2j's digits 4 to 19 in the first's bytes 16j to 16j + 15, value
// 2j + 1's in the second's. The magnitude is cut by 10^8 into two blocks
// (the splits' 32-bit reciprocal, exact for every 32-bit input), which
// DigitsOfBlocks takes from neighbouring 64-bit lanes.
GROUPING_TARGET_AVX512 inline void DigitsOfEight(__m256i magnitudes, __m512i (&digits)[2]) noexcept {
  constexpr Reciprocal32 kByBlock = DeriveReciprocal32(100000000);
  const __m512i wide = _mm512_maskz_cvtepu32_epi64(kAllQwords, magnitudes);
  const __m512i middle = _mm512_maskz_srli_epi64(
      kAllQwords, _mm512_maskz_mul_epu32(kAllQwords, wide, _mm512_set1_epi64(kByBlock.multiplier)), kByBlock.shift);
  const __m512i low = _mm512_sub_epi64(wide, _mm512_maskz_mul_epu32(kAllQwords, middle, _mm512_set1_epi64(100000000)));
  digits[0] = DigitsOfBlocks(_mm512_maskz_unpacklo_epi64(kAllQwords, middle, low));
  digits[1] = DigitsOfBlocks(_mm512_maskz_unpackhi_epi64(kAllQwords, middle, low));
}

// The digit vector of value kValue of DigitsOfEight's eight as PutText
// reads it: its 16-byte lane rotated to bytes 16 to 31. Byte 0 is then the
// lane before it's first byte, the digit 4 of a value below 2^32: zero.
template <unsigned kValue>
GROUPING_TARGET_AVX512 inline __m512i SourceOfEighth(const __m512i (&digits)[2]) noexcept {
  constexpr unsigned kLane = kValue / 2;
  const __m512i lanes = digits[kValue % 2];
  if constexpr (kLane == 1) {
    return lanes;
  } else {
    return _mm512_maskz_alignr_epi64(kAllQwords, lanes, lanes, (2 * kLane + 6) % 8);
  }
}

// `between` and the texts of values kValue to 7 of DigitsOfEight's eight;
// `nonzeroBytes` are its vectors' masks of bytes that are not zero, with
// the last byte of every lane set, so that zero is written as one digit.
template <std::size_t kStoreBytes, bool kBetween, unsigned kValue = 0>
GROUPING_TARGET_AVX512 inline unsigned char* PutEightTexts(const Avx512Column& column, unsigned char* out,
                                                           std::size_t index, const __m512i (&digits)[2],
                                                           const std::uint64_t (&nonzeroBytes)[2],
                                                           std::uint32_t negatives) noexcept {
  constexpr unsigned kLane = kValue / 2;
  // LayoutIndex, at the width of an address.
  const auto firstDigit = _tzcnt_u64(nonzeroBytes[kValue % 2] >> (16 * kLane));
  const std::size_t layout = 2 * (std::size_t{4} + firstDigit) + (negatives >> kValue & 1);
  if constexpr (kBetween) out = PutBetween<(kValue > 0)>(column, out);
  out = PutText<kStoreBytes>(column, out, index + kValue, layout, SourceOfEighth<kValue>(digits));
  if constexpr (kValue + 1 < 8) {
    return PutEightTexts<kStoreBytes, kBetween, kValue + 1>(column, out, index, digits, nonzeroBytes, negatives);
  } else {
    return out;
  }
}

// Eight 64-bit values cut into blocks with 52-bit multiplies (IFMA): each
// magnitude m's leading four digits (below 1845) and two blocks of eight,
// and a mask of the negative values. m's upper half x is split by 10^8
// with the 32-bit reciprocal, which leaves t = (x mod 10^8) * 2^32 + (m's
// lower half) below 2^59: m / 10^8 = (x / 10^8) * 2^32 + t / 10^8, and
// t / 10^8 = (t >> 8) / 390625, whose input is below 2^51, as 52-bit
// inputs must be.
struct EightBlocks {
  __m512i high;
  __m512i middle;
  __m512i low;
  std::uint32_t negatives;  // bit k: value k is negative
};

// floor(n * multiplier / 2^(52 + shift)) for every n below 2^inputBits,
// exact as ExactBelow proves: a multiplier below 2^52 with that shift.
template <std::uint64_t D, unsigned kInputBits, unsigned kShift>
GROUPING_TARGET_AVX512 inline __m512i DivideBelow52(__m512i n) noexcept {
  static_assert(kInputBits <= 52);
  constexpr std::uint64_t kMultiplier = CeilPowerOfTwoOver(52 + kShift, D);
  static_assert(kMultiplier < std::uint64_t{1} << 52 && ExactBelow(kInputBits, D, kMultiplier, 52 + kShift));
  const __m512i product =
      _mm512_madd52hi_epu64(_mm512_setzero_si512(), n, _mm512_set1_epi64(static_cast<long long>(kMultiplier)));
  return _mm512_maskz_srli_epi64(kAllQwords, product, kShift);
}

template <typename Int>
GROUPING_TARGET_AVX512 inline EightBlocks SplitEight(const Int* values) noexcept {
  static_assert(sizeof(Int) == 8);
  const __m512i value = _mm512_loadu_si512(values);
  __m512i magnitude = value;
  std::uint32_t negatives = 0;
  if constexpr (std::is_signed_v<Int>) {
    negatives = _mm512_cmplt_epi64_mask(value, _mm512_setzero_si512());
    // The magnitude of -2^63 is 2^63 as an unsigned lane.
    magnitude = _mm512_maskz_abs_epi64(kAllQwords, value);
  }
  constexpr Reciprocal32 kByBlock = DeriveReciprocal32(100000000);
  const __m512i block = _mm512_set1_epi64(100000000);
  const __m512i upper = _mm512_maskz_srli_epi64(kAllQwords, magnitude, 32);
  const __m512i upperBlocks = _mm512_maskz_srli_epi64(
      kAllQwords, _mm512_maskz_mul_epu32(kAllQwords, upper, _mm512_set1_epi64(kByBlock.multiplier)), kByBlock.shift);
  const __m512i upperRest = _mm512_sub_epi64(upper, _mm512_maskz_mul_epu32(kAllQwords, upperBlocks, block));
  // t: the rest of x in the upper halves, m's lower halves below.
  const __m512i rest = _mm512_mask_blend_epi32(0x5555, _mm512_maskz_slli_epi64(kAllQwords, upperRest, 32), magnitude);
  const __m512i restBlocks = DivideBelow52<390625, 51, 18>(_mm512_maskz_srli_epi64(kAllQwords, rest, 8));
  // t - (t / 10^8) * 10^8 modulo 2^52, which holds the remainder exactly.
  const __m512i low =
      _mm512_and_si512(_mm512_madd52lo_epu64(rest, restBlocks, _mm512_set1_epi64((std::int64_t{1} << 52) - 100000000)),
                       _mm512_set1_epi64((std::int64_t{1} << 52) - 1));
  // m / 10^8, below 2^38.
  const __m512i blocks = _mm512_add_epi64(_mm512_maskz_slli_epi64(kAllQwords, upperBlocks, 32), restBlocks);
  const __m512i high = DivideBelow52<100000000, 38, 26>(blocks);
  const __m512i middle = _mm512_sub_epi64(blocks, _mm512_maskz_mul_epu32(kAllQwords, high, block));
  return {high, middle, low, negatives};
}

// The digits of SplitEight's eight values, two to a vector as
// DigitsOf lays out one in 32 bytes: values 0 and 2 in the first (bytes 0
// to 31, then 32 to 63), 4 and 6 in the second, 1 and 3 in the third, 5
// and 7 in the fourth.
GROUPING_TARGET_AVX512 inline void DigitsOfEight(const EightBlocks& blocks, __m512i (&digits)[4]) noexcept {
  const __m512i zero = _mm512_setzero_si512();
  // 16-byte lanes: [high, 0] and [middle, low] of values 2j, then 2j + 1.
  const __m512i highEven = _mm512_maskz_unpacklo_epi64(kAllQwords, blocks.high, zero);
  const __m512i highOdd = _mm512_maskz_unpackhi_epi64(kAllQwords, blocks.high, zero);
  const __m512i restEven = _mm512_maskz_unpacklo_epi64(kAllQwords, blocks.middle, blocks.low);
  const __m512i restOdd = _mm512_maskz_unpackhi_epi64(kAllQwords, blocks.middle, blocks.low);
  const __m512i firstLanes = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
  const __m512i lastLanes = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
  digits[0] = DigitsOfBlocks(_mm512_permutex2var_epi64(highEven, firstLanes, restEven));
  digits[1] = DigitsOfBlocks(_mm512_permutex2var_epi64(highEven, lastLanes, restEven));
  digits[2] = DigitsOfBlocks(_mm512_permutex2var_epi64(highOdd, firstLanes, restOdd));
  digits[3] = DigitsOfBlocks(_mm512_permutex2var_epi64(highOdd, lastLanes, restOdd));
}

// `between` and the texts of values kValue to 7 of the eight 64-bit ones;
// `nonzeroBytes` are their digit vectors' masks of bytes that are not zero.
template <std::size_t kStoreBytes, bool kBetween, unsigned kValue = 0>
GROUPING_TARGET_AVX512 inline unsigned char* PutEightWideTexts(const Avx512Column& column, unsigned char* out,
                                                               std::size_t index, const __m512i (&digits)[4],
                                                               const std::uint64_t (&nonzeroBytes)[4],
                                                               std::uint32_t negatives) noexcept {
  // Value kValue's vector and half (DigitsOfEight).
  constexpr unsigned kVector = (kValue % 2) * 2 + kValue / 4;
  constexpr bool kUpper = (kValue / 2) % 2 != 0;
  const auto nonzero = static_cast<std::uint32_t>(kUpper ? nonzeroBytes[kVector] >> 32 : nonzeroBytes[kVector]);
  __m512i source = digits[kVector];
  if constexpr (kUpper) source = _mm512_maskz_shuffle_i64x2(kAllQwords, source, source, 0x4E);
  const auto layout = static_cast<std::size_t>(LayoutIndex(LeadingZeros(nonzero), (negatives >> kValue & 1) != 0));
  if constexpr (kBetween) out = PutBetween<(kValue > 0)>(column, out);
  out = PutText<kStoreBytes>(column, out, index + kValue, layout, source);
  if constexpr (kValue + 1 < 8) {
    return PutEightWideTexts<kStoreBytes, kBetween, kValue + 1>(column, out, index, digits, nonzeroBytes, negatives);
  } else {
    return out;
  }
}

// Writes values from the first while the buffer has room for the longest
// text and `between`; returns how many it wrote. Every value's digits are
// made eight values ahead of its store, since each text's place waits on the text before it.
// kBetween: `between` is not empty.
template <std::size_t kStoreBytes, bool kBetween, typename Int>
GROUPING_TARGET_AVX512 std::size_t WriteWithAvx512Stores(const TextLayouts& layouts, const Int* values,
                                                         std::size_t count, ByteOutput& output) noexcept {
  // Locals, not the output's fields: the stores may alias those for all the
  // optimiser knows.
  const bool shortBetween = output.betweenBytes <= 64;
  const __mmask64 betweenMask = shortBetween ? _bzhi_u64(kAllBytes, static_cast<unsigned>(output.betweenBytes)) : 0;
  const Avx512Column column{layouts,          output.first,   output.ends,
                            output.unitShift, output.between, output.betweenBytes,
                            shortBetween,     betweenMask,    _mm512_maskz_loadu_epi8(betweenMask, output.between)};
  unsigned char* const last = output.last;
  const std::size_t longest = sizeof(Int) <= 4 ? layouts.longest32 : layouts.longest;
  const std::size_t worst = (kStoreBytes == 32 ? 32 : longest) + output.betweenBytes;
  unsigned char* out = output.out;
  std::size_t i = 0;
  if constexpr (sizeof(Int) <= 4) {
    constexpr std::size_t kAtOnce = 8;
    constexpr std::uint64_t kLastOfEveryLane = 0x8000800080008000;
    for (; i + kAtOnce <= count; i += kAtOnce) {
      if (static_cast<std::size_t>(last - out) < kAtOnce * worst) break;
      const EightMagnitudes eight = LoadEight(values + i);
      __m512i digits[2];
      DigitsOfEight(eight.magnitudes, digits);
      const std::uint64_t nonzeroBytes[2] = {_mm512_test_epi8_mask(digits[0], digits[0]) | kLastOfEveryLane,
                                             _mm512_test_epi8_mask(digits[1], digits[1]) | kLastOfEveryLane};
      out = PutEightTexts<kStoreBytes, kBetween>(column, out, i, digits, nonzeroBytes, eight.negatives);
    }
  } else {
    constexpr std::size_t kAtOnce = 8;
    for (; i + kAtOnce <= count; i += kAtOnce) {
      if (static_cast<std::size_t>(last - out) < kAtOnce * worst) break;
      const EightBlocks blocks = SplitEight(values + i);
      __m512i digits[4];
      DigitsOfEight(blocks, digits);
      const std::uint64_t nonzeroBytes[4] = {
          _mm512_test_epi8_mask(digits[0], digits[0]), _mm512_test_epi8_mask(digits[1], digits[1]),
          _mm512_test_epi8_mask(digits[2], digits[2]), _mm512_test_epi8_mask(digits[3], digits[3])};
      out = PutEightWideTexts<kStoreBytes, kBetween>(column, out, i, digits, nonzeroBytes, blocks.negatives);
    }
  }
  for (; i < count; ++i) {
    if (static_cast<std::size_t>(last - out) < worst) break;
    const MagnitudeParts parts = SplitMagnitude(values[i]);
    const __m256i digits = DigitsOf(parts);
    if constexpr (kBetween) out = PutBetween(column, out);
    out = PutText<kStoreBytes>(
        column, out, i,
        static_cast<std::size_t>(LayoutIndex(LeadingZeros(_mm256_test_epi8_mask(digits, digits)), parts.negative != 0)),
        _mm512_castsi256_si512(digits));
  }
  output.out = out;
  return i;
}

// A call without `between` takes a kernel with no code for it.
template <std::size_t kStoreBytes, typename Int>
std::size_t WriteWithAvx512Between(const TextLayouts& layouts, const Int* values, std::size_t count,
                                   ByteOutput& output) noexcept {
  return output.betweenBytes == 0 ? WriteWithAvx512Stores<kStoreBytes, false>(layouts, values, count, output)
                                  : WriteWithAvx512Stores<kStoreBytes, true>(layouts, values, count, output);
}

template <typename Int>
std::size_t WriteWithAvx512(const TextLayouts& layouts, const Int* values, std::size_t count,
                            ByteOutput& output) noexcept {
  const std::size_t longest = sizeof(Int) <= 4 ? layouts.longest32 : layouts.longest;
  if (longest <= 32) return WriteWithAvx512Between<32>(layouts, values, count, output);
  if (longest <= 64) return WriteWithAvx512Between<64>(layouts, values, count, output);
  return WriteWithAvx512Between<128>(layouts, values, count, output);
}

}  // namespace grouping::detail::simd

#endif
