// Many values at once: a column of integers or amounts (Scaled, Fixed,
// float, double) written as grouped texts into one buffer, integers with
// vector instructions where the processor has them.
// Stable interface.
//
//   static const grouping::BatchWriter<char> kColumn(grouping::Style().WithSeparator(U' '));
//   std::vector<char> line(kColumn.RoomFor<std::int64_t>(values.size(), 1));
//   auto [ptr, count, ec] = kColumn.Write(values, line, {.between = ";"});
//   // "1 234;-5;1 000 000": every text, `between` between two texts
//
// The texts lie one after another, each the exact text that
// Formatter::Write gives for its value, with the options' `between` units
// between two texts (a CSV writer's ";" or "\",\"" with quotes around the
// line, a list's ", ", a report's "\n"), and, where the options give room
// for them, the end of every text as units from the buffer's front: a
// report right-aligns a column from them, and a reader finds any text.
//
// Write never allocates, never throws and changes nothing in the writer,
// so any number of threads may share one. RoomFor(count) units always
// suffice; with less, Write writes whole texts while they fit, reports how
// many, and std::errc::value_too_large: the next call goes on from that
// value (and puts no `between` in front of its first text). What lies
// past the returned ptr in the buffer is unspecified.
//
// The writer takes the best path the processor runs, chosen once per
// process (BatchPath); every path writes the same text. On the AVX2 path,
// a column of Scaled or Fixed values of two fraction digits is written as
// cents: each value's units (a Fixed's rounded exactly, four doubles at
// once where they round to nearest with ties to even and lie below 10^14)
// in one digit vector with the integer part grouped and the fraction
// after it; Scaled and Fixed values of no fraction digits, and cents of
// 10^16 units and more, as an integer part and a fixed tail; every other
// amount (other fraction digits, a Fixed whose units pass 64 bits, an
// infinity or a NaN) by the scalar path, value by value, within the same
// call. Plain floats and doubles, and every amount on the AVX-512 path,
// are written by the scalar path. The environment
// variable GROUPING_BATCH_PATH ("scalar", "avx2", "avx512") lowers the
// choice, for measurements; a writer made with a path runs that one. A
// style whose digits are not one run of code units differing in one byte,
// or whose longest text passes 128 bytes, is written by the scalar path.
//
// A writer holds a formatter and the vector paths' tables (about 65 KB):
// make it once, in static storage or another long-lived place.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ranges>
#include <span>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "grouping/batch_options.h"
#include "grouping/concepts.h"
#include "grouping/detail/column_writer.h"
#include "grouping/detail/integer_digits.h"
#include "grouping/detail/simd/cpu_features.h"
#include "grouping/detail/simd/text_layouts.h"
#include "grouping/detail/simd/write_avx2.h"
#include "grouping/detail/simd/write_avx512.h"
#include "grouping/formatter.h"
#include "grouping/style.h"

