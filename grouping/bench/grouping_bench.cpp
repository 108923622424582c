// The grouping library beside the peers people use to write grouped 64-bit
// integers, style by style, all in one run: each peer is first checked
// against the library's text for the style and, if it agrees, timed over the
// workloads; a table per style gives ns per conversion with the ratio to
// fmt::format_int (plain digits, the speed of ungrouped conversion) and to
// the library's UTF-8 formatter. Google Benchmark's own flags apply.
//
//   build/release/grouping/bench/grouping_bench [--benchmark_min_time=0.2]
#include "grouping/formatter.h"
#include "library_peer.h"

namespace grouping_bench {
namespace {

std::vector<std::string> Expected(const LocaleStyle& style, Workload workload, PeerKind kind) {
  const grouping::Formatter<char> formatter(style.style);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < IntegerCheckValues(workload).size(); ++i)
    texts.push_back(*SampleOf(workload, i, [&](auto value) {
      return kind == PeerKind::Baseline ? std::to_string(value) : formatter.ToString(value);
    }));
  return texts;
}

std::string Item(Workload workload, std::size_t index) { return std::to_string(IntegerCheckValues(workload)[index]); }

}  // namespace
}  // namespace grouping_bench

int main(int argc, char** argv) {
  using namespace grouping_bench;
  const Benchmark benchmark = {
      .styles = {"en_US", "fr_FR", "hi_IN", "hi_IN_deva", "cmn_TW", "unm_US"},
      .workloads = {Workload::Random64, Workload::Random32, Workload::Sweep},
      .expected = Expected,
      .item = Item,
      .heading = "ns per conversion (x fmt::format_int on the same values; x the library's UTF-8 formatter)",
      .ratios = {{"fmt::format_int"}, {"grouping::Formatter<char>"}},
  };
  return Run(argc, argv, benchmark, {MISSING_PEERS});
}
