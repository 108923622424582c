// FormatGrouped beside the peers people use for the same job, all in one run:
// every peer's output is checked against FormatGrouped's first, then each is
// timed over the workloads, and a table of ns per conversion with the ratio to
// FormatGrouped closes the run. Google Benchmark's own flags apply
// (--benchmark_out=FILE --benchmark_out_format=json for the chart).
#include <benchmark/benchmark.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "peer.h"

namespace compare {
namespace {

constexpr Workload kWorkloads[] = {Workload::Sweep, Workload::SweepStrided, Workload::Random, Workload::Small};

// Uses the system's locale if it has one, else the one the build compiled.
void SelectLocale() {
  if (locale_t system = newlocale(LC_ALL_MASK, kLocaleName, static_cast<locale_t>(nullptr))) {
    freelocale(system);
    return;
  }
  setenv("LOCPATH", BENCH_LOCALE_DIR, 1);
}

std::string WithoutSeparators(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

// Compares every peer with FormatGrouped on the extremes and the first values
// of each workload; a peer that differs is not timed.
std::vector<Peer> CheckedPeers() {
  std::vector<Peer> peers = Peers();
  std::sort(peers.begin(), peers.end(), [](const Peer& a, const Peer& b) { return a.rank < b.rank; });
  for (const Peer& peer : peers) peer.prepare();

  std::vector<std::int32_t> values = {INT32_MIN + 1, -1000000000, -999999, -1000,   -999,      -1,         0,        1,
                                      999,           1000,        999999,  1000000, 999999999, 1000000000, INT32_MAX};
  for (Workload workload : kWorkloads) {
    int taken = 0;
    ForEachValue(workload, [&](std::int32_t v) {
      if (taken++ < 2000) values.push_back(v);
    });
  }
  const Peer& reference = peers.front();
  std::vector<Peer> good;
  for (const Peer& peer : peers) {
    bool ok = true;
    for (std::int32_t v : values) {
      if (std::string(peer.name) == "empty loop") break;
      std::string expected = reference.sample(v);
      if (!peer.grouped) expected = WithoutSeparators(expected);
      const std::string got = peer.sample(v);
      if (got != expected) {
        std::fprintf(stderr, "%s gives \"%s\" for %d where FormatGrouped gives \"%s\": left out\n", peer.name,
                     got.c_str(), v, expected.c_str());
        ok = false;
        break;
      }
    }
    if (ok) good.push_back(peer);
  }
  return good;
}

struct Result {
  double nsPerConversion = 0;
};

// Shows the usual console table and keeps each run's ns per conversion.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
      const auto conversions = run.counters.find("conversions");
      if (conversions == run.counters.end()) continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      results[run.run_name.str()].nsPerConversion = seconds * 1e9 / conversions->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, Result> results;
};

std::string BenchmarkName(Workload workload, const Peer& peer) {
  return std::string(WorkloadName(workload)) + "/" + peer.name;
}

void PrintSummary(const std::vector<Peer>& peers, const std::map<std::string, Result>& results) {
  std::printf("\nns per conversion (ratio to FormatGrouped in the same workload)\n%-22s", "");
  for (Workload w : kWorkloads) std::printf("%22s", WorkloadName(w));
  std::printf("\n");
  for (const Peer& peer : peers) {
    std::printf("%-22s", peer.name);
    for (Workload w : kWorkloads) {
      const auto mine = results.find(BenchmarkName(w, peer));
      const auto ours = results.find(BenchmarkName(w, peers.front()));
      if (mine == results.end() || ours == results.end()) {
        std::printf("%22s", "-");
        continue;
      }
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.2f (%.2fx)", mine->second.nsPerConversion,
                    mine->second.nsPerConversion / ours->second.nsPerConversion);
      std::printf("%22s", cell);
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace compare

int main(int argc, char** argv) {
  using namespace compare;
  SelectLocale();
  for (const char* missing : {MISSING_PEERS}) {
    if (*missing != '\0') std::printf("skipped: %s\n", missing);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::vector<Peer> peers = CheckedPeers();
  for (Workload workload : kWorkloads) {
    for (const Peer& peer : peers) {
      if (workload == Workload::Sweep && !peer.fast) continue;
      benchmark::RegisterBenchmark(BenchmarkName(workload, peer).c_str(), [time = peer.time,
                                                                           workload](benchmark::State& state) {
        time(state, workload);
      })->Unit(benchmark::kMillisecond);
    }
  }
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(peers, reporter.results);
  return peers.size() == Peers().size() ? 0 : 1;
}
