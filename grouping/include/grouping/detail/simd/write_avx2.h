// The 32-byte vector writer: every 32 bytes of a text made by two in-lane
// byte shuffles of its digits and one addition (text_layouts.h), stored
// whole; what a store puts past a text, the next text overwrites, and the
// writer stops while the buffer still has room for its longest store.
// Values of 32 bits or fewer go two at a time through the digit vector.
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

// What stays the same for every text of one call.
struct Avx2Column {
  const TextLayouts& layouts;
  unsigned char* first;
  std::size_t* ends;
  unsigned unitShift;
  const unsigned char* betweenUnits;
  std::size_t betweenBytes;
  bool shortBetween;
  __m256i between;
};

// The column's output, with a `between` of up to 32 bytes in a vector.
GROUPING_TARGET_AVX2 inline Avx2Column MakeAvx2Column(const TextLayouts& layouts, const ByteOutput& output) noexcept {
  Avx2Column column{layouts,
                    output.first,
                    output.ends,
                    output.unitShift,
                    output.between,
                    output.betweenBytes,
                    output.betweenBytes <= 32,
                    _mm256_setzero_si256()};
  if (column.shortBetween && column.betweenBytes != 0) {
    alignas(32) unsigned char bytes[32] = {};
    std::memcpy(bytes, column.betweenUnits, column.betweenBytes);
    column.between = _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes));
  }
  return column;
}

// `between` in front of every text but the first.
GROUPING_TARGET_AVX2 inline unsigned char* PutBetween(const Avx2Column& column, unsigned char* out) noexcept {
  if (column.betweenBytes == 0 || out == column.first) return out;
  if (column.shortBetween) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), column.between);
  } else {
    std::memcpy(out, column.betweenUnits, column.betweenBytes);
  }
  return out + column.betweenBytes;
}

// One text from its layout: `lowDigits` holds digits 4 to 19 in both
// lanes, `highDigits` digits 0 to 3 (read where kHigh: values of more than
// 32 bits); then its end.
// One text from its layout, without its end (PutText).
template <std::size_t kVectors, bool kHigh>
GROUPING_TARGET_AVX2 inline unsigned char* PutLayout(const Avx2Column& column, unsigned char* out, int layout,
                                                     __m256i lowDigits, __m256i highDigits) noexcept {
  const std::uint8_t(&rows)[3][kRowBytes] = column.layouts.rows[layout];
  for (std::size_t v = 0; v < kVectors; ++v) {
    const auto* lowSources = reinterpret_cast<const __m256i*>(rows[0] + 32 * v);
    const auto* highSources = reinterpret_cast<const __m256i*>(rows[1] + 32 * v);
    const auto* addends = reinterpret_cast<const __m256i*>(rows[2] + 32 * v);
    __m256i text = _mm256_shuffle_epi8(lowDigits, _mm256_load_si256(lowSources));
    if constexpr (kHigh) text = _mm256_or_si256(text, _mm256_shuffle_epi8(highDigits, _mm256_load_si256(highSources)));
    text = _mm256_add_epi8(text, _mm256_load_si256(addends));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v), text);
  }
  return out + column.layouts.length[layout];
}

template <std::size_t kVectors, bool kHigh>
GROUPING_TARGET_AVX2 inline unsigned char* PutText(const Avx2Column& column, unsigned char* out, std::size_t index,
                                                   int layout, __m256i lowDigits, __m256i highDigits) noexcept {
  out = PutLayout<kVectors, kHigh>(column, out, layout, lowDigits, highDigits);
  if (column.ends != nullptr) column.ends[index] = static_cast<std::size_t>(out - column.first) >> column.unitShift;
  return out;
}

