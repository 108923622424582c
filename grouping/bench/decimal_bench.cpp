// The grouping library's decimals beside the peers people use to write
// grouped prices, style by style, all in one run. Three workloads of 65536
// values each, made once from one seed: int64_t cents of 0 to 10^12 written
// at scale 2, doubles of 0 to 10^9 rounded to two fraction digits, and the
// same doubles in their shortest digits. Each peer is first checked against
// the library's text for the style on every value of a workload and, if it
// agrees, timed over it; the ungrouped baselines are checked against the
// library's text without separators. A table per style gives ns per value
// with the ratio to std::to_chars on the same workload and to the library's
// UTF-8 formatter. Google Benchmark's own flags apply.
//
//   build/release/bench/decimal_bench [--benchmark_min_time=0.2]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "conversion_reporter.h"
#include "decimal_peer.h"
#include "grouping/formatter.h"

namespace decimal_bench {
namespace {

// One text per value of a workload, in the workload's order.
using Texts = std::vector<std::string>;

// The library's texts of every workload under one style.
struct Expected {
  Texts cents, fixed2, shortest;

  explicit Expected(const grouping::Style& style) {
    const grouping::Formatter<char> formatter(style);
    for (std::int64_t units : CentsValues()) cents.push_back(formatter.ToString(grouping::Scaled(units, 2)));
    for (double value : PriceValues()) {
      fixed2.push_back(formatter.ToString(grouping::Fixed(value, 2)));
      shortest.push_back(formatter.ToString(value));
    }
  }

  const Texts& Of(Workload workload) const {
    return workload == Workload::Cents ? cents : workload == Workload::Fixed2 ? fixed2 : shortest;
  }
};

const char* WorkloadKey(Workload workload) {
  switch (workload) {
    case Workload::Cents: return "cents";
    case Workload::Fixed2: return "fixed2";
    case Workload::Shortest: return "shortest";
  }
  return "?";
}

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    out += c;
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04" PRIX32, static_cast<std::uint32_t>(c));
  return name;
}

// The text with every code point outside printable ASCII as <U+XXXX>, so
// that a separator that prints as a space shows which one it is.
std::string Visible(const std::string& utf8) {
  std::string out;
  for (char32_t c : Decode(utf8)) {
    if (c >= 0x21 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += '<';
      out += CodePointName(c);
      out += '>';
    }
  }
  return out;
}

// Where a peer's text first departs from the library's.
std::string HowItDiffers(const std::string& got, const std::string& expected) {
  const std::u32string a = Decode(got);
  const std::u32string b = Decode(expected);
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::string at = "code point " + std::to_string(i + 1);
  if (i == a.size()) return "ends before " + at + ", where the library goes on with " + CodePointName(b[i]);
  if (i == b.size()) return "goes on at " + at + " with " + CodePointName(a[i]) + ", where the library ends";
  return CodePointName(a[i]) + " at " + at + " where the library has " + CodePointName(b[i]);
}

std::string ValueText(Workload workload, std::size_t index) {
  char text[64];
  if (workload == Workload::Cents) {
    std::snprintf(text, sizeof text, "%" PRId64 " cents", CentsValues()[index]);
  } else {
    std::snprintf(text, sizeof text, "%.17g", PriceValues()[index]);
  }
  return text;
}

std::string Sample(const DecimalPeer& peer, Workload workload, std::size_t index) {
  switch (workload) {
    case Workload::Cents: return peer.cents(CentsValues()[index]);
    case Workload::Fixed2: return peer.fixed2(PriceValues()[index]);
    case Workload::Shortest: return peer.shortest(PriceValues()[index]);
  }
  return {};
}

bool Writes(const DecimalPeer& peer, Workload workload) {
  switch (workload) {
    case Workload::Cents: return peer.cents != nullptr;
    case Workload::Fixed2: return peer.fixed2 != nullptr;
    case Workload::Shortest: return peer.shortest != nullptr;
  }
  return false;
}

// Whether the peer writes the expected text for every value of the
// workload; the first value it does not is reported, with how the texts
// differ.
bool Agrees(const DecimalPeer& peer, const LocaleStyle& style, Workload workload, const Texts& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string got = Sample(peer, workload, i);
    if (got != expected[i]) {
      std::fprintf(stderr, "%s, %s: %s gives \"%s\" for %s where the library%s gives \"%s\" (%s): left out\n",
                   style.name, WorkloadName(workload), peer.name, Visible(got).c_str(), ValueText(workload, i).c_str(),
                   peer.kind == PeerKind::Baseline ? " without separators" : "", Visible(expected[i]).c_str(),
                   HowItDiffers(got, expected[i]).c_str());
      return false;
    }
  }
  return true;
}

