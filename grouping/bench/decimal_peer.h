// One implementation in the decimal comparison: which styles it can write,
// what it makes of each workload's values (for the check before timing) and
// how to time it over a workload.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "to_utf8.h"
#include "workloads.h"
#include "grouping/style.h"

namespace decimal_bench {

// What a program holds for a price, and how it wants it written.
enum class Workload {
  Cents,     // int64_t cents, uniform over 0 to 10^12: fixed-point, scale 2
  Fixed2,    // doubles, prices of 0 to 10^9 with cents and noise: rounded to 2 digits
  Shortest,  // the same doubles in their shortest digits
};

inline constexpr Workload kWorkloads[] = {Workload::Cents, Workload::Fixed2, Workload::Shortest};

const char* WorkloadName(Workload workload);

// A locale's style as the library writes it, and its names in the systems
// the peers read locales from.
struct LocaleStyle {
  const char* name;
  grouping::Style style;
  const char* posixLocale;  // glibc, UTF-8
  const char* icuLocale;    // ICU and Qt
};

const std::vector<LocaleStyle>& LocaleStyles();

// The values every row runs over, made once from one seed.
const std::vector<std::int64_t>& CentsValues();
const std::vector<double>& PriceValues();

enum class PeerKind {
  Ours,      // the library
  Grouped,   // another implementation that writes the locale's text
  Baseline,  // no grouping, '.' before the fraction: the speed of ungrouped conversion
};

struct DecimalPeer {
  const char* name;
  PeerKind kind;
  // What the row calls for each workload, for the legend.
  const char* calls;
  // Set up for the style; false when the peer cannot write it at all.
  bool (*prepare)(const LocaleStyle& style);
  // The text the peer makes of one value of each workload under the
  // prepared style, as UTF-8; nullptr where it has no way to write that
  // workload's text.
  std::string (*cents)(std::int64_t units);
  std::string (*fixed2)(double value);
  std::string (*shortest)(double value);
  // Why a workload without a text function is out of the peer's reach.
  const char* lacks;
  void (*time)(benchmark::State& state, Workload workload);
};

// Every peer this build has, the library's formatters first.
std::vector<DecimalPeer>& DecimalPeers();

// The table's rows, in the order every table prints them: the library's
// formatters first, then the grouped peers, then the ungrouped baselines.
enum class Row {
  LibraryUtf8,
  LibraryUtf16,
  IcuUnum,
  QtQLocale,
  Snprintf,
  FmtLocale,
  FmtLocaleWide,
  StdToChars,
  FmtPlain,
  DoubleConversion,
};

struct Registration {
  Registration(Row row, const DecimalPeer& peer);
};

// One iteration converts every value; `convert` returns something the
// optimiser must treat as used.
template <typename Value, typename Convert>
void TimeConversions(benchmark::State& state, const std::vector<Value>& values, Convert convert) {
  for (auto _ : state) {
    for (const Value value : values) {
      auto&& result = convert(value);
      benchmark::DoNotOptimize(result);
      benchmark::ClobberMemory();
    }
  }
  bench::RecordConversionsPerIteration(state, static_cast<std::int64_t>(values.size()));
}

// Times a peer that converts each workload with its own function object.
template <typename Cents, typename Fixed2, typename Shortest>
void TimeWorkload(benchmark::State& state, Workload workload, Cents cents, Fixed2 fixed2, Shortest shortest) {
  switch (workload) {
    case Workload::Cents: TimeConversions(state, CentsValues(), cents); return;
    case Workload::Fixed2: TimeConversions(state, PriceValues(), fixed2); return;
    case Workload::Shortest: TimeConversions(state, PriceValues(), shortest); return;
  }
}

using bench::ToUtf8;

// UTF-32 (a 32-bit wchar_t's text) to UTF-8.
std::string ToUtf8(const wchar_t* units, std::size_t count);

}  // namespace decimal_bench