namespace grouping {

// The ways a BatchWriter can write: the vector writers, and the scalar
// one that every processor runs.
enum class BatchPath : std::uint8_t {
  Scalar,  // Formatter::Write, value after value
  Avx2,    // 32-byte vectors (AVX2)
  Avx512,  // 64-byte vectors with byte permutes (AVX-512 F, BW, VL, VBMI and IFMA, and BMI1 and BMI2)
};

// Whether this build and processor can run a path.
inline bool BatchPathRuns(BatchPath path) noexcept {
  switch (path) {
    case BatchPath::Scalar: return true;
    case BatchPath::Avx2: return detail::simd::ProcessorRunsAvx2();
    case BatchPath::Avx512: return detail::simd::ProcessorRunsAvx512();
  }
  return false;
}

namespace detail {

// The best path the processor runs, lowered by the environment variable
// GROUPING_BATCH_PATH ("scalar", "avx2" or "avx512") for measurements and
// tests; a name the processor cannot run, or no name, leaves the best.
inline BatchPath FindBestBatchPath() noexcept {
  BatchPath best = BatchPath::Scalar;
  if (BatchPathRuns(BatchPath::Avx512)) {
    best = BatchPath::Avx512;
  } else if (BatchPathRuns(BatchPath::Avx2)) {
    best = BatchPath::Avx2;
  }
  const char* chosen = std::getenv("GROUPING_BATCH_PATH");  // NOLINT(concurrency-mt-unsafe)
  if (chosen == nullptr) return best;
  const std::string_view name(chosen);
  const BatchPath wanted = name == "scalar"   ? BatchPath::Scalar
                           : name == "avx2"   ? BatchPath::Avx2
                           : name == "avx512" ? BatchPath::Avx512
                                              : best;
  return wanted <= best && BatchPathRuns(wanted) ? wanted : best;
}

#if GROUPING_X86_VECTOR_WRITERS
// An amount's parts for the vector paths (simd::AmountParts): a Scaled or
// a Fixed of two fraction digits or none, and for a Fixed only a finite
// value whose units fit 64 bits, made by the same exact rounding as
// Write's (RoundFixed). Every other amount is left to the scalar path.
template <typename V>
GROUPING_ALWAYS_INLINE bool SplitAmount(const V& value, simd::AmountParts& parts) noexcept {
  const int digits = value.FractionDigits();
  if (digits != 2 && digits != 0) return false;
  if constexpr (kIsScaled<V>) {
    const auto [magnitude, negative] = SplitSign(value.Units());
    parts = {magnitude, static_cast<std::uint32_t>(digits), negative ? 1U : 0U};
    return true;
  } else {
    const SplitDoubleParts split = SplitDouble(static_cast<double>(value.Value()));
    if (split.symbol || split.e > 11) return false;
    const RoundedFixed rounded = RoundFixed(split.m, split.e, digits, value.GetRounding(), split.negative);
    constexpr std::uint64_t kMostWholeCents = (~std::uint64_t{0} - 99) / 100;
    if (digits == 2 && rounded.integer > kMostWholeCents) return false;
    parts = {digits == 2 ? rounded.integer * 100 + rounded.fraction : rounded.integer,
             static_cast<std::uint32_t>(digits), split.negative ? 1U : 0U};
    return true;
  }
}

// Four doubles rounded to two digits with ties to even, at once, where all
// four are below 10^14 in magnitude (simd::RoundFourToCents).
GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 bool RoundFourFixedToCents(const Fixed<double>* four,
                                                                       simd::FourCents& cents) noexcept {
  bool taken = true;
  for (int k = 0; k < 4; ++k) taken &= four[k].FractionDigits() == 2 && four[k].GetRounding() == Rounding::HalfEven;
  if (!taken) return false;
  // Made in registers, in the lanes of FourCents: a vector loaded from four
  // scalar stores would wait for them.
  const auto bits = [four](int k) { return std::bit_cast<long long>(four[k].Value()); };
  return simd::RoundFourToCents(_mm256_set_epi64x(bits(3), bits(1), bits(2), bits(0)), cents);
}

// The bytes of a Scaled<int64_t> as LoadFourCents reads them.
struct ScaledInt64Bytes {
  std::int64_t units;
  int fractionDigits;
};
static_assert(sizeof(Scaled<std::int64_t>) == 16 && sizeof(ScaledInt64Bytes) == 16);
static_assert(std::bit_cast<ScaledInt64Bytes>(Scaled<std::int64_t>(-5, 2)).units == -5 &&
                  std::bit_cast<ScaledInt64Bytes>(Scaled<std::int64_t>(-5, 2)).fractionDigits == 2,
              "a Scaled<int64_t> holds its units in bytes 0 to 7 and its fraction digits in bytes 8 to 11");

// Four Scaled<int64_t> cents from two vector loads: their units and their
// fraction digits (whose neighbouring bytes, the padding, are never read)
// taken apart by 64-bit lane, the units then landing in FourCents' lanes.
GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 bool LoadFourCents(const Scaled<std::int64_t>* four,
                                                               simd::FourCents& cents) noexcept {
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(four));
  const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(four + 2));
  const __m256i units = _mm256_unpacklo_epi64(first, second);
  // Each value's fraction digits in the even 32-bit lanes.
  const __m256i digits = _mm256_unpackhi_epi64(first, second);
  const auto twos =
      static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(digits, _mm256_set1_epi32(2)))));
  const __m256i negative = _mm256_cmpgt_epi64(_mm256_setzero_si256(), units);
  const __m256i magnitudes = _mm256_sub_epi64(_mm256_xor_si256(units, negative), negative);
  // Below the bound as signed lanes, and with the sign bit clear: that of
  // -2^63's magnitude is set.
  const __m256i inside = _mm256_andnot_si256(
      magnitudes, _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(simd::kFourUnitsBound)), magnitudes));
  if ((twos & 0x55) != 0x55 || _mm256_movemask_pd(_mm256_castsi256_pd(inside)) != 0xF) return false;
  cents = {magnitudes, static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(units)))};
  return true;
}

