// Reading grouped integers back: the library's parsers beside the peers
// people use to read a locale's grouped text, and the plain conversions on
// the same values' digits, style by style, all in one run. Two workloads of
// 65536 values each, made once from one seed, whose digit counts are spread
// evenly (uniform values nearly all have the most digits): int64_t of 1 to
// 19 digits and int32_t of 1 to 10, either sign, read into their own type.
// The grouped texts are the library's Formatter's for the style. Before it
// is timed, each row reads every text of a workload and must get its value
// back; a row that refuses a text or reads another value is left out of
// that column with the first text it got wrong. A table per style gives ns
// per value with the ratio to std::from_chars on the same values' ASCII
// digits and to the library's strict UTF-8 parser. Google Benchmark's own
// flags apply.
//
//   build/release/bench/parse_bench [--benchmark_min_time=0.2]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "conversion_reporter.h"
#include "parse_peer.h"

namespace parse_bench {
namespace {

// The text with every code point outside printable ASCII as <U+XXXX>, so
// that a separator that prints as a space shows which one it is.
std::string Visible(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    i += static_cast<std::size_t>(length);
    if (c >= 0x21 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char name[16];
      std::snprintf(name, sizeof name, "<U+%04" PRIX32 ">", static_cast<std::uint32_t>(c));
      out += name;
    }
  }
  return out;
}

// Whether the peer reads every text of the workload back to its value; the
// first text it does not is reported.
bool Agrees(const ParsePeer& peer, const LocaleStyle& style, Workload workload) {
  const std::vector<std::int64_t>& values = Values(workload);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::optional<std::int64_t> got = peer.read(workload, i);
    if (got == values[i]) continue;
    const std::string_view text = peer.kind == PeerKind::Baseline ? Plain(workload).View(i) : Grouped(workload).View(i);
    const std::string read = got ? std::to_string(*got) : "an error";
    std::fprintf(stderr, "%s, %s: %s reads \"%s\" as %s where it is %" PRId64 ": left out\n", style.name,
                 WorkloadName(workload), peer.name, Visible(text).c_str(), read.c_str(), values[i]);
    return false;
  }
  return true;
}

std::string BenchmarkName(const LocaleStyle& style, Workload workload, const ParsePeer& peer) {
  return std::string(style.name) + "/" + WorkloadName(workload) + "/" + peer.name;
}

void PrintLegend(const std::vector<ParsePeer>& peers) {
  std::printf(
      "%zu values per workload; random64: int64_t, random32: int32_t, digit counts spread evenly; each row's "
      "calls:\n",
      Values(Workload::Random64).size());
  for (const ParsePeer& peer : peers) std::printf("  %-26s %s\n", peer.name, peer.calls);
  std::fflush(stdout);
}

void PrintTable(const LocaleStyle& style, const std::vector<const ParsePeer*>& peers,
                const std::map<std::string, double>& ns) {
  const auto find = [&](Workload workload, const ParsePeer* peer) -> double {
    if (peer == nullptr) return NAN;
    const auto found = ns.find(BenchmarkName(style, workload, *peer));
    return found == ns.end() ? NAN : found->second;
  };
  const ParsePeer* fromChars = nullptr;
  const ParsePeer* strict = nullptr;
  for (const ParsePeer* peer : peers) {
    if (std::string(peer->name) == "std::from_chars") fromChars = peer;
    if (std::string(peer->name) == "Parser<char> strict") strict = peer;
  }
  std::printf(
      "\n%s: ns per value (x std::from_chars on the same values' digits; x the library's strict UTF-8 parser)\n%-28s",
      style.name, "");
  for (Workload w : kWorkloads) std::printf("%26s", WorkloadName(w));
  std::printf("\n");
  for (const ParsePeer* peer : peers) {
    std::printf("%-28s", peer->name);
    for (Workload w : kWorkloads) {
      const double mine = find(w, peer);
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.1f (%.2fx; %.2fx)", mine, mine / find(w, fromChars), mine / find(w, strict));
      std::printf("%26s", std::isnan(mine) ? "-" : cell);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

}  // namespace
}  // namespace parse_bench

int main(int argc, char** argv) {
  using namespace parse_bench;
  // The locales the build compiled, for machines that lack them.
  setenv("LOCPATH", BENCH_LOCALE_DIR, 1);
  for (const char* missing : {MISSING_PEERS}) {
    if (*missing != '\0') std::printf("skipped: %s\n", missing);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::vector<ParsePeer>& peers = ParsePeers();
  PrintLegend(peers);
  bool allAgree = true;
  // One style at a time: a peer holds the state of one style.
  for (const LocaleStyle& style : LocaleStyles()) {
    UseStyle(style);
    std::vector<const ParsePeer*> timed;
    for (const ParsePeer& peer : peers) {
      // The library and the plain conversions must read every text; the
      // others are left out where they do not.
      const bool mustAgree = peer.kind == PeerKind::Ours || peer.kind == PeerKind::Baseline;
      if (!peer.prepare(style)) {
        std::fprintf(stderr, "%s: %s cannot be set up for it: left out\n", style.name, peer.name);
        if (mustAgree) allAgree = false;
        continue;
      }
      bool anyTimed = false;
      for (Workload workload : kWorkloads) {
        if (!Agrees(peer, style, workload)) {
          if (mustAgree) allAgree = false;
          continue;
        }
        anyTimed = true;
        benchmark::RegisterBenchmark(BenchmarkName(style, workload, peer).c_str(), [time = peer.time,
                                                                                    workload](benchmark::State& state) {
          time(state, workload);
        })->Unit(benchmark::kMillisecond);
      }
      if (anyTimed) timed.push_back(&peer);
    }
    std::fflush(stderr);
    bench::ConversionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
    PrintTable(style, timed, reporter.NsPerConversionByName());
  }
  benchmark::Shutdown();
  return allAgree ? 0 : 1;
}
