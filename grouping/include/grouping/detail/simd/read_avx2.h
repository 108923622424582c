// The column reader's 32-byte vector path: the next `between` found by
// comparing 32 bytes at a time with its first unit, and, in one-byte code
// units, a written text read whole in one vector. A text's length gives its
// digit count and so the place of every separator (as the parser's quick
// scan has it), so one row per length says what each of its bytes must be
// and where each digit goes; the text is checked byte by byte against the
// row in one compare, and its digits gathered into a vector of 24 digit
// places and summed by multiply-adds. Anything the row does not take (a
// text of another form, a leading zero, a negative zero, more than 19
// digits, a value out of the type's range) goes to Parser::Parse, which
// reads it or says what is wrong: whatever this path reads, Parse reads as
// the same value.
//
// Not part of the stable interface.
#pragma once

#include "grouping/detail/simd/cpu_features.h"

#if GROUPING_X86_VECTOR_WRITERS

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "grouping/detail/column_reader.h"
#include "grouping/detail/parse_tables.h"
#include "grouping/style.h"

namespace grouping::detail::simd {

// The rows of every written integer text of one style in one-byte code
// units, by the length of its digits and separators (its sign apart).
struct TextScanLayouts {
  static constexpr std::size_t kLongest = 32;  // the bytes one vector holds
  static constexpr int kPlaces = 24;           // digit places gathered, of which 19 are read

  struct alignas(32) Row {
    // Byte j of the text, less low[j], must be at most range[j]: a digit's
    // last byte less the zero's (at most 9), every other byte itself (0);
    // past the text, anything (0xFF).
    std::uint8_t low[kLongest];
    std::uint8_t range[kLongest];
    // For each digit place (the most significant first), the text byte
    // that holds it, from the low and the high 16 bytes (0x80: none).
    std::uint8_t fromLow[kLongest];
    std::uint8_t fromHigh[kLongest];
  };