// Four amounts as simd::FourCents where all four are cents below 10^16
// (simd::kFourUnitsBound), else false.
template <typename V>
GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 bool SplitFourCents(const V* four, simd::FourCents& cents) noexcept {
  if constexpr (std::is_same_v<V, Scaled<std::int64_t>>) {
    return LoadFourCents(four, cents);
  } else {
    if constexpr (std::is_same_v<V, Fixed<double>>) {
      if (RoundFourFixedToCents(four, cents)) return true;
    }
    simd::AmountParts parts[4] = {};
    bool taken = true;
    for (int k = 0; k < 4; ++k) taken &= SplitAmount(four[k], parts[k]);
    if (!taken ||
        (parts[0].fractionDigits & parts[1].fractionDigits & parts[2].fractionDigits & parts[3].fractionDigits) != 2 ||
        (parts[0].units | parts[1].units | parts[2].units | parts[3].units) >= simd::kFourUnitsBound)
      return false;
    cents = simd::FourCentsOf(parts);
    return true;
  }
}

// SplitFourCents as the vector writer calls it, compiled for its processor
// (a lambda would not be, and would keep the vector code out of line).
template <typename V>
struct FourCentsSplit {
  GROUPING_ALWAYS_INLINE GROUPING_TARGET_AVX2 bool operator()(const V* four, simd::FourCents& cents) const noexcept {
    return SplitFourCents(four, cents);
  }
};
#endif

}  // namespace detail

// The path a writer made without one takes: found once per process, when
// the first such writer is made (before any thread could change the
// environment it reads).
inline BatchPath BestBatchPath() noexcept {
  static const BatchPath best = detail::FindBestBatchPath();
  return best;
}

template <CodeUnit CharT>
class BatchWriter {
 public:
  using CharType = CharT;

  explicit BatchWriter(const Style& style = Style()) noexcept : BatchWriter(style, BestBatchPath()) {}

  // A writer on the given path where this processor runs it and the style
  // fits it, the scalar path otherwise: Path() says which.
  BatchWriter(const Style& style, BatchPath path) noexcept : formatter_(style) {
    if (path == BatchPath::Scalar || !BatchPathRuns(path)) return;
    layouts_ = detail::simd::MakeTextLayouts<CharT>(
        style, path == BatchPath::Avx512 ? detail::simd::Shuffle::Whole : detail::simd::Shuffle::Lanes);
    if (!layouts_.fits) return;
    path_ = path;
    if (path != BatchPath::Avx2) return;
    tails_ = MakeAmountTails();
    if (tails_.fits) cents_ = detail::simd::MakeCentsLayouts(layouts_, tails_);
  }

  BatchPath Path() const noexcept { return path_; }
  const Formatter<CharT>& GetFormatter() const noexcept { return formatter_; }
  const Style& GetStyle() const noexcept { return formatter_.GetStyle(); }

