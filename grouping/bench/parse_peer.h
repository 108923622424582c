// One way of reading grouped numbers back in the parsing comparison: which
// styles it can read, what it reads from each text (for the check before
// timing) and how to time it over a workload's texts.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workloads.h"
#include "grouping/style.h"

namespace parse_bench {

// The values reach every row in their own type, so that a reader with a
// 32-bit path takes it for 32-bit values.
enum class Workload {
  Random64,  // int64_t, the digit count uniform over 1 to 19, either sign
  Random32,  // int32_t, the digit count uniform over 1 to 10, either sign
};

inline constexpr Workload kWorkloads[] = {Workload::Random64, Workload::Random32};

const char* WorkloadName(Workload workload);

// The workload's values, made once from one seed, as int64_t.
const std::vector<std::int64_t>& Values(Workload workload);

// A locale's style as the library writes it, and its names in the systems
// the peers read locales from.
struct LocaleStyle {
  const char* name;
  grouping::Style style;
  const char* posixLocale;  // glibc, UTF-8
  const char* icuLocale;
  const char* qtLocale;
};

const std::vector<LocaleStyle>& LocaleStyles();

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
// UTF-8 and UTF-16, and the same values' plain ASCII digits (std::to_chars).
void UseStyle(const LocaleStyle& style);
const LocaleStyle& CurrentStyle();
const Texts<char>& Grouped(Workload workload);
const Texts<char16_t>& Grouped16(Workload workload);
const Texts<char>& Plain(Workload workload);

enum class PeerKind {
  Ours,      // the library
  Grouped,   // another implementation that reads the locale's text
  Naive,     // the separators taken out, then the plain conversion
  Baseline,  // plain digits, no grouping: the speed of ungrouped conversion
};

struct ParsePeer {
  const char* name;
  PeerKind kind;
  // What the row reads and calls, for the legend.
  const char* calls;
  // Set up for the style (after UseStyle); false when the peer cannot read
  // it at all.
  bool (*prepare)(const LocaleStyle& style);
  // The value the peer reads from the workload's text at `index`, or
  // nullopt where it refuses the text.
  std::optional<std::int64_t> (*read)(Workload workload, std::size_t index);
  void (*time)(benchmark::State& state, Workload workload);
};

// Every peer this build has, the library's parsers first.
std::vector<ParsePeer>& ParsePeers();

// The table's rows, in the order every table prints them.
enum class Row {
  LibraryStrict,
  LibraryLenient,
  LibraryStrict16,
  LibraryLenient16,
  IcuUnum,
  QtQLocale,
  Sscanf,
  StripFromChars,
  StdFromChars,
  Strtoll,
};

struct Registration {
  Registration(Row row, const ParsePeer& peer);
};

// Reads the text at `index` with read(first, last, value), into the
// workload's type; read returns whether it took the whole text.
template <typename CharT, typename Read>
std::optional<std::int64_t> ReadOne(Workload workload, const Texts<CharT>& texts, std::size_t index, Read&& read) {
  if (workload == Workload::Random64) {
    std::int64_t value = 0;
    if (!read(texts.First(index), texts.Last(index), value)) return std::nullopt;
    return value;
  }
  std::int32_t value = 0;
  if (!read(texts.First(index), texts.Last(index), value)) return std::nullopt;
  return value;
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
  bench::RecordConversionsPerIteration(state, static_cast<std::int64_t>(count));
}

// One iteration reads every text of the workload, with ReadOne's `read`.
template <typename CharT, typename Read>
void TimeReads(benchmark::State& state, Workload workload, const Texts<CharT>& texts, Read read) {
  if (workload == Workload::Random64) {
    TimeReadsInto<std::int64_t>(state, texts, read);
  } else {
    TimeReadsInto<std::int32_t>(state, texts, read);
  }
}

}  // namespace parse_bench