// The text of one value whose digits DigitsOf made.
template <std::size_t kVectors, bool kHigh>
GROUPING_TARGET_AVX2 inline unsigned char* PutValueText(const Avx2Column& column, unsigned char* out, std::size_t index,
                                                        MagnitudeParts parts, __m256i digits,
                                                        std::uint32_t nonzeroBytes) noexcept {
  // Each 16-byte lane of digits in both lanes, for the in-lane shuffles:
  // digits 4 to 19 from the upper, 0 to 3 from the lower.
  return PutText<kVectors, kHigh>(column, out, index, LayoutIndex(LeadingZeros(nonzeroBytes), parts.negative != 0),
                                  _mm256_permute4x64_epi64(digits, 0xEE), _mm256_permute4x64_epi64(digits, 0x44));
}

// kVectors: 32-byte stores per text, for the style's longest text of an
// Int.
template <std::size_t kVectors, typename Int>
GROUPING_TARGET_AVX2 std::size_t WriteWithAvx2Stores(const TextLayouts& layouts, const Int* values, std::size_t count,
                                                     ByteOutput& output) noexcept {
  // Locals, not the output's fields: the stores may alias those for all the
  // optimiser knows.
  Avx2Column column = MakeAvx2Column(layouts, output);
  unsigned char* const last = output.last;
  const std::size_t worst = std::size_t{32} * kVectors + (column.shortBetween ? 32 : column.betweenBytes);
  unsigned char* out = output.out;
  std::size_t i = 0;
  if constexpr (sizeof(Int) <= 4) {
    // Two pairs at a time, so that the next values' digits are made while
    // the first is stored: each text's place waits on the one before.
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
        nonzeroBytes[k] = NonzeroBytes(digits[k]);
      }
      const __m256i none = _mm256_setzero_si256();
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kPairs; ++k) {
        out = PutBetween(column, out);
        out = PutText<kVectors, false>(column, out, i + 2 * k,
                                       LayoutIndex(FirstLeadingZeros(nonzeroBytes[k]), parts[2 * k].negative != 0),
                                       _mm256_permute4x64_epi64(digits[k], 0x44), none);
        out = PutBetween(column, out);
        out = PutText<kVectors, false>(column, out, i + 2 * k + 1,
                                       LayoutIndex(SecondLeadingZeros(nonzeroBytes[k]), parts[2 * k + 1].negative != 0),
                                       _mm256_permute4x64_epi64(digits[k], 0xEE), none);
      }
    }
  }
  if constexpr (sizeof(Int) > 4) {
    // Four at a time here, so that the next values' digits are made while
    // the first is stored: each text's place waits on the one before.
    constexpr std::size_t kAtOnce = 4;
    for (; i + kAtOnce <= count; i += kAtOnce) {
      if (static_cast<std::size_t>(last - out) < kAtOnce * worst) break;
      MagnitudeParts parts[kAtOnce];
      __m256i digits[kAtOnce];
      std::uint32_t nonzeroBytes[kAtOnce];
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kAtOnce; ++k) {
        parts[k] = SplitMagnitude(values[i + k]);
        digits[k] = DigitsOf(parts[k]);
        nonzeroBytes[k] = NonzeroBytes(digits[k]);
      }
#pragma GCC unroll 4
      for (std::size_t k = 0; k < kAtOnce; ++k) {
        out = PutBetween(column, out);
        out = PutValueText<kVectors, true>(column, out, i + k, parts[k], digits[k], nonzeroBytes[k]);
      }
    }
  }
  for (; i < count; ++i) {
    if (static_cast<std::size_t>(last - out) < worst) break;
    const MagnitudeParts parts = SplitMagnitude(values[i]);
    const __m256i digits = DigitsOf(parts);
    out = PutBetween(column, out);
    out = PutValueText<kVectors, (sizeof(Int) > 4)>(column, out, i, parts, digits, NonzeroBytes(digits));
  }
  output.out = out;
  return i;
}