  // Units that always hold `count` texts of values of type Int with
  // `betweenLength` units between two of them (the largest size_t when
  // that is more than memory can hold).
  template <Writable V>
  std::size_t RoomFor(std::size_t count, std::size_t betweenLength = 0) const noexcept {
    return detail::ColumnRoom(count, formatter_.template MaxTextLength<V>(), betweenLength);
  }

  // Writes the texts of `values` into `room` (see the top of this file).
  template <Writable V>
  BatchResult<CharT> Write(std::span<const V> values, std::span<CharT> room,
                           const BatchOptions<CharT>& options = {}) const noexcept {
    CharT* const first = room.data();
    if (!options.ends.empty() && options.ends.size() < values.size()) return {first, 0, std::errc::invalid_argument};
    CharT* const last = first + room.size();
    CharT* out = first;
    std::size_t done = 0;
#if GROUPING_X86_VECTOR_WRITERS
    // (The vector paths write integers; amounts take the scalar one.)
    if constexpr (Integer<V>) {
      if (path_ != BatchPath::Scalar && !values.empty()) {
        // Every code unit type may be seen as bytes.
        auto* bytes = reinterpret_cast<unsigned char*>(first);
        detail::simd::ByteOutput output{bytes,
                                        bytes,
                                        bytes + room.size() * sizeof(CharT),
                                        options.ends.empty() ? nullptr : options.ends.data(),
                                        kUnitShift,
                                        reinterpret_cast<const unsigned char*>(options.between.data()),
                                        options.between.size() * sizeof(CharT)};
        done = path_ == BatchPath::Avx512
                   ? detail::simd::WriteWithAvx512(layouts_, values.data(), values.size(), output)
                   : detail::simd::WriteWithAvx2(layouts_, values.data(), values.size(), output);
        out = first + static_cast<std::size_t>(output.out - bytes) / sizeof(CharT);
      }
    }
    if constexpr (detail::kIsScaled<V> || detail::kIsFixed<V>) {
      if (cents_.fits) return WriteAmounts(values, first, last, options);
    }
#endif
    // The scalar path, and the last values of the vector paths.
    return detail::WriteColumnFrom<Formatter<CharT>::template kBufferLengthForAnyStyle<V>>(formatter_, values, first,
                                                                                           last, out, done, options);
  }

  // The same for any contiguous range of integers or amounts (a vector, an
  // array).
  template <std::ranges::contiguous_range Values, typename Room>
  requires Writable<std::ranges::range_value_t<Values>> && std::convertible_to<Room&&, std::span<CharT>>
      BatchResult<CharT> Write(const Values& values, Room&& room, const BatchOptions<CharT>& options = {})
  const noexcept {
    using V = std::ranges::range_value_t<Values>;
    return Write(std::span<const V>(std::ranges::data(values), std::ranges::size(values)),
                 std::span<CharT>(std::forward<Room>(room)), options);
  }

 private:
  static constexpr unsigned kUnitShift = sizeof(CharT) == 1 ? 0 : sizeof(CharT) == 2 ? 1 : 2;

