// The rows of the library's parsing comparison: the library's parsers, the
// peers people use to read grouped numbers back, the naive readers and the
// plain conversions; and the texts they all read, made for each style from
// the spread workloads' integers and the prices' doubles.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/harness.h"

namespace grouping_bench {

// Texts kept one after another in one buffer, each followed by a null unit
// (for the readers that want a C string), in the workload's order.
template <typename CharT>
class Texts {
 public:
  void Add(std::basic_string_view<CharT> text) {
    units_.append(text);
    units_.push_back(CharT{});
    ends_.push_back(units_.size());
  }
  std::size_t size() const { return ends_.size(); }
  const CharT* First(std::size_t i) const { return units_.data() + (i == 0 ? 0 : ends_[i - 1]); }
  const CharT* Last(std::size_t i) const { return units_.data() + ends_[i] - 1; }
  std::basic_string_view<CharT> View(std::size_t i) const {
    return {First(i), static_cast<std::size_t>(Last(i) - First(i))};
  }

 private:
  std::basic_string<CharT> units_;
  std::vector<std::size_t> ends_;  // one past each text's null unit
};

// The texts of the style in use (UseStyle): the library's Formatter's, in
// UTF-8 and UTF-16, and the same values' plain ASCII digits (std::to_chars;
// for the doubles, the formatter's without separators, with a ".").
void UseStyle(const LocaleStyle& style);
const LocaleStyle& CurrentStyle();
const Texts<char>& Grouped(Workload workload);
const Texts<char16_t>& Grouped16(Workload workload);
const Texts<char>& Plain(Workload workload);

// The same texts as one column, as BatchWriter writes them: back to back
// with each text's end, and delimited by ";".
template <typename CharT>
struct Column {
  std::basic_string<CharT> texts;
  std::vector<std::size_t> ends;
  std::basic_string<CharT> line;
};
const Column<char>& GroupedColumn(Workload workload);
const Column<char16_t>& GroupedColumn16(Workload workload);

// The table's rows, in the order every table prints them.
enum class ParseRow {
  LibraryStrict,
  LibraryLenient,
  LibraryStrict16,
  LibraryLenient16,
  ColumnParseLoop,
  ColumnAtEndsScalar,
  ColumnAtEndsAvx2,
  ColumnFindParseLoop,
  ColumnDelimitedScalar,
  ColumnDelimitedAvx2,
  ColumnFindParseLoop16,
  ColumnDelimitedUtf16,
  IcuUnum,
  QtQLocale,
  Sscanf,
  StripFromChars,
  StripStrtod,
  StdFromChars,
  Strtoll,
};

inline bool IsFloating(Workload workload) { return workload == Workload::Fixed2 || workload == Workload::Shortest; }

// A double read back, in its shortest digits, for the check.
inline std::string DoubleText(double value) {
  char digits[32];
  return std::string(digits,
                     static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

// Reads the text at `index` with read(first, last, value), into the
// workload's type (a double for the prices); read returns whether it took
// the whole text. The value read in decimal digits, for the check.
template <typename CharT, typename Read>
std::optional<std::string> ReadOne(Workload workload, const Texts<CharT>& texts, std::size_t index, Read&& read) {
  if (IsFloating(workload)) {
    double value = 0;
    if (!read(texts.First(index), texts.Last(index), value)) return std::nullopt;
    return DoubleText(value);
  }
  if (Is64Bit(workload)) {
    std::int64_t value = 0;
    if (!read(texts.First(index), texts.Last(index), value)) return std::nullopt;
    return std::to_string(value);
  }
  std::int32_t value = 0;
  if (!read(texts.First(index), texts.Last(index), value)) return std::nullopt;
  return std::to_string(value);
}

template <typename Int, typename CharT, typename Read>
void TimeReadsInto(benchmark::State& state, const Texts<CharT>& texts, Read& read) {
  const std::size_t count = texts.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      Int value = 0;
      const bool whole = read(texts.First(i), texts.Last(i), value);
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(whole);
      benchmark::ClobberMemory();
    }
  }
  RecordConversionsPerIteration(state, static_cast<std::int64_t>(count));
}

// One iteration reads every text of the workload, with ReadOne's `read`.
template <typename CharT, typename Read>
void TimeReads(benchmark::State& state, Workload workload, const Texts<CharT>& texts, Read read) {
  if (IsFloating(workload)) {
    TimeReadsInto<double>(state, texts, read);
  } else if (Is64Bit(workload)) {
    TimeReadsInto<std::int64_t>(state, texts, read);
  } else {
    TimeReadsInto<std::int32_t>(state, texts, read);
  }
}

}  // namespace grouping_bench
