// The 64-byte vector writer: every text made by one byte permutation of
// its digits and one addition (text_layouts.h), stored under a mask of its
// length, so that nothing past a text is stored.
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

// Writes values from the first while the buffer has room for the longest
// text and `between`; returns how many it wrote.
template <typename Int>
GROUPING_TARGET_AVX512 std::size_t WriteWithAvx512(const TextLayouts& layouts, const Int* values, std::size_t count,
                                                   ByteOutput& output) noexcept {
  constexpr __mmask64 kAll = ~std::uint64_t{0};
  // Locals, not the output's fields: the stores may alias those for all the
  // optimiser knows.
  unsigned char* const first = output.first;
  unsigned char* const last = output.last;
  std::size_t* const ends = output.ends;
  const unsigned unitShift = output.unitShift;
  const unsigned char* const betweenUnits = output.between;
  const std::size_t betweenBytes = output.betweenBytes;
  const std::size_t longest = sizeof(Int) <= 4 ? layouts.longest32 : layouts.longest;
  const bool shortBetween = betweenBytes <= 64;
  // A mask of the first `betweenBytes` bytes, where that is at most 64.
  const __mmask64 betweenMask = shortBetween ? _bzhi_u64(kAll, static_cast<unsigned>(betweenBytes)) : 0;
  const __m512i between = _mm512_maskz_loadu_epi8(betweenMask, betweenUnits);
  const std::size_t worst = longest + betweenBytes;
  unsigned char* out = output.out;
  std::size_t i = 0;
  for (; i < count; ++i) {
    if (static_cast<std::size_t>(last - out) < worst) break;
    if (betweenBytes != 0 && out != first) {
      if (shortBetween) {
        _mm512_mask_storeu_epi8(out, betweenMask, between);
      } else {
        std::memcpy(out, betweenUnits, betweenBytes);
      }
      out += betweenBytes;
    }
    const MagnitudeParts parts = SplitMagnitude(values[i]);
    const __m256i digits = DigitsOf(parts);
    const int layout = LayoutIndex(LeadingZeros(_mm256_test_epi8_mask(digits, digits)), parts.negative != 0);
    const std::uint8_t(&rows)[3][kRowBytes] = layouts.rows[layout];
    const unsigned length = layouts.length[layout];
    // (The zeroing forms throughout: g++ 12 warns of the undefined vector
    // inside the plain ones.)
    const __m512i source = _mm512_maskz_broadcast_i64x4(0xFF, digits);
    const __m512i text = _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(kAll, _mm512_load_si512(rows[0]), source),
                                         _mm512_load_si512(rows[1]));
    _mm512_mask_storeu_epi8(out, _bzhi_u64(kAll, length), text);
    if (length > 64) {
      const __m512i rest = _mm512_add_epi8(_mm512_maskz_permutexvar_epi8(kAll, _mm512_load_si512(rows[0] + 64), source),
                                           _mm512_load_si512(rows[1] + 64));
      _mm512_mask_storeu_epi8(out + 64, _bzhi_u64(kAll, length - 64), rest);
    }
    out += length;
    if (ends != nullptr) ends[i] = static_cast<std::size_t>(out - first) >> unitShift;
  }
  output.out = out;
  return i;
}

}  // namespace grouping::detail::simd

#endif