// Writes values from the first while the buffer has room for the stores
// of the longest text and of `between`; returns how many it wrote.
template <typename Int>
std::size_t WriteWithAvx2(const TextLayouts& layouts, const Int* values, std::size_t count,
                          ByteOutput& output) noexcept {
  switch (((sizeof(Int) <= 4 ? layouts.longest32 : layouts.longest) + 31) / 32) {
    case 1: return WriteWithAvx2Stores<1>(layouts, values, count, output);
    case 2: return WriteWithAvx2Stores<2>(layouts, values, count, output);
    case 3: return WriteWithAvx2Stores<3>(layouts, values, count, output);
    default: return WriteWithAvx2Stores<4>(layouts, values, count, output);
  }
}

// ---- Amounts: an integer part written as an integer is, then its tail
// (text_layouts.h, AmountTails).

// An amount as the writer below takes it: the magnitude of its units, at
// two fraction digits or none.
struct AmountParts {
  std::uint64_t units;
  std::uint32_t fractionDigits;  // 2 or 0
  std::uint32_t negative;        // 1 or 0
};

// An amount's integer part from its layout (PutLayout's digits), then its
// tail (`tail`'s bytes, of which `tailBytes` count) and its end.
template <std::size_t kVectors, bool kHigh, bool kPlain>
GROUPING_TARGET_AVX2 inline unsigned char* PutAmountText(const Avx2Column& column, unsigned char* out,
                                                         std::size_t index, int layout, __m256i lowDigits,
                                                         __m256i highDigits, __m128i tail,
                                                         std::size_t tailBytes) noexcept {
  out = PutLayout<kVectors, kHigh>(column, out, layout, lowDigits, highDigits);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), tail);
  out += tailBytes;
  if (!kPlain && column.ends != nullptr)
    column.ends[index] = static_cast<std::size_t>(out - column.first) >> column.unitShift;
  return out;
}

// An amount of any units: the integer part's twenty digits, and its tail
// from the table.
template <std::size_t kVectors, bool kPlain>
GROUPING_TARGET_AVX2 inline unsigned char* PutWideAmountText(const Avx2Column& column, const AmountTails& tails,
                                                             unsigned char* out, std::size_t index,
                                                             AmountParts amount) noexcept {
  const bool cents = amount.fractionDigits != 0;
  const std::uint64_t integer = cents ? amount.units / 100 : amount.units;
  const auto tail = cents ? static_cast<std::uint32_t>(amount.units % 100) : kNoTail;
  const __m256i digits = DigitsOf(SplitMagnitude(integer));
  return PutAmountText<kVectors, true, kPlain>(
      column, out, index, LayoutIndex(LeadingZeros(NonzeroBytes(digits)), amount.negative != 0),
      _mm256_permute4x64_epi64(digits, 0xEE), _mm256_permute4x64_epi64(digits, 0x44),
      _mm_load_si128(reinterpret_cast<const __m128i*>(tails.bytes[tail])), tails.length[tail]);
}

// Four cents below 10^16 units (kFourUnitsBound) as the writer below
// takes them: their magnitudes in one vector, in the lanes DigitsOfFour
// reads (value 0 in lane 0, 2 in lane 1, 1 in lane 2, 3 in lane 3), and
// bit j of `negative` set where the value in lane j is negative.
struct FourCents {
  __m256i units;
  std::uint32_t negative;
};

// The lane of value k (0 to 3) of four in FourCents.
constexpr unsigned LaneOfFour(unsigned k) noexcept { return (k & 1) << 1 | k >> 1; }

// FourCents from four amounts' parts, all of them cents below 10^16.
GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 FourCents FourCentsOf(const AmountParts (&parts)[4]) noexcept {
  std::uint32_t negative = 0;
  for (unsigned k = 0; k < 4; ++k) negative |= parts[k].negative << LaneOfFour(k);
  return {_mm256_set_epi64x(static_cast<long long>(parts[3].units), static_cast<long long>(parts[1].units),
                            static_cast<long long>(parts[2].units), static_cast<long long>(parts[0].units)),
          negative};
}

