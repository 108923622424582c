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
//   build/release/grouping/bench/decimal_bench [--benchmark_min_time=0.2]
#include <cinttypes>
#include <cstdio>

#include "decimal_peer.h"
#include "grouping/formatter.h"

namespace grouping_bench {
namespace {

// The library's texts of every value of the workload; without separators
// for the baselines.
std::vector<std::string> Expected(const LocaleStyle& style, Workload workload, PeerKind kind) {
  const grouping::Formatter<char> formatter(kind == PeerKind::Baseline ? grouping::Style().WithoutSeparator()
                                                                       : style.style);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kValueCount; ++i)
    texts.push_back(*SampleOf(
        workload, i, [&](std::int64_t units) { return formatter.ToString(grouping::Scaled(units, 2)); },
        [&](double value) { return formatter.ToString(grouping::Fixed(value, 2)); },
        [&](double value) { return formatter.ToString(value); }));
  return texts;
}

std::string Item(Workload workload, std::size_t index) {
  char text[64];
  if (workload == Workload::Cents) {
    std::snprintf(text, sizeof text, "%" PRId64 " cents", CentsValues()[index]);
  } else {
    std::snprintf(text, sizeof text, "%.17g", PriceValues()[index]);
  }
  return text;
}

}  // namespace
}  // namespace grouping_bench

int main(int argc, char** argv) {
  using namespace grouping_bench;
  const Benchmark benchmark = {
      .styles = {"en_US", "fr_FR", "hi_IN"},
      .workloads = {Workload::Cents, Workload::Fixed2, Workload::Shortest},
      .expected = Expected,
      .item = Item,
      .legend = "65536 values per workload; the calls of each row (cents, double with 2 digits, shortest double):",
      .heading = "ns per value (x std::to_chars on the same values; x the library's UTF-8 formatter)",
      .ratios = {{"std::to_chars"}, {"grouping::Formatter<char>"}},
      .digits = 1,
  };
  return Run(argc, argv, benchmark, {MISSING_PEERS});
}
