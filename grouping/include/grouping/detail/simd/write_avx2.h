// The 32-byte vector writer: every 32 bytes of a text made by two in-lane
// byte shuffles of its digits and one addition (text_layouts.h), stored
// whole; what a store puts past a text, the next text overwrites, and the
// writer stops while the buffer still has room for its longest store.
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

// kVectors: 32-byte stores per text, for the style's longest text.
template <std::size_t kVectors, typename Int>
GROUPING_TARGET_AVX2 std::size_t WriteWithAvx2Stores(const TextLayouts& layouts, const Int* values, std::size_t count,
                                                     ByteOutput& output) noexcept {
  // Locals, not the output's fields: the stores may alias those for all the
  // optimiser knows.
  unsigned char* const first = output.first;
  unsigned char* const last = output.last;
  std::size_t* const ends = output.ends;
  const unsigned unitShift = output.unitShift;
  const unsigned char* const betweenUnits = output.between;
  const std::size_t betweenBytes = output.betweenBytes;
  const bool shortBetween = betweenBytes <= 32;
  __m256i between = _mm256_setzero_si256();
  if (shortBetween && betweenBytes != 0) {
    alignas(32) unsigned char bytes[32] = {};
    std::memcpy(bytes, betweenUnits, betweenBytes);
    between = _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
  }
  const std::size_t worst = std::size_t{32} * kVectors + (shortBetween ? 32 : betweenBytes);
  unsigned char* out = output.out;
  std::size_t i = 0;
  for (; i < count; ++i) {
    if (static_cast<std::size_t>(last - out) < worst) break;
    if (betweenBytes != 0 && out != first) {
      if (shortBetween) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), between);
      } else {
        std::memcpy(out, betweenUnits, betweenBytes);
      }
      out += betweenBytes;
    }
    const MagnitudeParts parts = SplitMagnitude(values[i]);
    const __m256i digits = DigitsOf(parts);
    const auto zeroBytes =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(digits, _mm256_setzero_si256())));
    const int layout = LayoutIndex(LeadingZeros(~zeroBytes), parts.negative != 0);
    const std::uint8_t(&rows)[3][kRowBytes] = layouts.rows[layout];
    // Each 16-byte lane of digits in both lanes, for the in-lane shuffles:
    // digits 4 to 19 from the upper, 0 to 3 from the lower.
    const __m256i lowDigits = _mm256_permute4x64_epi64(digits, 0xEE);
    const __m256i highDigits = _mm256_permute4x64_epi64(digits, 0x44);
    for (std::size_t v = 0; v < kVectors; ++v) {
      const auto* lowSources = reinterpret_cast<const __m256i*>(rows[0] + 32 * v);
      const auto* highSources = reinterpret_cast<const __m256i*>(rows[1] + 32 * v);
      const auto* addends = reinterpret_cast<const __m256i*>(rows[2] + 32 * v);
      __m256i text = _mm256_shuffle_epi8(lowDigits, _mm256_load_si256(lowSources));
      // Digits 0 to 3 are zeros in a value of 32 bits or fewer.
      if constexpr (sizeof(Int) > 4)
        text = _mm256_or_si256(text, _mm256_shuffle_epi8(highDigits, _mm256_load_si256(highSources)));
      text = _mm256_add_epi8(text, _mm256_load_si256(addends));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v), text);
    }
    out += layouts.length[layout];
    if (ends != nullptr) ends[i] = static_cast<std::size_t>(out - first) >> unitShift;
  }
  output.out = out;
  return i;
}

// Writes values from the first while the buffer has room for the stores
// of the longest text and of `between`; returns how many it wrote.
template <typename Int>
std::size_t WriteWithAvx2(const TextLayouts& layouts, const Int* values, std::size_t count,
                          ByteOutput& output) noexcept {
  switch ((layouts.longest + 31) / 32) {
    case 1: return WriteWithAvx2Stores<1>(layouts, values, count, output);
    case 2: return WriteWithAvx2Stores<2>(layouts, values, count, output);
    case 3: return WriteWithAvx2Stores<3>(layouts, values, count, output);
    default: return WriteWithAvx2Stores<4>(layouts, values, count, output);
  }
}

}  // namespace grouping::detail::simd

#endif