std::string BenchmarkName(const LocaleStyle& style, Workload workload, const DecimalPeer& peer) {
  return std::string(style.name) + "/" + WorkloadKey(workload) + "/" + peer.name;
}

void PrintLegend(const std::vector<DecimalPeer>& peers) {
  std::printf("%zu values per workload; the calls of each row (cents, double with 2 digits, shortest double):\n",
              CentsValues().size());
  for (const DecimalPeer& peer : peers) std::printf("  %-30s %s\n", peer.name, peer.calls);
  std::fflush(stdout);
}

void PrintTable(const LocaleStyle& style, const std::vector<const DecimalPeer*>& peers,
                const std::map<std::string, double>& ns) {
  const auto find = [&](Workload workload, const DecimalPeer* peer) -> double {
    if (peer == nullptr) return NAN;
    const auto found = ns.find(BenchmarkName(style, workload, *peer));
    return found == ns.end() ? NAN : found->second;
  };
  const DecimalPeer* toChars = nullptr;
  const DecimalPeer* library = nullptr;
  for (const DecimalPeer* peer : peers) {
    if (std::string(peer->name) == "std::to_chars") toChars = peer;
    if (std::string(peer->name) == "grouping::Formatter<char>") library = peer;
  }
  std::printf("\n%s: ns per value (x std::to_chars on the same values; x the library's UTF-8 formatter)\n%-32s",
              style.name, "");
  for (Workload w : kWorkloads) std::printf("%28s", WorkloadName(w));
  std::printf("\n");
  for (const DecimalPeer* peer : peers) {
    std::printf("%-32s", peer->name);
    for (Workload w : kWorkloads) {
      const double mine = find(w, peer);
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.1f (%.2fx; %.2fx)", mine, mine / find(w, toChars), mine / find(w, library));
      std::printf("%28s", std::isnan(mine) ? "-" : cell);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

}  // namespace
}  // namespace decimal_bench

int main(int argc, char** argv) {
  using namespace decimal_bench;
  // The locales the build compiled, for machines that lack them.
  setenv("LOCPATH", BENCH_LOCALE_DIR, 1);
  for (const char* missing : {MISSING_PEERS}) {
    if (*missing != '\0') std::printf("skipped: %s\n", missing);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::vector<DecimalPeer>& peers = DecimalPeers();
  PrintLegend(peers);
  const Expected ungrouped(grouping::Style().WithoutSeparator());
  bool allAgree = true;
  // One style at a time: a peer holds the state of one style.
  for (const LocaleStyle& style : LocaleStyles()) {
    const Expected grouped(style.style);
    std::vector<const DecimalPeer*> timed;
    for (const DecimalPeer& peer : peers) {
      if (!peer.prepare(style)) {
        std::fprintf(stderr, "%s: %s cannot be set up for it: left out\n", style.name, peer.name);
        if (peer.kind != PeerKind::Grouped) allAgree = false;
        continue;
      }
      bool anyTimed = false;
      for (Workload workload : kWorkloads) {
        if (!Writes(peer, workload)) {
          std::fprintf(stderr, "%s, %s: %s: %s: left out\n", style.name, WorkloadName(workload), peer.name, peer.lacks);
          continue;
        }
        const Expected& expected = peer.kind == PeerKind::Baseline ? ungrouped : grouped;
        if (!Agrees(peer, style, workload, expected.Of(workload))) {
          if (peer.kind != PeerKind::Grouped) allAgree = false;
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