// Four doubles (their bits) rounded to cents with ties to even, exactly
// as RoundFixed rounds them at two digits, where all four are below 10^14
// in magnitude (else false): m 2^-s (m below 2^53, s at least 6) has the
// integer part m >> s, and its fraction f = m mod 2^s times 100 is below
// 2^60, so that the cents and the remainder they leave are one 64-bit
// product's bits above and below s; at s of 64 and more, the value is
// below half a cent. The sign is the sign bit's, as Write's. Each lane
// on its own: the cents come in the lanes of the doubles.
GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 bool RoundFourToCents(__m256i all, FourCents& four) noexcept {
  const __m256i magnitudeBits = _mm256_and_si256(all, _mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  // Non-negative doubles' bits order as their values do (a NaN's above
  // every other's).
  constexpr long long kLimitBits = 0x42D6BCC41E900000;  // 1e14
  const __m256i below = _mm256_cmpgt_epi64(_mm256_set1_epi64x(kLimitBits), magnitudeBits);
  if (_mm256_movemask_pd(_mm256_castsi256_pd(below)) != 0xF) return false;
  const __m256i one = _mm256_set1_epi64x(1);
  const __m256i exponentBits = _mm256_srli_epi64(magnitudeBits, 52);
  const __m256i normal = _mm256_cmpgt_epi64(exponentBits, _mm256_setzero_si256());
  const __m256i m = _mm256_or_si256(_mm256_and_si256(all, _mm256_set1_epi64x(0xFFFFFFFFFFFFF)),
                                    _mm256_and_si256(normal, _mm256_set1_epi64x(0x10000000000000)));
  // s = 1075 - the exponent's bits, 1074 for a subnormal.
  const __m256i shift =
      _mm256_sub_epi64(_mm256_set1_epi64x(1075), _mm256_or_si256(exponentBits, _mm256_andnot_si256(normal, one)));
  // Shifts of 64 and more give zeros: integer part 0, every bit fraction.
  const __m256i integer = _mm256_srlv_epi64(m, shift);
  const __m256i fractionMask = _mm256_sub_epi64(_mm256_sllv_epi64(one, shift), one);
  const __m256i fraction = _mm256_and_si256(m, fractionMask);
  const __m256i product = _mm256_add_epi64(
      _mm256_add_epi64(_mm256_slli_epi64(fraction, 6), _mm256_slli_epi64(fraction, 5)), _mm256_slli_epi64(fraction, 2));
  const __m256i cents = _mm256_srlv_epi64(product, shift);
  const __m256i rest = _mm256_and_si256(product, fractionMask);
  const __m256i half = _mm256_sllv_epi64(one, _mm256_sub_epi64(shift, one));
  const __m256i above = _mm256_cmpgt_epi64(rest, half);
  const __m256i tieToOdd =
      _mm256_and_si256(_mm256_cmpeq_epi64(rest, half), _mm256_cmpeq_epi64(_mm256_and_si256(cents, one), one));
  const __m256i up =
      _mm256_and_si256(_mm256_or_si256(above, tieToOdd), _mm256_cmpgt_epi64(_mm256_set1_epi64x(64), shift));
  const __m256i hundreds = _mm256_add_epi64(
      _mm256_add_epi64(_mm256_slli_epi64(integer, 6), _mm256_slli_epi64(integer, 5)), _mm256_slli_epi64(integer, 2));
  // (up is -1 where the cents round up; a carry into the integer part
  // is the same sum.)
  const __m256i units = _mm256_sub_epi64(_mm256_add_epi64(hundreds, cents), up);
  const __m256i taken = _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(kFourUnitsBound)), units);
  if (_mm256_movemask_pd(_mm256_castsi256_pd(taken)) != 0xF) return false;
  four = {units, static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(all)))};
  return true;
}

