// One implementation in the library's comparison: which styles it can
// write, what it makes of a value (for the check before timing) and how to
// time it over a workload of 64-bit values.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "to_utf8.h"
#include "workloads.h"
#include "driver/timed_passes.h"
#include "grouping/style.h"
#include "runtime/compiler.h"

namespace library_bench {

// The values of each workload reach the peers in their own type, so that a
// peer with a 32-bit path takes it for 32-bit values.
enum class Workload {
  Random64,      // int64_t uniform over its whole range: 18 or 19 digits
  Random32,      // int32_t uniform over its whole range: mostly 9 or 10 digits
  Sweep,         // the program's sweep (int32_t): every length from 1 to 10 digits
  SweepStrided,  // every 101st value of the sweep, for slow peers
};

// A locale's style as the library writes it, and its names in the systems
// the peers read locales from.
struct LocaleStyle {
  const char* name;
  grouping::Style style;
  const char* posixLocale;  // glibc, UTF-8
  const char* icuLocale;
};

const std::vector<LocaleStyle>& LocaleStyles();

enum class PeerKind {
  Ours,      // the library
  Grouped,   // another implementation that writes the locale's text
  Baseline,  // plain digits, no grouping: the speed of ungrouped conversion
};

struct LibraryPeer {
  const char* name;
  PeerKind kind;
  bool fast;  // runs the full sweep; slow peers run the strided one
  // Set up for the style; false when the peer cannot write it at all.
  bool (*prepare)(const LocaleStyle& style);
  // The text the peer makes of a value under the prepared style, as UTF-8.
  std::string (*sample)(std::int64_t value);
  void (*time)(benchmark::State& state, Workload workload);
};

// Every peer this build has, the library's formatters first.
std::vector<LibraryPeer>& LibraryPeers();

// The table's rows, in the order every table prints them: the library's
// formatters first, then the grouped peers, then the ungrouped baselines.
enum class Row {
  LibraryUtf8,
  LibraryUtf16,
  LibraryUtf8Bounded,
  IcuUnum,
  QtQLocale,
  Snprintf,
  FmtLocale,
  FmtFormatInt,
  StdToChars,
};

struct Registration {
  Registration(Row row, const LibraryPeer& peer);
};

const std::vector<std::int64_t>& Random64Values();
const std::vector<std::int32_t>& Random32Values();

// Calls convert(value) for every value of the workload, inlined into each
// loop.
template <typename Convert>
GROUPED_FLATTEN void ForEachValue(Workload workload, Convert&& convert) {
  switch (workload) {
    case Workload::Random64:
      for (std::int64_t v : Random64Values()) convert(v);
      return;
    case Workload::Random32:
      for (std::int32_t v : bench::RandomValues()) convert(v);
      return;
    case Workload::Sweep: driver::ForEachSweepValue(convert); return;
    case Workload::SweepStrided:
      for (std::int32_t v = driver::kSweepFirstValue; v < driver::kSweepLimit; v += driver::kSweepStep * 101)
        convert(v);
      return;
  }
}

std::int64_t ConversionCount(Workload workload);

// One iteration is one whole workload; `convert` returns something the
// optimiser must treat as used.
template <typename Convert>
void TimeConversions(benchmark::State& state, Workload workload, Convert convert) {
  for (auto _ : state) {
    ForEachValue(workload, [&](auto value) {
      auto&& result = convert(value);
      benchmark::DoNotOptimize(result);
      benchmark::ClobberMemory();
    });
  }
  bench::RecordConversionsPerIteration(state, ConversionCount(workload));
}

using bench::ToUtf8;

}  // namespace library_bench
