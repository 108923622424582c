// One implementation in the comparison: how to time it over a workload and
// what it makes of a value (for the check before timing).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workloads.h"

namespace compare {

struct Peer {
  int rank;  // position in the table
  const char* name;
  bool grouped;  // writes the thousands separator (else a plain-integer baseline)
  bool fast;     // runs the full sweep; slow peers run the strided one
  // Called once before anything is timed: sets the peer up under the locale.
  void (*prepare)();
  // The text the peer makes of a value, as UTF-8; empty for the empty loop.
  std::string (*sample)(std::int32_t value);
  void (*time)(benchmark::State& state, Workload workload);
};

std::vector<Peer>& Peers();

struct Registration {
  explicit Registration(const Peer& peer) { Peers().push_back(peer); }
};

// The timed loop every peer shares: one iteration is one whole workload;
// `convert` returns something the optimiser must treat as used.
template <typename Convert>
void TimeConversions(benchmark::State& state, Workload workload, Convert convert) {
  for (auto _ : state) {
    ForEachValue(workload, [&](std::int32_t value) {
      auto&& result = convert(value);
      benchmark::DoNotOptimize(result);
      benchmark::ClobberMemory();
    });
  }
  state.counters["conversions"] = static_cast<double>(ConversionCount(workload));
}

// The locale every peer runs with.
inline constexpr const char* kLocaleName = "en_US.UTF-8";

// UTF-16 to UTF-8, for the samples of the UTF-16 peers.
std::string ToUtf8(const char16_t* units, std::size_t count);

}  // namespace compare
