// The 64-byte vector writer: every text made by one byte permutation of
// its digits and one addition (text_layouts.h); a style's texts of up to 32
// bytes stored whole, as the 32-byte writer stores them (what a store puts
// past a text, the next text overwrites, and the writer stops while the
// buffer has room for the store), longer ones under a mask of their length.
// Values of 32 bits or fewer go two at a time through the digit vector, as
// in the 32-byte writer.
//
// Not part of the stable interface.
#pragma once

#include "grouping/detail/simd/cpu_features.h"

#if GROUPING_X86_VECTOR_WRITERS

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// `between` in front of every text but the first.
GROUPING_TARGET_AVX512 inline unsigned char* PutBetween(const Avx512Column& column, unsigned char* out) noexcept {
  if (column.betweenBytes == 0 || out == column.first) return out;
  if (column.shortBetween) {
    _mm512_mask_storeu_epi8(out, column.betweenMask, column.between);
  } else {
    std::memcpy(out, column.betweenUnits, column.betweenBytes);
  }
  return out + column.betweenBytes;
}

// One text from its layout and the digit vector its sources read
// (digits_x86.h: digits 4 to 19 in bytes 16 to 31, byte 0 zero); then its
// end. kStoreBytes, from the style's longest text: 32, one whole 32-byte
// store, whose bytes past the text the next text overwrites; 64 or 128,
// one or two 64-byte stores under the mask of the text's length.
template <std::size_t kStoreBytes>
GROUPING_TARGET_AVX512 inline unsigned char* PutText(const Avx512Column& column, unsigned char* out, std::size_t index,
                                                     int layout, __m256i digits) noexcept {
  const std::uint8_t(&rows)[3][kRowBytes] = column.layouts.rows[layout];
  const unsigned length = column.layouts.length[layout];
  // Every source is below 32: the upper half, left undefined, is never
  // read. (The zeroing forms below: g++ 12 warns of the undefined vector
  // inside the plain ones.)
  const __m512i source = _mm512_castsi256_si512(digits);
  const __m512i text = _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(kAllBytes, _mm512_load_si512(rows[0]), source),
                                       _mm512_load_si512(rows[1]));
  if constexpr (kStoreBytes == 32) {
    // (Under a constant mask, which stays in its register: g++ 12 warns of
    // an undefined vector inside the cast to 32 bytes.)
    _mm512_mask_storeu_epi8(out, __mmask64{0xFFFFFFFF}, text);
  } else {
    _mm512_mask_storeu_epi8(out, _bzhi_u64(kAllBytes, length), text);
  }
  if constexpr (kStoreBytes > 64) {
    if (length > 64) {
      const __m512i rest =
          _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(kAllBytes, _mm512_load_si512(rows[0] + 64), source),
                          _mm512_load_si512(rows[1] + 64));
      _mm512_mask_storeu_epi8(out + 64, _bzhi_u64(kAllBytes, length - 64), rest);
    }
  }
  out += length;
  if (column.ends != nullptr) column.ends[index] = static_cast<std::size_t>(out - column.first) >> column.unitShift;
  return out;
}

// Writes values from the first while the buffer has room for the longest
// text and `between`; returns how many it wrote. Values of 32 bits or
// fewer go two at a time through the digit vector, and every value's digits
// are made a pair or four values ahead of its store, since each text's
// place waits on the text before it.
template <std::size_t kStoreBytes, typename Int>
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
    constexpr std::size_t kPairs = 2;
    for (; i + 2 * kPairs <= count; i += 2 * kPairs) {
      if (static_cast<std::size_t>(last - out) < 2 * kPairs * worst) break;
      MagnitudeParts parts[2 * kPairs];
      __m256i digits[kPairs];
      std::uint32_t nonzeroBytes[kPairs];
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kPairs; ++k) {
        parts[2 * k] = SplitMagnitude(values[i + 2 * k]);
        parts[2 * k + 1] = SplitMagnitude(values[i + 2 * k + 1]);
        digits[k] = DigitsOfPair(parts[2 * k], parts[2 * k + 1]);
        nonzeroBytes[k] = static_cast<std::uint32_t>(_mm256_test_epi8_mask(digits[k], digits[k]));
      }
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kPairs; ++k) {
        // The first value's digits from bytes 0 to 15 moved to 16 to 31,
        // where the layouts read digits 4 to 19 and the second value's
        // already are (byte 0, the first's digit 4, is zero below 10^10).
        out = PutBetween(column, out);
        out = PutText<kStoreBytes>(column, out, i + 2 * k,
                                   LayoutIndex(FirstLeadingZeros(nonzeroBytes[k]), parts[2 * k].negative != 0),
                                   _mm256_permute4x64_epi64(digits[k], 0x44));
        out = PutBetween(column, out);
        out = PutText<kStoreBytes>(column, out, i + 2 * k + 1,
                                   LayoutIndex(SecondLeadingZeros(nonzeroBytes[k]), parts[2 * k + 1].negative != 0),
                                   digits[k]);
      }
    }
  } else {
    constexpr std::size_t kAtOnce = 4;
    for (; i + kAtOnce <= count; i += kAtOnce) {
      if (static_cast<std::size_t>(last - out) < kAtOnce * worst) break;
      MagnitudeParts parts[kAtOnce];
      __m256i digits[kAtOnce];
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kAtOnce; ++k) {
        parts[k] = SplitMagnitude(values[i + k]);
        digits[k] = DigitsOf(parts[k]);
      }
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kAtOnce; ++k) {
        out = PutBetween(column, out);
        out = PutText<kStoreBytes>(
            column, out, i + k,
            LayoutIndex(LeadingZeros(_mm256_test_epi8_mask(digits[k], digits[k])), parts[k].negative != 0), digits[k]);
      }
    }
  }
  for (; i < count; ++i) {
    if (static_cast<std::size_t>(last - out) < worst) break;
    const MagnitudeParts parts = SplitMagnitude(values[i]);
    const __m256i digits = DigitsOf(parts);
    out = PutBetween(column, out);
    out = PutText<kStoreBytes>(
        column, out, i, LayoutIndex(LeadingZeros(_mm256_test_epi8_mask(digits, digits)), parts.negative != 0), digits);
  }
  output.out = out;
  return i;
}

template <typename Int>
std::size_t WriteWithAvx512(const TextLayouts& layouts, const Int* values, std::size_t count,
                            ByteOutput& output) noexcept {
  const std::size_t longest = sizeof(Int) <= 4 ? layouts.longest32 : layouts.longest;
  if (longest <= 32) return WriteWithAvx512Stores<32>(layouts, values, count, output);
  if (longest <= 64) return WriteWithAvx512Stores<64>(layouts, values, count, output);
  return WriteWithAvx512Stores<128>(layouts, values, count, output);
}

}  // namespace grouping::detail::simd

#endif
