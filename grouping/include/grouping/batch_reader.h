// Many texts read back at once: a column of grouped texts, as the column
// writer (batch.h) writes them, read into a span of values of one type.
// Stable interface.
//
//   static const grouping::BatchReader<char> kColumn(grouping::Style().WithSeparator(U' '));
//   std::int64_t values[3];
//   auto [ptr, count, ec, error] = kColumn.ReadDelimited("1 234;-5;1 000 000", ";", std::span(values));
//   // values {1234, -5, 1000000}, count 3
//
// Two shapes of column:
// - ReadAtEnds(texts, ends, values, between): text i ends ends[i] units
//   from the front of `texts` and starts `between` units after the end of
//   text i - 1 (text 0 at the front), as BatchWriter::Write writes a column
//   with `ends` (and `between`, if it was given one): the inverse of that
//   call. The units between two texts must be `between`; the units past
//   the last end are not read.
// - ReadDelimited(line, between, values): the texts are the pieces of the
//   line between occurrences of `between`, found from the left, as Write
//   writes a column with `between` ("1 234;-5;1 000 000"). An empty line is
//   a column of no texts; a line that ends with `between` ends with an
//   empty text, which is no number.
//
// Each text is read as Parser::Parse reads it (strict or lenient, as the
// reader was made), into an integer of any width, a Scaled at the scale
// the value already has (fill the span with Scaled(0, digits) first), or
// any other type Parser reads.
//
// The result says how many values were read (`count`) and, on an error,
// what went wrong (`error`, with `ec` and `ptr`):
// - BatchReadError::Text: text `count` is not one the parser reads; `ec`
//   and `ptr` are the parser's (the unit where it goes wrong).
// - BatchReadError::Room: the column has more texts than `values` holds;
//   `count` is values.size(), every value is read, `ec` is
//   std::errc::value_too_large and `ptr` is at the first text not read: a
//   delimited line goes on with ReadDelimited({ptr, end}, between, more).
// - BatchReadError::Layout (ReadAtEnds): end `count` is before the start
//   of its text or past the end of `texts`, or the units in front of text
//   `count` are not `between`; `ec` is std::errc::invalid_argument and
//   `ptr` is where text `count` would start (or its `between`).
// - BatchReadError::Between (ReadDelimited): `between` is empty, or a text
//   the reader reads (in its mode, of the values' type) may hold it, so
//   that splitting the line at it would be a guess (a style whose
//   separator is ',' with between ","; ", " is fine, since a digit always
//   follows the separator in a text); `ec` is std::errc::invalid_argument,
//   `ptr` the line's front, and nothing is read.
// On any error the values before index `count` are read and the others are
// left as they were. Without one, `count` is the number of texts and
// `ptr` is past the last one. No read or write goes outside the spans.
//
// A reader never allocates, never throws and changes nothing while
// reading, so any number of threads may share one. It takes the best path
// the processor runs, as the writer does (BatchPath; GROUPING_BATCH_PATH
// lowers it): on Avx2, in one-byte code units, the next `between` is found
// by 32-byte compares, and a written integer text is checked and read in
// one vector (other texts, and those near the buffer's end, go to Parse).
// UTF-16 and UTF-32 readers take the scalar path.
// Every path reads the same values and reports the same errors.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "grouping/batch.h"
#include "grouping/concepts.h"
#include "grouping/decimal.h"
#include "grouping/detail/column_reader.h"
#include "grouping/detail/simd/cpu_features.h"
#include "grouping/detail/simd/read_avx2.h"
#include "grouping/parse.h"
#include "grouping/style.h"

namespace grouping {

// What went wrong in a column read (see the top of this file).
enum class BatchReadError : std::uint8_t { None, Text, Room, Layout, Between };

template <CodeUnit CharT>
struct BatchReadResult {
  const CharT* ptr;   // past the last text; on an error, the unit at fault
  std::size_t count;  // values read: on an error, the index of the text at fault
  std::errc ec;
  BatchReadError error;

  // True when every text was read.
  constexpr explicit operator bool() const noexcept { return error == BatchReadError::None; }

  friend constexpr bool operator==(const BatchReadResult&, const BatchReadResult&) noexcept = default;
};

// The values a column reader reads: the types Parser<CharT> reads (every
// integer type, Scaled, and any other that Parser::Parse(first, last,
// value) takes without throwing), not const.
template <typename V, typename CharT>
concept ReadableBy = !std::is_const_v<V> && (Integer<V> || detail::kIsScaled<V> || FloatingPoint<V>)&&requires(
                                                const Parser<CharT>& parser, const CharT* p, V& value) {
  { parser.Parse(p, p, value) }
  noexcept->std::same_as<ParseResult<CharT>>;
};

template <CodeUnit CharT>
class BatchReader {
 public:
  using CharType = CharT;

  explicit BatchReader(const Style& style = Style(), ParseMode mode = ParseMode::Strict) noexcept
      : BatchReader(style, mode, BestBatchPath()) {}