// One text of cents from its layout: `digits` holds digits 4 to 19 of its
// units in both lanes.
template <std::size_t kVectors, bool kPlain>
GROUPING_TARGET_AVX2 inline unsigned char* PutCentsText(const Avx2Column& column, const CentsLayouts& cents,
                                                        unsigned char* out, std::size_t index, int layout,
                                                        __m256i digits) noexcept {
  const std::uint8_t(&rows)[2][kRowBytes] = cents.rows[layout];
  for (std::size_t v = 0; v < kVectors; ++v) {
    const auto* sources = reinterpret_cast<const __m256i*>(rows[0] + 32 * v);
    const auto* addends = reinterpret_cast<const __m256i*>(rows[1] + 32 * v);
    const __m256i text =
        _mm256_add_epi8(_mm256_shuffle_epi8(digits, _mm256_load_si256(sources)), _mm256_load_si256(addends));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * v), text);
  }
  out += cents.length[layout];
  if (!kPlain && column.ends != nullptr)
    column.ends[index] = static_cast<std::size_t>(out - column.first) >> column.unitShift;
  return out;
}

// Four cents' digits as DigitsOfFour makes them, the masks of their bytes
// that are not zero, and FourCents' signs.
struct FourCentsDigits {
  __m256i digits[2];
  std::uint32_t nonzeroBytes[2];
  std::uint32_t negative;
};

// The digits of four amounts, where `splitFour` takes them (else false).
template <typename V, typename SplitFour>
GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 bool MakeFourCentsDigits(const V* four, const SplitFour& splitFour,
                                                                     const DigitConstants& constants,
                                                                     FourCentsDigits& made) noexcept {
  FourCents cents{};
  if (!splitFour(four, cents)) return false;
  DigitsOfFour(cents.units, constants, made.digits);
  made.nonzeroBytes[0] = NonzeroBytes(made.digits[0]);
  made.nonzeroBytes[1] = NonzeroBytes(made.digits[1]);
  made.negative = cents.negative;
  return true;
}

// The texts of four cents, of values index to index + 3, each with
// `between` in front where not kPlain.
template <std::size_t kVectors, bool kPlain>
GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 unsigned char* PutFourCents(const Avx2Column& column,
                                                                        const CentsLayouts& cents, unsigned char* out,
                                                                        std::size_t index,
                                                                        const FourCentsDigits& four) noexcept {
#pragma GCC unroll 2
  for (unsigned k = 0; k < 2; ++k) {
    if (!kPlain) out = PutBetween(column, out);
    out = PutCentsText<kVectors, kPlain>(
        column, cents, out, index + std::size_t{2} * k,
        LayoutIndex(FirstLeadingZeros(four.nonzeroBytes[k]), (four.negative >> LaneOfFour(2 * k) & 1) != 0),
        _mm256_permute4x64_epi64(four.digits[k], 0x44));
    if (!kPlain) out = PutBetween(column, out);
    out = PutCentsText<kVectors, kPlain>(
        column, cents, out, index + std::size_t{2} * k + 1,
        LayoutIndex(SecondLeadingZeros(four.nonzeroBytes[k]), (four.negative >> LaneOfFour(2 * k + 1) & 1) != 0),
        _mm256_permute4x64_epi64(four.digits[k], 0xEE));
  }
  return out;
}

