/*
 * Takes registered peers in rank order, checks each against the expected texts, times the ones
 * that agree with Google Benchmark and prints a table for each style. Within a style, control runs
 * from set-up through checking and registering to running, and only then to the table. The row
 * name ties these steps together: a benchmark is registered under it, the reporter files the
 * measured ns under it, and the table looks the figure up by it again. A figure that was never
 * measured travels as NaN and ends as "-" in its cell. The helpers at the end turn UTF-8 into code
 * points so that a mismatch can be described in readable ASCII.
 */
#include "harness.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <utility>

namespace grouping_bench {
namespace {

// A function-local static is built on first use, so a Registration object in another source file
// can add to it during static initialisation, whatever order the files are initialised in.
std::vector<std::pair<int, Peer>>& Ranked() {
  static std::vector<std::pair<int, Peer>> peers;
  return peers;
}

// The key under which the timing code stores its count and the reporter finds it again.
constexpr const char* kConversionsCounter = "conversions";

// ns per conversion of one reported run (the mean iteration time over the
// conversions one iteration makes); 0 for a run that recorded none.
double NsPerConversion(const benchmark::BenchmarkReporter::Run& run) {
  const auto conversions = run.counters.find(kConversionsCounter);
  if (conversions == run.counters.end() || conversions->second.value <= 0) return 0;
  // The adjusted time is per iteration in the run's own unit, and the multiplier is units per
  // second. An iteration of 2 ms over 1000 conversions gives 2 / 1000 = 0.002 s, then 0.002 * 1e9
  // / 1000 = 2000 ns.
  const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  return seconds * 1e9 / conversions->second.value;
}

// The console table Google Benchmark prints, plus each run's ns per
// conversion kept for the benchmark's table.
class ConversionReporter : public benchmark::ConsoleReporter {
 public:
  // Google Benchmark reports the single repetitions before their aggregates, and both carry the
  // same run name, so the median overwrites the figures kept from the repetitions.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
      if (const double ns = NsPerConversion(run); ns > 0) ns_[run.run_name.str()] = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // NaN rather than 0 marks a row without a figure, because it carries through the ratio's
  // division and can be tested for at the end.
  double Ns(const std::string& name) const {
    const auto found = ns_.find(name);
    return found == ns_.end() ? NAN : found->second;
  }

 private:
  std::map<std::string, double> ns_;
};

std::string DefaultName(const LocaleStyle& style, Workload workload, const Peer& peer) {
  std::string name = std::string(style.name) + "/";
  if (peer.unit != nullptr) name.append(peer.unit).append("/");
  return name.append(WorkloadKey(workload)).append("/").append(peer.name);
}

// A slow peer runs the strided sweep for the sweep's column.
Workload Timed(Workload column, const Peer& peer) {
  // Both the registration and the table lookup must go through this, or the names would not match.
  // The columns stay comparable because the time is divided by the number of values actually
  // converted.
  return column == Workload::Sweep && !peer.fast ? Workload::SweepStrided : column;
}

// A text for a notice: whole where it is short, else its start.
std::string Excerpt(const std::string& text) {
  // Visible gives pure ASCII, so cutting by bytes cannot split a character, though it may cut a
  // <U+...> name short.
  const std::string visible = Visible(text);
  return visible.size() <= 160 ? visible : visible.substr(0, 160) + "...";
}

bool MustAgree(const Peer& peer) { return peer.kind == PeerKind::Ours || peer.kind == PeerKind::Baseline; }

std::string RowLabel(const Peer& peer) {
  return peer.unit != nullptr ? std::string(peer.unit) + " " + peer.name : std::string(peer.name);
}

// Compares peers with the expected texts and caches those texts for the style in use. The cache
// key holds no style, so Clear must be called before the next style is checked. The Benchmark is
// held by reference and must outlive the object.
class Check {
 public:
  explicit Check(const Benchmark& benchmark) : benchmark_(benchmark) {}

