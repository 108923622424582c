// FormatGrouped beside the peers people use for the same job, all in one run.
// Each peer is first checked against FormatGrouped's output and, if it
// agrees, timed over the workloads; a table of ns per conversion with the
// ratio to FormatGrouped closes the run. Google Benchmark's own flags apply;
// --chart_data=FILE also writes the table's numbers for the chart
// (chart.gnuplot).
#include <benchmark/benchmark.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "../conversion_reporter.h"
#include "peer.h"

namespace compare {
namespace {

using bench::kWorkloads;
using bench::Workload;

// Uses the system's locale if it has one, else the one the build compiled.
void SelectLocale() {
  if (locale_t system = newlocale(LC_ALL_MASK, kLocaleName, static_cast<locale_t>(nullptr))) {
    freelocale(system);
    return;
  }
  setenv("LOCPATH", BENCH_LOCALE_DIR, 1);
}

// Removes "--name=value" from the arguments and returns the value.
std::optional<std::string> TakeOption(int& argc, char** argv, const char* name) {
  const std::size_t length = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], name, length) != 0 || argv[i][length] != '=') continue;
    std::string value = argv[i] + length + 1;
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    return value;
  }
  return std::nullopt;
}

// The values every peer must agree with FormatGrouped on before it is timed:
// the extremes and the bands' edges, and the first values of each workload.
std::vector<std::int32_t> CheckValues() {
  std::vector<std::int32_t> values = {INT32_MIN + 1, -1000000000, -999999, -1000,   -999,      -1,         0,        1,
                                      999,           1000,        999999,  1000000, 999999999, 1000000000, INT32_MAX};
  for (Workload workload : kWorkloads) {
    int taken = 0;
    bench::ForEachValue(workload, [&](std::int32_t v) {
      if (taken++ < 2000) values.push_back(v);
    });
  }
  return values;
}

std::string WithoutSeparators(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

// True when the peer writes what FormatGrouped (`reference`) writes for
// every value (a plain-integer baseline: the same digits without the
// separators); otherwise says where it differs.
bool Agrees(const Peer& peer, const Peer& reference, const std::vector<std::int32_t>& values) {
  if (peer.kind == PeerKind::EmptyLoop) return true;
  for (std::int32_t v : values) {
    std::string expected = reference.sample(v);
    if (peer.kind == PeerKind::Plain) expected = WithoutSeparators(expected);
    const std::string got = peer.sample(v);
    if (got != expected) {
      std::fprintf(stderr, "%s gives \"%s\" for %d where FormatGrouped gives \"%s\": left out\n", peer.name,
                   got.c_str(), v, expected.c_str());
      return false;
    }
  }
  return true;
}

std::string BenchmarkName(Workload workload, const Peer& peer) {
  return std::string(bench::WorkloadName(workload)) + "/" + peer.name;
}

void RegisterTimings(const Peer& peer) {
  for (Workload workload : kWorkloads) {
    if (workload == Workload::Sweep && !peer.fast) continue;
    benchmark::RegisterBenchmark(BenchmarkName(workload, peer).c_str(), [time = peer.time,
                                                                         workload](benchmark::State& state) {
      time(state, workload);
    })->Unit(benchmark::kMillisecond);
  }
}

// ns per conversion of every timed peer in every workload (NaN where it did
// not run): the one source of both the printed table and the chart's data.
struct Results {
  std::vector<const Peer*> peers;
  std::vector<std::array<double, std::size(kWorkloads)>> ns;
};

Results CollectResults(const std::vector<Peer>& peers, const bench::ConversionReporter& reporter) {
  Results results;
  for (const Peer& peer : peers) {
    std::array<double, std::size(kWorkloads)> row;
    for (std::size_t w = 0; w < std::size(kWorkloads); ++w) {
      const auto found = reporter.NsPerConversionByName().find(BenchmarkName(kWorkloads[w], peer));
      row[w] = found == reporter.NsPerConversionByName().end() ? NAN : found->second;
    }
    results.peers.push_back(&peer);
    results.ns.push_back(row);
  }
  return results;
}

void PrintTable(const Results& results) {
  std::printf("\nns per conversion (ratio to FormatGrouped in the same workload)\n%-22s", "");
  for (Workload w : kWorkloads) std::printf("%22s", bench::WorkloadName(w));
  std::printf("\n");
  for (std::size_t p = 0; p < results.peers.size(); ++p) {
    std::printf("%-22s", results.peers[p]->name);
    for (std::size_t w = 0; w < std::size(kWorkloads); ++w) {
      const double mine = results.ns[p][w];
      const double ours = results.ns[0][w];
      if (std::isnan(mine) || std::isnan(ours)) {
        std::printf("%22s", "-");
        continue;
      }
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.2f (%.2fx)", mine, mine / ours);
      std::printf("%22s", cell);
    }
    std::printf("\n");
  }
}

// One row per peer: its quoted name, then ns per conversion in each
// workload as the table shows it, NaN where it did not run.
bool WriteChartData(const Results& results, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fprintf(file, "implementation");
  for (Workload w : kWorkloads) std::fprintf(file, " %s", bench::WorkloadName(w));
  std::fprintf(file, "\n");
  for (std::size_t p = 0; p < results.peers.size(); ++p) {
    std::fprintf(file, "\"%s\"", results.peers[p]->name);
    for (double ns : results.ns[p]) {
      if (std::isnan(ns)) {
        std::fprintf(file, " NaN");
      } else {
        std::fprintf(file, " %.2f", ns);
      }
    }
    std::fprintf(file, "\n");
  }
  return std::fclose(file) == 0;
}

}  // namespace
}  // namespace compare

int main(int argc, char** argv) {
  using namespace compare;
  SelectLocale();
  for (const char* missing : {MISSING_PEERS}) {
    if (*missing != '\0') std::printf("skipped: %s\n", missing);
  }
  const std::optional<std::string> chartData = TakeOption(argc, argv, "--chart_data");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::vector<Peer> peers = Peers();
  for (const Peer& peer : peers) peer.prepare();
  const std::vector<std::int32_t> values = CheckValues();
  std::vector<Peer> timed;
  for (const Peer& peer : peers) {
    if (!Agrees(peer, peers.front(), values)) continue;
    RegisterTimings(peer);
    timed.push_back(peer);
  }

  bench::ConversionReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const Results results = CollectResults(timed, reporter);
  PrintTable(results);
  if (chartData && !WriteChartData(results, *chartData)) {
    std::fprintf(stderr, "cannot write %s\n", chartData->c_str());
    return 1;
  }
  return timed.size() == peers.size() ? 0 : 1;
}