  Row rows[kLongest + 1] = {};
  std::uint8_t digitCount[kLongest + 1] = {};  // 0: no written text has the length
  std::uint8_t firstDigitAt[kLongest + 1] = {};
  std::uint8_t zeroByte = 0;
  // The minus sign as the low bytes of a word.
  std::uint64_t minusWord = 0;
  std::uint64_t minusMask = 0;
  std::size_t minusLength = 0;
  bool fits = false;  // the style's minus sign fits a word
};

inline TextScanLayouts MakeTextScanLayouts(const Style& style) noexcept {
  TextScanLayouts layouts;
  const ParseTables<char> tables(style, false);
  if (tables.minusLength > 8) return layouts;
  layouts.fits = true;
  layouts.minusLength = tables.minusLength;
  for (std::size_t i = 0; i < tables.minusLength; ++i) {
    layouts.minusWord |= std::uint64_t{static_cast<unsigned char>(tables.minus[i])} << (8 * i);
    layouts.minusMask |= std::uint64_t{0xFF} << (8 * i);
  }
  const EncodedDigits<char>& digits = tables.digits;
  layouts.zeroByte = static_cast<std::uint8_t>(digits.zero);
  const EncodedScalar<char>& separator = tables.separators[0];
  for (std::size_t length = 1; length <= TextScanLayouts::kLongest; ++length) {
    const int count = tables.digitsOfLength[length];
    if (count == 0 || count >= 20) continue;
    TextScanLayouts::Row& row = layouts.rows[length];
    for (std::size_t j = 0; j < TextScanLayouts::kLongest; ++j) {
      row.range[j] = 0xFF;
      row.fromLow[j] = 0x80;
      row.fromHigh[j] = 0x80;
    }
    const std::uint64_t separators = tables.separatorsOfCount[count];
    std::size_t at = 0;
    const auto put = [&](char unit, std::uint8_t range) {
      row.low[at] = static_cast<std::uint8_t>(unit);
      row.range[at] = range;
      ++at;
    };
    for (int i = 0; i < count; ++i) {
      for (std::size_t u = 0; u + 1 < digits.length; ++u) put(digits.lead[u], 0);
      const int placeIndex = TextScanLayouts::kPlaces - count + i;
      const auto place = static_cast<std::size_t>(placeIndex);
      if (i == 0) layouts.firstDigitAt[length] = static_cast<std::uint8_t>(at);
      if (at < 16) {
        row.fromLow[place] = static_cast<std::uint8_t>(at);
      } else {
        row.fromHigh[place] = static_cast<std::uint8_t>(at - 16);
      }
      put(digits.zero, 9);
      const int left = count - 1 - i;
      if (left > 0 && (separators >> left & 1U) != 0)
        for (std::size_t u = 0; u < separator.length; ++u) put(separator.units[u], 0);
    }
    // (Every length the table gives is the length of its count's text.)
    if (at == length) layouts.digitCount[length] = static_cast<std::uint8_t>(count);
  }
  return layouts;
}

// The written text [first, last) of a number, when the row of its length
// takes it: its magnitude and sign. The buffer the text
// lies in must hold 40 bytes from `first` (a word for the sign, and a
// vector after it).
GROUPING_TARGET_AVX2 inline bool ScanWrittenTextAvx2(const TextScanLayouts& layouts, const unsigned char* first,
                                                     const unsigned char* last, std::uint64_t& magnitude,
                                                     bool& negative) noexcept {
  const auto length = static_cast<std::size_t>(last - first);
  std::uint64_t word = 0;
  std::memcpy(&word, first, sizeof word);
  negative = ((word ^ layouts.minusWord) & layouts.minusMask) == 0 && length > layouts.minusLength;
  const std::size_t signLength = negative ? layouts.minusLength : 0;
  const unsigned char* const body = first + signLength;
  const std::size_t bodyLength = length - signLength;
  if (bodyLength > TextScanLayouts::kLongest) return false;
  const std::size_t count = layouts.digitCount[bodyLength];
  if (count == 0) return false;
  const TextScanLayouts::Row& row = layouts.rows[bodyLength];
  const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(body));
  const __m256i range = _mm256_load_si256(reinterpret_cast<const __m256i*>(row.range));
  const __m256i offsets = _mm256_sub_epi8(text, _mm256_load_si256(reinterpret_cast<const __m256i*>(row.low)));
  const __m256i within = _mm256_cmpeq_epi8(_mm256_max_epu8(offsets, range), range);
  if (static_cast<std::uint32_t>(_mm256_movemask_epi8(within)) != 0xFFFFFFFFU) return false;
  // A number starts with zero only when it is zero.
  if (count > 1 && body[layouts.firstDigitAt[bodyLength]] == layouts.zeroByte) return false;
  const __m256i low = _mm256_permute2x128_si256(offsets, offsets, 0x00);
  const __m256i high = _mm256_permute2x128_si256(offsets, offsets, 0x11);
  const __m256i places =
      _mm256_or_si256(_mm256_shuffle_epi8(low, _mm256_load_si256(reinterpret_cast<const __m256i*>(row.fromLow))),
                      _mm256_shuffle_epi8(high, _mm256_load_si256(reinterpret_cast<const __m256i*>(row.fromHigh))));
  // Pairs of places, then fours, then eights: three 8-digit parts.
  const __m256i pairs = _mm256_maddubs_epi16(places, _mm256_set1_epi16(0x010A));
  const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
  const __m256i packed = _mm256_packus_epi32(fours, fours);
  const __m256i eights = _mm256_madd_epi16(packed, _mm256_set1_epi32(0x00012710));
  const auto top = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(eights));
  const auto middle = static_cast<std::uint32_t>(_mm256_extract_epi32(eights, 1));
  const auto bottom = static_cast<std::uint32_t>(_mm256_extract_epi32(eights, 4));
  magnitude = std::uint64_t{top} * 10'000'000'000'000'000U + std::uint64_t{middle} * 100'000'000U + bottom;
  return !(negative && magnitude == 0);
}

