// The harness every benchmark of the library runs in. A benchmark is a
// table of rows (peers): each registers itself with its rank in the
// benchmark's table, and main() hands the harness the benchmark's styles,
// workloads, check texts and table. Style by style, the harness sets every
// peer up, checks that it writes (or reads back) the library's text on
// every check item of a workload before it times it there, runs the timed
// rows, and prints a table of ns per value with the ratios the benchmark
// asks for. A row of the library's, or a baseline, that disagrees fails
// the run; another peer that disagrees is left out with a notice.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "styles.h"
#include "text.h"
#include "workloads.h"

namespace grouping_bench {

enum class PeerKind {
  Ours,      // the library: must write the style's text
  Grouped,   // another implementation that writes (or reads) the locale's text
  Naive,     // the separators taken out, then the plain conversion
  Baseline,  // plain digits, no grouping: the speed of ungrouped conversion; must write them
};

struct Peer {
  const char* name;
  PeerKind kind;
  // What the row calls, for the legend; nullptr where the benchmark has none.
  const char* calls = nullptr;
  // The code units the row writes where the benchmark names them in its
  // rows ("utf8", "utf16"); nullptr where it does not.
  const char* unit = nullptr;
  // Runs the full sweep; a slow peer runs the strided one instead.
  bool fast = true;
  // Sets the peer up for the style; returns nullptr, or why it cannot
  // write (or read) the style at all.
  const char* (*prepare)(const LocaleStyle& style) = nullptr;
  // What the peer makes of check item `index` of the workload: the text it
  // writes, as UTF-8, or the value it reads back, in decimal digits;
  // nullopt where it refuses the item.
  std::optional<std::string> (*sample)(Workload workload, std::size_t index) = nullptr;
  // Why the peer has no way to write the workload's texts; nullptr where
  // it has. Such a workload is left out with the reason.
  const char* (*lacks)(Workload workload) = nullptr;
  void (*time)(benchmark::State& state, Workload workload) = nullptr;
  // The row a benchmark's per-row ratio is taken to, where it has one.
  const char* against = nullptr;
  // The text the row writes made from the library's (padding, say);
  // nullptr: the library's text itself.
  std::string (*dressed)(const std::string& text) = nullptr;
};

// Adds a peer to the program's table of rows at its rank (the benchmark's
// own Row enum): the table prints them in that order.
struct Registration {
  template <typename Rank>
  Registration(Rank rank, const Peer& peer) : Registration(static_cast<int>(rank), peer, 0) {}

 private:
  Registration(int rank, const Peer& peer, int);
};

// Every registered peer, in rank order.
const std::vector<Peer>& Peers();

// A ratio in the table: each cell's ns over that row's ns on the same
// workload; `to` names the row, nullptr the row's own `against`.
struct Ratio {
  const char* to;
};

struct Benchmark {
  // The styles, by their names in the table of styles.
  std::vector<const char*> styles;
  // The table's columns, each a workload.
  std::vector<Workload> workloads;
  // The check items of the workload under the style, as the library (or,
  // for a baseline, the plain conversion) writes them: expected[i] is what
  // a peer's sample(workload, i) must give.
  std::vector<std::string> (*expected)(const LocaleStyle& style, Workload workload, PeerKind kind);
  // Check item `index` of the workload as the notices name it.
  std::string (*item)(Workload workload, std::size_t index);
  // Called for each style before its peers are set up.
  void (*useStyle)(const LocaleStyle& style) = nullptr;
  // The row's name; nullptr: "<style>/<workload>/<peer>", with the peer's
  // unit before the workload where it has one.
  std::string (*name)(const LocaleStyle& style, Workload workload, const Peer& peer) = nullptr;
  // A line before the legend of the rows' calls; nullptr: no legend.
  const char* legend = nullptr;
  // The table's heading after the style's name, the ratios it gives and
  // the digits after the point of each cell's ns.
  const char* heading = "";
  std::vector<Ratio> ratios;
  int digits = 2;
  // Ratios as the other row's ns over this one's (faster above 1).
  bool speedup = false;
  benchmark::TimeUnit timeUnit = benchmark::kMillisecond;
};

// The program: LOCPATH set to the locales the build compiled, the peers the
// build lacks named, Google Benchmark's flags read, then the benchmark style
// by style. 0 when every row of the library's and every baseline agreed.
int Run(int argc, char** argv, const Benchmark& benchmark, const std::vector<const char*>& missingPeers);

// The check values of an integer workload: the extremes and every power of
// ten's neighbours that fit the workload's type, then its first 2000
// values (the strided sweep's for the sweep, so that every length is
// among them).
const std::vector<std::int64_t>& IntegerCheckValues(Workload workload);

inline bool Is64Bit(Workload workload) {
  return workload == Workload::Random64 || workload == Workload::Spread64 || workload == Workload::Cents;
}

// Calls f with check value `index` of the workload in the workload's type.
template <typename F>
auto WithCheckValue(Workload workload, std::size_t index, F&& f) {
  const std::int64_t value = IntegerCheckValues(workload)[index];
  return Is64Bit(workload) ? f(value) : f(static_cast<std::int32_t>(value));
}

// Every benchmark records how many values one of its iterations converts.
void RecordConversionsPerIteration(benchmark::State& state, std::int64_t conversions);

// One iteration converts every value of an integer workload; `convert`
// returns something the optimiser must treat as used (the writers keep
// their buffers alive themselves, with benchmark::DoNotOptimize).
template <typename Convert>
void TimeConversions(benchmark::State& state, Workload workload, Convert convert) {
  for (auto _ : state) {
    ForEachInteger(workload, [&](auto value) {
      auto&& result = convert(value);
      benchmark::DoNotOptimize(result);
      benchmark::ClobberMemory();
    });
  }
  RecordConversionsPerIteration(state, ValueCount(workload));
}

// The same over a list of values.
template <typename Value, typename Convert>
void TimeValues(benchmark::State& state, const std::vector<Value>& values, Convert convert) {
  for (auto _ : state) {
    for (const Value value : values) {
      auto&& result = convert(value);
      benchmark::DoNotOptimize(result);
      benchmark::ClobberMemory();
    }
  }
  RecordConversionsPerIteration(state, static_cast<std::int64_t>(values.size()));
}

}  // namespace grouping_bench