  // A reader on the given path where this processor runs it, the scalar
  // path otherwise; Avx512 takes Avx2, the widest path a reader has, which
  // reads one-byte code units only. Path() says which.
  BatchReader(const Style& style, ParseMode mode, BatchPath path) noexcept : parser_(style, mode) {
#if GROUPING_X86_VECTOR_WRITERS
    // (In UTF-16 and UTF-32 the vector search for `between` measured slower
    // than the standard library's, and no text is read in one vector.)
    if (sizeof(CharT) != 1 || path == BatchPath::Scalar || !BatchPathRuns(BatchPath::Avx2)) return;
    path_ = BatchPath::Avx2;
    scan_ = detail::simd::MakeTextScanLayouts(style);
#else
    (void)path;
#endif
  }

  BatchPath Path() const noexcept { return path_; }
  const Parser<CharT>& GetParser() const noexcept { return parser_; }
  const Style& GetStyle() const noexcept { return parser_.GetStyle(); }
  ParseMode Mode() const noexcept { return parser_.Mode(); }

  // The texts ending at `ends` in `texts`, `between` between two of them.
  template <typename V>
  requires ReadableBy<V, CharT> BatchReadResult<CharT> ReadAtEnds(std::span<const CharT> texts,
                                                                  std::span<const std::size_t> ends,
                                                                  std::span<V> values,
                                                                  std::basic_string_view<CharT> between = {})
  const noexcept {
#if GROUPING_X86_VECTOR_WRITERS
    if constexpr (kScansTexts<V>) {
      if (scan_.fits) return ReadAtEndsScanning(texts, ends, values, between);
    }
#endif
    return ReadAtEndsWith<V, false>(texts, ends, values, between);
  }

  // The texts of `line` between occurrences of `between`.
  template <typename V>
  requires ReadableBy<V, CharT> BatchReadResult<CharT> ReadDelimited(std::basic_string_view<CharT> line,
                                                                     std::basic_string_view<CharT> between,
                                                                     std::span<V> values)
  const noexcept {
    if (detail::BetweenCheck<CharT>(GetStyle(), Mode() == ParseMode::Lenient, kTexts<V>).Ambiguous(between))
      return {line.data(), 0, std::errc::invalid_argument, BatchReadError::Between};
    if (line.empty()) return {line.data(), 0, std::errc{}, BatchReadError::None};
#if GROUPING_X86_VECTOR_WRITERS
    if (path_ == BatchPath::Avx2) {
      if constexpr (kScansTexts<V>) {
        if (scan_.fits) return ReadDelimitedAvx2<V, true>(line, between, values);
      }
      return ReadDelimitedAvx2<V, false>(line, between, values);
    }
#endif
    detail::BetweenFinder<CharT> finder(line.data() + line.size(), between);
    return ReadDelimitedWith<V, false>(line, between, values, finder);
  }

  // The same into any contiguous range of values the caller keeps (a
  // vector, an array, a span): a temporary would lose what is read.
  template <typename Values>
  requires std::ranges::contiguous_range<Values> && std::ranges::sized_range<Values> &&
      (std::is_lvalue_reference_v<Values> || std::ranges::borrowed_range<Values>)&&ReadableBy<
          std::remove_reference_t<std::ranges::range_reference_t<Values>>,
          CharT> BatchReadResult<CharT> ReadAtEnds(std::span<const CharT> texts, std::span<const std::size_t> ends,
                                                   Values&& values,
                                                   std::basic_string_view<CharT> between = {}) const noexcept {
    return ReadAtEnds(texts, ends, AsSpan(values), between);
  }
  template <typename Values>
  requires std::ranges::contiguous_range<Values> && std::ranges::sized_range<Values> &&
      (std::is_lvalue_reference_v<Values> || std::ranges::borrowed_range<Values>)&&ReadableBy<
          std::remove_reference_t<std::ranges::range_reference_t<Values>>,
          CharT> BatchReadResult<CharT> ReadDelimited(std::basic_string_view<CharT> line,
                                                      std::basic_string_view<CharT> between,
                                                      Values&& values) const noexcept {
    return ReadDelimited(line, between, AsSpan(values));
  }

  // Values read into a temporary would be lost: refused, with the reason.
  template <typename Values>
  requires std::ranges::contiguous_range<Values> &&
      (!std::is_lvalue_reference_v<Values> && !std::ranges::borrowed_range<Values>)
          BatchReadResult<CharT> ReadAtEnds(std::span<const CharT>, std::span<const std::size_t>, Values&&,
                                            std::basic_string_view<CharT> = {}) const noexcept {
    static_assert(sizeof(Values) == 0, "BatchReader: values read into a temporary would be lost");
    return {};
  }
  template <typename Values>
  requires std::ranges::contiguous_range<Values> &&
      (!std::is_lvalue_reference_v<Values> && !std::ranges::borrowed_range<Values>)BatchReadResult<CharT> ReadDelimited(
          std::basic_string_view<CharT>, std::basic_string_view<CharT>, Values&&) const noexcept {
    static_assert(sizeof(Values) == 0, "BatchReader: values read into a temporary would be lost");
    return {};
  }