  // Whether the peer makes the expected text of every check item of the
  // workload; the first item it does not is reported.
  bool Agrees(const Peer& peer, const LocaleStyle& style, Workload workload) {
    // Only a baseline has its own texts; the other kinds share one cached list per workload, so
    // the benchmark's callback must give them the same texts.
    const bool plain = peer.kind == PeerKind::Baseline;
    auto& cached = expected_[{workload, plain}];
    if (cached.empty()) cached = benchmark_.expected(style, workload, peer.kind);
    for (std::size_t i = 0; i < cached.size(); ++i) {
      // A refused item comes back as nullopt, which compares unequal to every string, even an
      // empty one.
      const std::optional<std::string> got = peer.sample(workload, i);
      const std::string expected = peer.dressed != nullptr ? peer.dressed(cached[i]) : cached[i];
      if (got == expected) continue;
      std::fprintf(stderr, "%s%s, %s: %s makes %s of %s where %s\"%s\" is expected%s%s: left out\n",
                   MustAgree(peer) ? "FAILED: " : "", style.name, WorkloadTitle(workload), RowLabel(peer).c_str(),
                   got ? ("\"" + Excerpt(*got) + "\"").c_str() : "nothing", benchmark_.item(workload, i).c_str(),
                   plain ? "(without separators) " : "", Excerpt(expected).c_str(), got ? ", " : "",
                   got ? HowItDiffers(*got, expected).c_str() : "");
      return false;
    }
    return true;
  }

  void Clear() { expected_.clear(); }