  // The tails of amounts (text_layouts.h), each Write's text of the
  // fraction less that of a zero integer part.
  detail::simd::AmountTails MakeAmountTails() const noexcept {
    detail::simd::AmountTails tails;
    const std::size_t zeroBytes = layouts_.length[detail::simd::LayoutIndex(detail::simd::kDigits - 1, false)];
    for (std::uint32_t tail = 0; tail < detail::simd::kNoTail; ++tail) {
      CharT text[Formatter<CharT>::template kBufferLengthForAnyStyle<Scaled<std::int32_t>>];
      const CharT* end = formatter_.Write(static_cast<CharT*>(text), Scaled(static_cast<std::int32_t>(tail), 2));
      const std::size_t bytes = static_cast<std::size_t>(end - text) * sizeof(CharT);
      if (bytes < zeroBytes || bytes - zeroBytes > detail::simd::kTailBytes) return {};
      std::memcpy(tails.bytes[tail], reinterpret_cast<const unsigned char*>(text) + zeroBytes, bytes - zeroBytes);
      tails.length[tail] = static_cast<std::uint8_t>(bytes - zeroBytes);
    }
    // The shuffle: the bytes of the tens and of the ones are those in
    // which the tails of 10 and of 1 differ from that of 0; every tail must
    // be that of 0 with its digits added there, in a lane whose bytes 14
    // and 15 hold them.
    const std::uint8_t(&zero)[detail::simd::kTailBytes] = tails.bytes[0];
    for (std::size_t b = 0; b < detail::simd::kTailBytes; ++b) {
      tails.centsAddends[b] = zero[b];
      tails.centsSources[b] = tails.bytes[10][b] != zero[b] ? 14 : tails.bytes[1][b] != zero[b] ? 15 : 0x80;
    }
    for (std::uint32_t tail = 0; tail < detail::simd::kNoTail; ++tail) {
      if (tails.length[tail] != tails.length[0]) return {};
      for (std::size_t b = 0; b < detail::simd::kTailBytes; ++b) {
        const std::uint32_t source = tails.centsSources[b];
        const std::uint32_t digit = source == 14 ? tail / 10 : source == 15 ? tail % 10 : 0;
        if (tails.bytes[tail][b] != static_cast<std::uint8_t>(zero[b] + digit)) return {};
      }
    }
    tails.fits = true;
    return tails;
  }

#if GROUPING_X86_VECTOR_WRITERS
  // Amounts on the 32-byte path: runs of the vector writer, each amount it
  // leaves written by the scalar one in between, and the last values (for
  // which the vector writer's stores have no room) by the scalar one.
  template <Writable V>
  BatchResult<CharT> WriteAmounts(std::span<const V> values, CharT* first, CharT* last,
                                  const BatchOptions<CharT>& options) const noexcept {
    auto* bytes = reinterpret_cast<unsigned char*>(first);
    CharT* out = first;
    std::size_t done = 0;
    const std::size_t direct = formatter_.template BufferLength<V>() + options.between.size();
    while (done < values.size()) {
      detail::simd::ByteOutput output{bytes,
                                      reinterpret_cast<unsigned char*>(out),
                                      reinterpret_cast<unsigned char*>(last),
                                      options.ends.empty() ? nullptr : options.ends.data() + done,
                                      kUnitShift,
                                      reinterpret_cast<const unsigned char*>(options.between.data()),
                                      options.between.size() * sizeof(CharT)};
      done += detail::simd::WriteAmountsWithAvx2(
          layouts_, tails_, cents_, values.data() + done, values.size() - done, output,
          [](const V& value, detail::simd::AmountParts& parts) { return detail::SplitAmount(value, parts); },
          detail::FourCentsSplit<V>{});
      out = first + static_cast<std::size_t>(output.out - bytes) / sizeof(CharT);
      if (done == values.size() || static_cast<std::size_t>(last - out) < direct) break;
      // One amount the vector writer leaves.
      const BatchResult<CharT> one = detail::WriteColumnFrom<Formatter<CharT>::template kBufferLengthForAnyStyle<V>>(
          formatter_, values.first(done + 1), first, last, out, done, options);
      if (!one) return one;
      out = one.ptr;
      ++done;
    }
    return detail::WriteColumnFrom<Formatter<CharT>::template kBufferLengthForAnyStyle<V>>(formatter_, values, first,
                                                                                           last, out, done, options);
  }
#endif

  Formatter<CharT> formatter_;
  detail::simd::TextLayouts layouts_;
  detail::simd::AmountTails tails_;
  detail::simd::CentsLayouts cents_;
  BatchPath path_ = BatchPath::Scalar;
};

}  // namespace grouping
