// The grouping library beside the peers people use to write grouped 64-bit
// integers, style by style, all in one run: each peer is first checked
// against the library's text for the style and, if it agrees, timed over the
// workloads; a table per style gives ns per conversion with the ratio to
// fmt::format_int (plain digits, the speed of ungrouped conversion) and to
// the library's UTF-8 formatter. Google Benchmark's own flags apply.
#include <benchmark/benchmark.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "conversion_reporter.h"
#include "library_peer.h"

namespace library_bench {

constexpr int kTwosThenThrees[] = {2, 2, 2, 3};

const std::vector<LocaleStyle>& LocaleStyles() {
  using grouping::Style;
  static const std::vector<LocaleStyle> styles = {
      {"en_US", Style(), "en_US.UTF-8", "en_US"},
      {"fr_FR", Style().WithSeparator(U'\u202F'), "fr_FR.UTF-8", "fr_FR"},
      {"hi_IN", Style().WithGroupSizes(3, 2), "hi_IN.UTF-8", "hi_IN"},
      {"hi_IN_deva", Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966'), "hi_IN.UTF-8", "hi_IN@numbers=deva"},
      // Sizes the writers for threes and for three then twos do not take:
      // fours (glibc's cmn_TW; ICU has no such locale), and twos, twos,
      // twos, then threes (glibc's unm_US).
      {"cmn_TW", Style().WithGroupSizes(4, 4), "cmn_TW.UTF-8", "zh_TW"},
      {"unm_US", Style().WithGroupSizes(grouping::GroupSizes::FromList(kTwosThenThrees, true)), "unm_US.UTF-8",
       "en_US"},
  };
  return styles;
}

const std::vector<std::int64_t>& Random64Values() {
  static const std::vector<std::int64_t> values = [] {
    std::mt19937_64 engine(20261215);
    std::uniform_int_distribution<std::int64_t> dist(INT64_MIN, INT64_MAX);
    std::vector<std::int64_t> v(1 << 16);
    for (auto& x : v) x = dist(engine);
    return v;
  }();
  return values;
}

std::int64_t ConversionCount(Workload workload) {
  std::int64_t count = 0;
  ForEachValue(workload, [&](auto) { ++count; });
  return count;
}

namespace {

constexpr Workload kColumns[] = {Workload::Random64, Workload::Random32, Workload::Sweep};

const char* WorkloadName(Workload workload) {
  switch (workload) {
    case Workload::Random64: return "random64";
    case Workload::Random32: return "random32";
    case Workload::Sweep: return "sweep";
    case Workload::SweepStrided: return "sweep_strided";
  }
  return "?";
}

std::vector<std::int64_t> CheckValues() {
  std::vector<std::int64_t> values = {INT64_MIN, INT64_MAX, 0, -1, 1};
  for (std::int64_t power = 1; power <= INT64_MAX / 10; power *= 10)
    for (std::int64_t v : {power - 1, power, power + 1}) values.insert(values.end(), {v, -v});
  for (Workload workload : kColumns) {
    int taken = 0;
    ForEachValue(workload, [&](std::int64_t v) {
      if (taken++ < 2000) values.push_back(v);
    });
  }
  return values;
}

bool Agrees(const LibraryPeer& peer, const LibraryPeer& reference, const LocaleStyle& style,
            const std::vector<std::int64_t>& values) {
  for (std::int64_t v : values) {
    const std::string expected = peer.kind == PeerKind::Baseline ? std::to_string(v) : reference.sample(v);
    const std::string got = peer.sample(v);
    if (got != expected) {
      std::fprintf(stderr, "%s: %s gives \"%s\" for %lld where the library gives \"%s\": left out\n", style.name,
                   peer.name, got.c_str(), static_cast<long long>(v), expected.c_str());
      return false;
    }
  }
  return true;
}

std::string BenchmarkName(const LocaleStyle& style, Workload workload, const LibraryPeer& peer) {
  return std::string(style.name) + "/" + WorkloadName(workload) + "/" + peer.name;
}

// The workload a peer runs for a column: slow peers take the strided sweep.
Workload Timed(Workload column, const LibraryPeer& peer) {
  return column == Workload::Sweep && !peer.fast ? Workload::SweepStrided : column;
}

void PrintTable(const LocaleStyle& style, const std::vector<const LibraryPeer*>& peers,
                const std::map<std::string, double>& ns) {
  const auto find = [&](Workload column, const LibraryPeer& peer) {
    const auto found = ns.find(BenchmarkName(style, Timed(column, peer), peer));
    return found == ns.end() ? NAN : found->second;
  };
  // A peer may have set the process's locale; the table's numbers are C's.
  setlocale(LC_ALL, "C");
  const LibraryPeer* formatInt = nullptr;
  for (const LibraryPeer* peer : peers)
    if (std::string(peer->name) == "fmt::format_int") formatInt = peer;
  std::printf("\n%s: ns per conversion (x fmt::format_int on the same values; x the library's UTF-8 formatter)\n%-32s",
              style.name, "");
  for (Workload w : kColumns) std::printf("%30s", WorkloadName(w));
  std::printf("\n");
  for (const LibraryPeer* peer : peers) {
    std::printf("%-32s", peer->name);
    for (Workload w : kColumns) {
      const double mine = find(w, *peer);
      const double plain = formatInt != nullptr ? find(w, *formatInt) : NAN;
      const double ours = find(w, *peers.front());
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.2f (%.2fx; %.1fx)", mine, mine / plain, mine / ours);
      std::printf("%30s", std::isnan(mine) ? "-" : cell);
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace library_bench

int main(int argc, char** argv) {
  using namespace library_bench;
  // The locales the build compiled, for machines that lack them.
  setenv("LOCPATH", BENCH_LOCALE_DIR, 1);
  for (const char* missing : {MISSING_PEERS}) {
    if (*missing != '\0') std::printf("skipped: %s\n", missing);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::vector<LibraryPeer>& peers = LibraryPeers();
  const std::vector<std::int64_t> values = CheckValues();
  bool allAgree = true;
  // One style at a time: a peer holds the state of one style.
  for (const LocaleStyle& style : LocaleStyles()) {
    std::vector<const LibraryPeer*> timed;
    for (const LibraryPeer& peer : peers) {
      if (!peer.prepare(style)) {
        std::fprintf(stderr, "%s: %s cannot be set up for it: left out\n", style.name, peer.name);
        continue;
      }
      if (!Agrees(peer, peers.front(), style, values)) {
        if (peer.kind != PeerKind::Grouped) allAgree = false;
        continue;
      }
      timed.push_back(&peer);
      for (Workload column : kColumns) {
        const Workload workload = Timed(column, peer);
        benchmark::RegisterBenchmark(BenchmarkName(style, workload, peer).c_str(), [time = peer.time,
                                                                                    workload](benchmark::State& state) {
          time(state, workload);
        })->Unit(benchmark::kMillisecond);
      }
    }
    bench::ConversionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    PrintTable(style, timed, reporter.NsPerConversionByName());
  }
  benchmark::Shutdown();
  return allAgree ? 0 : 1;
}