// kVectors: 32-byte stores per text of cents below 10^16 (other amounts
// take as many as the style's longest integer); kPlain: no `between` and
// no ends. `split(value, parts)` gives an amount's parts, or false for one
// this writer leaves (the caller writes it, then calls again from there);
// `splitFour(values, four)` the FourCents of four, where all four are
// cents below 10^16 (kFourUnitsBound), else false.
template <std::size_t kVectors, bool kPlain, typename V, typename Split, typename SplitFour>
GROUPING_TARGET_AVX2 std::size_t WriteAmountsWithAvx2Stores(const TextLayouts& layouts, const AmountTails& tails,
                                                            const CentsLayouts& cents, const V* values,
                                                            std::size_t count, ByteOutput& output, Split split,
                                                            SplitFour splitFour) noexcept {
  Avx2Column column = MakeAvx2Column(layouts, output);
  unsigned char* const last = output.last;
  // The stores of any integer part, tail included, past those of cents.
  const std::size_t wideVectors = (layouts.longest + 31) / 32;
  const std::size_t worst = std::size_t{32} * (wideVectors > kVectors ? wideVectors : kVectors) + kTailBytes +
                            (column.shortBetween ? 32 : column.betweenBytes);
  unsigned char* out = output.out;
  std::size_t i = 0;
  const DigitConstants constants = MakeDigitConstants();
  constexpr std::size_t kAtOnce = 4;
  while (i < count) {
    FourCentsDigits current;
    if (i + kAtOnce <= count && static_cast<std::size_t>(last - out) >= kAtOnce * worst &&
        MakeFourCentsDigits(values + i, splitFour, constants, current)) {
      // A run of fours, each four's digits made before the four in front
      // of it is stored: the stores then wait on no digit arithmetic, and
      // the next four's goes on beside them.
      for (;;) {
        FourCentsDigits next;
        const bool more = i + 2 * kAtOnce <= count && static_cast<std::size_t>(last - out) >= 2 * kAtOnce * worst &&
                          MakeFourCentsDigits(values + i + kAtOnce, splitFour, constants, next);
        out = PutFourCents<kVectors, kPlain>(column, cents, out, i, current);
        i += kAtOnce;
        if (!more) break;
        current = next;
      }
      continue;
    }
    if (static_cast<std::size_t>(last - out) < worst) break;
    AmountParts parts{};
    if (!split(values[i], parts)) break;
    if (!kPlain) out = PutBetween(column, out);
    switch (wideVectors) {
      case 1: out = PutWideAmountText<1, kPlain>(column, tails, out, i, parts); break;
      case 2: out = PutWideAmountText<2, kPlain>(column, tails, out, i, parts); break;
      case 3: out = PutWideAmountText<3, kPlain>(column, tails, out, i, parts); break;
      default: out = PutWideAmountText<4, kPlain>(column, tails, out, i, parts); break;
    }
    ++i;
  }
  output.out = out;
  return i;
}

// The writer above for the stores its cents take.
template <bool kPlain, typename V, typename Split, typename SplitFour>
std::size_t WriteAmountsWithAvx2Plain(const TextLayouts& layouts, const AmountTails& tails, const CentsLayouts& cents,
                                      const V* values, std::size_t count, ByteOutput& output, Split split,
                                      SplitFour splitFour) noexcept {
  switch ((cents.longest + 31) / 32) {
    case 1:
      return WriteAmountsWithAvx2Stores<1, kPlain>(layouts, tails, cents, values, count, output, split, splitFour);
    case 2:
      return WriteAmountsWithAvx2Stores<2, kPlain>(layouts, tails, cents, values, count, output, split, splitFour);
    case 3:
      return WriteAmountsWithAvx2Stores<3, kPlain>(layouts, tails, cents, values, count, output, split, splitFour);
    default:
      return WriteAmountsWithAvx2Stores<4, kPlain>(layouts, tails, cents, values, count, output, split, splitFour);
  }
}

// Writes amounts from the first while the buffer has room for the stores
// of the longest text and of `between`, and while `split` takes them;
// returns how many it wrote.
template <typename V, typename Split, typename SplitFour>
std::size_t WriteAmountsWithAvx2(const TextLayouts& layouts, const AmountTails& tails, const CentsLayouts& cents,
                                 const V* values, std::size_t count, ByteOutput& output, Split split,
                                 SplitFour splitFour) noexcept {
  if (output.betweenBytes == 0 && output.ends == nullptr)
    return WriteAmountsWithAvx2Plain<true>(layouts, tails, cents, values, count, output, split, splitFour);
  return WriteAmountsWithAvx2Plain<false>(layouts, tails, cents, values, count, output, split, splitFour);
}

}  // namespace grouping::detail::simd

#endif