 private:
  const Benchmark& benchmark_;
  std::map<std::pair<Workload, bool>, std::vector<std::string>> expected_;
};

// A benchmark that sets a legend needs `calls` set in each peer, since it is printed as a string.
void PrintLegend(const Benchmark& benchmark, const std::vector<Peer>& peers) {
  if (benchmark.legend == nullptr) return;
  std::printf("%s\n", benchmark.legend);
  for (const Peer& peer : peers) std::printf("  %-30s %s\n", RowLabel(peer).c_str(), peer.calls);
  std::fflush(stdout);
}

// The unit is not compared: where two rows share a name and differ in unit, the first in the list
// is found, which is the one of lower rank.
const Peer* FindPeer(const std::vector<const Peer*>& peers, const char* name) {
  for (const Peer* peer : peers)
    if (name != nullptr && std::string(peer->name) == name) return peer;
  return nullptr;
}

// Works in two passes, because the column widths are known only once every cell has been
// formatted. `timed` gives the rows, while `all` serves to find the rows that ratios refer to.
void PrintTable(const Benchmark& benchmark, const LocaleStyle& style, const std::vector<const Peer*>& timed,
                const std::vector<const Peer*>& all, const ConversionReporter& reporter,
                std::string (*name)(const LocaleStyle&, Workload, const Peer&)) {
  const auto ns = [&](Workload column, const Peer* peer) {
    return peer == nullptr ? NAN : reporter.Ns(name(style, Timed(column, *peer), *peer));
  };
  std::vector<std::string> labels;
  std::vector<std::vector<std::string>> cells;
  std::size_t labelWidth = 0;
  std::vector<std::size_t> widths;
  for (Workload column : benchmark.workloads) widths.push_back(std::string(WorkloadTitle(column)).size());
  for (const Peer* peer : timed) {
    labels.push_back(RowLabel(*peer));
    labelWidth = std::max(labelWidth, labels.back().size());
    cells.emplace_back();
    for (std::size_t c = 0; c < benchmark.workloads.size(); ++c) {
      const Workload column = benchmark.workloads[c];
      const double mine = ns(column, peer);
      std::string cell = "-";
      if (!std::isnan(mine)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", benchmark.digits, mine);
        cell = text;
        for (std::size_t r = 0; r < benchmark.ratios.size(); ++r) {
          const char* to = benchmark.ratios[r].to != nullptr ? benchmark.ratios[r].to : peer->against;
          const double other = ns(column, FindPeer(all, to));
          // With 6 ns here and 3 ns in the other row, the cell shows 2.00x, or 0.50x where the
          // benchmark asks for speedups. NaN on the other side makes the ratio NaN.
          const double ratio = benchmark.speedup ? other / mine : mine / other;
          std::snprintf(text, sizeof text, "%.2fx", ratio);
          // A ratio to a row the table lacks is "-".
          cell.append(r == 0 ? " (" : "; ").append(std::isnan(ratio) ? "-" : text);
        }
        if (!benchmark.ratios.empty()) cell += ")";
      }
      widths[c] = std::max(widths[c], cell.size());
      cells.back().push_back(cell);
    }
  }
  std::printf("\n%s: %s\n%-*s", style.name, benchmark.heading, static_cast<int>(labelWidth + 2), "");
  for (std::size_t c = 0; c < benchmark.workloads.size(); ++c)
    std::printf("%*s", static_cast<int>(widths[c] + 2), WorkloadTitle(benchmark.workloads[c]));
  std::printf("\n");
  for (std::size_t row = 0; row < labels.size(); ++row) {
    std::printf("%-*s", static_cast<int>(labelWidth + 2), labels[row].c_str());
    for (std::size_t c = 0; c < cells[row].size(); ++c)
      std::printf("%*s", static_cast<int>(widths[c] + 2), cells[row][c].c_str());
    std::printf("\n");
  }
  std::fflush(stdout);
}

// The order must be the same on each call, because samples, expected texts and notices all refer
// to a value by its index.
std::vector<std::int64_t> MakeIntegerCheckValues(Workload workload) {
  const bool wide = Is64Bit(workload);
  const std::int64_t max = wide ? INT64_MAX : INT32_MAX;
  std::vector<std::int64_t> values = {wide ? INT64_MIN : INT32_MIN, max, 0, -1, 1};
  for (std::int64_t power = 1; power <= max / 10; power *= 10)
    for (std::int64_t v : {power - 1, power, power + 1}) values.insert(values.end(), {v, -v});
  const Workload listed = workload == Workload::Sweep ? Workload::SweepStrided : workload;
  int taken = 0;
  // The callback cannot stop the walk, so the counter lets the first 2000 values in and ignores
  // the rest.
  ForEachInteger(listed, [&](std::int64_t v) {
    if (taken++ < 2000) values.push_back(v);
  });
  return values;
}

}  // namespace

// Stores a copy of the peer. The unnamed int only sets this constructor apart from the public
// template that delegates to it.
Registration::Registration(int rank, const Peer& peer, int) { Ranked().emplace_back(rank, peer); }

const std::vector<Peer>& Peers() {
  // Sorted once, at the first call: a peer registered after that does not appear. The vector never
  // changes afterwards, so pointers into it stay valid.
  static const std::vector<Peer> peers = [] {
    auto ranked = Ranked();
    // Peers of equal rank keep the order in which they registered.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Peer> sorted;
    sorted.reserve(ranked.size());
    for (const auto& [rank, peer] : ranked) sorted.push_back(peer);
    return sorted;
  }();
  return peers;
}

const std::vector<std::int64_t>& IntegerCheckValues(Workload workload) {
  static std::map<Workload, std::vector<std::int64_t>> values;
  // References into a std::map survive later insertions, so a list handed out earlier stays valid
  // when another workload is added.
  auto& found = values[workload];
  if (found.empty()) found = MakeIntegerCheckValues(workload);
  return found;
}

void RecordConversionsPerIteration(benchmark::State& state, std::int64_t conversions) {
  // A plain counter without rate or averaging flags, so the reporter reads back the count per
  // iteration unchanged.
  state.counters[kConversionsCounter] = static_cast<double>(conversions);
}

int Run(int argc, char** argv, const Benchmark& benchmark, const std::vector<const char*>& missingPeers) {
  // The locales the build compiled, for machines that lack them.
  setenv("LOCPATH", BENCH_LOCALE_DIR, 1);
  // An empty string stands for no missing peer and is passed over.
  for (const char* missing : missingPeers) {
    if (*missing != '\0') std::printf("skipped: %s\n", missing);
  }
  // Initialize takes its own flags out of argv; whatever it leaves is unknown and ends the program
  // before any peer is set up.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::vector<Peer>& peers = Peers();
  std::vector<const Peer*> all;
  all.reserve(peers.size());
  for (const Peer& peer : peers) all.push_back(&peer);
  PrintLegend(benchmark, peers);
  const auto name = benchmark.name != nullptr ? benchmark.name : DefaultName;
  bool allAgree = true;
  Check check(benchmark);
  // One style at a time: a peer holds the state of one style.
  for (const char* styleName : benchmark.styles) {
    const LocaleStyle* style = FindStyle(styleName);
    if (style == nullptr) {
      std::fprintf(stderr, "FAILED: no style %s\n", styleName);
      allAgree = false;
      continue;
    }
    if (benchmark.useStyle != nullptr) benchmark.useStyle(*style);
    check.Clear();
    std::vector<const Peer*> timed;
    for (const Peer& peer : peers) {
      if (const char* why = peer.prepare != nullptr ? peer.prepare(*style) : nullptr) {
        std::fprintf(stderr, "%s: %s: %s: left out\n", style->name, RowLabel(peer).c_str(), why);
        continue;
      }
      // One agreeing workload is enough for a row in the table; the columns the peer was left out
      // of show "-".
      bool anyTimed = false;
      for (Workload column : benchmark.workloads) {
        if (const char* why = peer.lacks != nullptr ? peer.lacks(column) : nullptr) {
          std::fprintf(stderr, "%s, %s: %s: %s: left out\n", style->name, WorkloadTitle(column), RowLabel(peer).c_str(),
                       why);
          continue;
        }
        if (!check.Agrees(peer, *style, column)) {
          if (MustAgree(peer)) allAgree = false;
          continue;
        }
        anyTimed = true;
        const Workload workload = Timed(column, peer);
        // This only registers the run. The lambda captures by value because it is called later,
        // after this loop's variables are gone.
        benchmark::RegisterBenchmark(name(*style, workload, peer).c_str(), [time = peer.time,
                                                                            workload](benchmark::State& state) {
          time(state, workload);
        })->Unit(benchmark.timeUnit);
      }
      if (anyTimed) timed.push_back(&peer);
    }
    std::fflush(stderr);
    // The console's numbers are C's, whatever locale a peer's set-up made
    // the process's.
    setlocale(LC_ALL, "C");
    ConversionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Without this the next style would run these benchmarks again, with their peers by then set
    // up for another style.
    benchmark::ClearRegisteredBenchmarks();
    PrintTable(benchmark, *style, timed, all, reporter, name);
  }
  benchmark::Shutdown();
  if (!allAgree) std::fprintf(stderr, "FAILED: a row of the library's or a baseline disagreed (see above)\n");
  return allAgree ? 0 : 1;
}

// Does not validate: the lead byte alone sets the length, and a sequence cut off by the end of the
// text yields the bits read so far. For E2 80 AF the lead gives 2, then 2 << 6 | 0 = 0x80, then
// 0x80 << 6 | 0x2F = 0x202F.
std::u32string Decode(std::string_view utf8) {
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

std::string Visible(std::string_view utf8) {
  std::string out;
  for (char32_t c : Decode(utf8)) {
    // The range starts after the space, so a space shows as <U+0020> and cannot be mistaken for
    // another kind of blank.
    if (c >= 0x21 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out.append("<").append(CodePointName(c)).append(">");
    }
  }
  return out;
}

std::string HowItDiffers(std::string_view got, std::string_view expected) {
  const std::u32string a = Decode(got);
  const std::u32string b = Decode(expected);
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::string at = "code point " + std::to_string(i + 1);
  // Tested first, so that each of the next two returns can index the longer text at i without
  // running past its end.
  if (i == a.size() && i == b.size()) return "the same code points";
  if (i == a.size()) return "ends before " + at + ", where the expected text goes on with " + CodePointName(b[i]);
  if (i == b.size()) return "goes on at " + at + " with " + CodePointName(a[i]) + ", where the expected text ends";
  // For "1,234" against "1.234" the texts part at i = 1, which gives "U+002C at code point 2 where
  // the expected text has U+002E".
  return CodePointName(a[i]) + " at " + at + " where the expected text has " + CodePointName(b[i]);
}

}  // namespace grouping_bench