 private:
  template <typename V>
  static constexpr detail::ColumnTexts kTexts = Integer<V>             ? detail::ColumnTexts::Integers
                                                : detail::kIsScaled<V> ? detail::ColumnTexts::Fixed
                                                                       : detail::ColumnTexts::Floating;
  // Integers in one-byte code units are read whole in a vector.
  template <typename V>
  static constexpr bool kScansTexts = sizeof(CharT) == 1 && Integer<V>;

  template <typename Values>
  static auto AsSpan(Values& values) noexcept {
    using V = std::remove_reference_t<std::ranges::range_reference_t<Values>>;
    return std::span<V>(std::ranges::data(values), std::ranges::size(values));
  }

  // Text [first, last), in a buffer that ends at `end`, into `value`.
  template <typename V, bool kScan>
  GROUPING_ALWAYS_INLINE ParseResult<CharT> ReadText(const CharT* first, const CharT* last, const CharT* end,
                                                     V& value) const noexcept {
#if GROUPING_X86_VECTOR_WRITERS
    if constexpr (kScan) {
      if (end - first >= 40) {
        std::uint64_t magnitude = 0;
        bool negative = false;
        if (detail::simd::ScanWrittenTextAvx2(scan_, reinterpret_cast<const unsigned char*>(first),
                                              reinterpret_cast<const unsigned char*>(last), magnitude, negative) &&
            detail::simd::StoreScanned(magnitude, negative, value))
          return {last, std::errc{}};
      }
    }
#else
    (void)end;
#endif
    return parser_.Parse(first, last, value);
  }

  template <typename V, bool kScan>
  GROUPING_ALWAYS_INLINE BatchReadResult<CharT> ReadAtEndsWith(std::span<const CharT> texts,
                                                               std::span<const std::size_t> ends, std::span<V> values,
                                                               std::basic_string_view<CharT> between) const noexcept {
    const CharT* const base = texts.data();
    const std::size_t size = texts.size();
    const CharT* const end = base + size;
    const std::size_t count = ends.size() < values.size() ? ends.size() : values.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0 && !between.empty()) {
        if (size - start < between.size() || std::basic_string_view<CharT>(base + start, between.size()) != between)
          return {base + start, i, std::errc::invalid_argument, BatchReadError::Layout};
        start += between.size();
      }
      const std::size_t stop = ends[i];
      if (stop < start || stop > size) return {base + start, i, std::errc::invalid_argument, BatchReadError::Layout};
      const ParseResult<CharT> read = ReadText<V, kScan>(base + start, base + stop, end, values[i]);
      if (!read) return {read.ptr, i, read.ec, BatchReadError::Text};
      start = stop;
    }
    if (count < ends.size()) {
      const std::size_t next = count == 0 ? 0 : start + between.size();
      return {base + (next < size ? next : size), count, std::errc::value_too_large, BatchReadError::Room};
    }
    return {base + start, count, std::errc{}, BatchReadError::None};
  }

  // `finder.Next(from)` finds the first `between` at or after `from`.
  template <typename V, bool kScan, typename Finder>
  GROUPING_ALWAYS_INLINE BatchReadResult<CharT> ReadDelimitedWith(std::basic_string_view<CharT> line,
                                                                  std::basic_string_view<CharT> between,
                                                                  std::span<V> values, Finder& finder) const noexcept {
    const CharT* p = line.data();
    const CharT* const last = p + line.size();
    for (std::size_t i = 0;; ++i) {
      if (i == values.size()) return {p, i, std::errc::value_too_large, BatchReadError::Room};
      const CharT* const stop = finder.Next(p);
      const ParseResult<CharT> read = ReadText<V, kScan>(p, stop, last, values[i]);
      if (!read) return {read.ptr, i, read.ec, BatchReadError::Text};
      if (stop == last) return {last, i + 1, std::errc{}, BatchReadError::None};
      p = stop + between.size();
    }
  }

#if GROUPING_X86_VECTOR_WRITERS
  template <typename V>
  GROUPING_TARGET_AVX2 BatchReadResult<CharT> ReadAtEndsScanning(std::span<const CharT> texts,
                                                                 std::span<const std::size_t> ends, std::span<V> values,
                                                                 std::basic_string_view<CharT> between) const noexcept {
    return ReadAtEndsWith<V, true>(texts, ends, values, between);
  }

  template <typename V, bool kScan>
  GROUPING_TARGET_AVX2 BatchReadResult<CharT> ReadDelimitedAvx2(std::basic_string_view<CharT> line,
                                                                std::basic_string_view<CharT> between,
                                                                std::span<V> values) const noexcept {
    detail::simd::Avx2BetweenFinder<CharT> finder(line.data(), line.data() + line.size(), between);
    return ReadDelimitedWith<V, kScan>(line, between, values, finder);
  }

  detail::simd::TextScanLayouts scan_;
#endif
  Parser<CharT> parser_;
  BatchPath path_ = BatchPath::Scalar;
};

}  // namespace grouping