// The value of a text the row took, where the type holds it.
template <typename Int>
GROUPING_ALWAYS_INLINE bool StoreScanned(std::uint64_t magnitude, bool negative, Int& value) noexcept {
  using Unsigned = std::make_unsigned_t<Int>;
  constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  if constexpr (std::is_unsigned_v<Int>) {
    if (negative || magnitude > kMost) return false;
    value = static_cast<Int>(magnitude);
  } else {
    const std::uint64_t sign = negative ? 1 : 0;
    if (magnitude > kMost + sign) return false;
    value = static_cast<Int>(static_cast<Unsigned>((magnitude ^ (std::uint64_t{0} - sign)) + sign));
  }
  return true;
}

// The next `between` of a line, found 32 bytes at a time: a mask of the
// places of its first unit in the block last compared, each checked whole.
template <typename CharT>
class Avx2BetweenFinder {
 public:
  GROUPING_TARGET_AVX2 Avx2BetweenFinder(const CharT* first, const CharT* last,
                                         std::basic_string_view<CharT> between) noexcept
      : first_(first), last_(last), between_(between), block_(first) {
    if constexpr (sizeof(CharT) == 1) {
      firstUnit_ = _mm256_set1_epi8(static_cast<char>(between[0]));
    } else if constexpr (sizeof(CharT) == 2) {
      firstUnit_ = _mm256_set1_epi16(static_cast<short>(between[0]));
    } else {
      firstUnit_ = _mm256_set1_epi32(static_cast<int>(between[0]));
    }
    if (last - first >= kUnits) Compare(first);
  }

  // The first `between` at or after `from`, or the line's end.
  GROUPING_TARGET_AVX2 const CharT* Next(const CharT* from) noexcept {
    if (last_ - first_ < kUnits) return FindBetween(from, last_, between_);
    for (;;) {
      if (from - block_ >= kUnits) {
        if (from >= last_) return last_;
        // The last block ends at the line's end, over units compared before.
        Compare(last_ - from >= kUnits ? from : last_ - kUnits);
      }
      const auto offset = static_cast<unsigned>(from - block_) * sizeof(CharT);
      for (std::uint32_t candidates = mask_ & (~std::uint32_t{0} << offset); candidates != 0;
           candidates &= candidates - 1) {
        const CharT* at = block_ + static_cast<unsigned>(__builtin_ctz(candidates)) / sizeof(CharT);
        if (Whole(at)) return at;
      }
      if (block_ + kUnits >= last_) return last_;
      from = block_ + kUnits;
    }
  }

 private:
  static constexpr std::ptrdiff_t kUnits = 32 / static_cast<std::ptrdiff_t>(sizeof(CharT));
  // One bit of the byte mask per unit: its lowest byte's.
  static constexpr std::uint32_t kUnitBits = sizeof(CharT) == 1   ? 0xFFFFFFFFU
                                             : sizeof(CharT) == 2 ? 0x55555555U
                                                                  : 0x11111111U;

  GROUPING_TARGET_AVX2 void Compare(const CharT* block) noexcept {
    block_ = block;
    const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    __m256i same;
    if constexpr (sizeof(CharT) == 1) {
      same = _mm256_cmpeq_epi8(units, firstUnit_);
    } else if constexpr (sizeof(CharT) == 2) {
      same = _mm256_cmpeq_epi16(units, firstUnit_);
    } else {
      same = _mm256_cmpeq_epi32(units, firstUnit_);
    }
    mask_ = static_cast<std::uint32_t>(_mm256_movemask_epi8(same)) & kUnitBits;
  }

  bool Whole(const CharT* at) const noexcept {
    const std::size_t length = between_.size();
    if (static_cast<std::size_t>(last_ - at) < length) return false;
    for (std::size_t i = 1; i < length; ++i)
      if (at[i] != between_[i]) return false;
    return true;
  }

  const CharT* first_;
  const CharT* last_;
  std::basic_string_view<CharT> between_;
  const CharT* block_;
  std::uint32_t mask_ = 0;
  __m256i firstUnit_;
};

}  // namespace grouping::detail::simd

#endif  // GROUPING_X86_VECTOR_WRITERS
