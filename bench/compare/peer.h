// One implementation in the comparison: what it makes of a value (for the
// check before timing) and how to time it over a workload.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../to_utf8.h"
#include "../workloads.h"

namespace compare {

enum class PeerKind {
  Grouped,    // writes the thousands separator
  Plain,      // a plain-integer baseline: the same digits without separators
  EmptyLoop,  // no conversion at all: what the loop and its barriers cost
};

struct Peer {
  int rank;  // position in the table
  const char* name;
  PeerKind kind;
  bool fast;  // runs the full sweep; slow peers run the strided one
  // Called once before anything is timed: sets the peer up under the locale.
  void (*prepare)();
  // The text the peer makes of a value, as UTF-8 (never called for the empty
  // loop).
  std::string (*sample)(std::int32_t value);
  void (*time)(benchmark::State& state, bench::Workload workload);
};

// Every peer this build has, in the order of their rank; FormatGrouped,
// rank 0, first.
std::vector<Peer> Peers();

struct Registration {
  explicit Registration(const Peer& peer);
};

// The timed loop every peer shares: one iteration is one whole workload;
// `convert` returns something the optimiser must treat as used.
template <typename Convert>
void TimeConversions(benchmark::State& state, bench::Workload workload, Convert convert) {
  for (auto _ : state) {
    bench::ForEachValue(workload, [&](std::int32_t value) {
      auto&& result = convert(value);
      benchmark::DoNotOptimize(result);
      benchmark::ClobberMemory();
    });
  }
  bench::RecordConversionsPerIteration(state, bench::ConversionCount(workload));
}

// The locale every peer runs with.
inline constexpr const char* kLocaleName = "en_US.UTF-8";

using bench::ToUtf8;

}  // namespace compare
