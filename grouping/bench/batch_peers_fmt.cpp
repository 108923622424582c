// {fmt}'s format_int in the column loop: the fastest ungrouped conversion
// people use, the ratio every row of the table is taken to.
#include <fmt/format.h>

#include <cstring>

#include "batch_peer.h"

namespace grouping_bench {
namespace {

constexpr auto kFormatInt = [](char* out, auto values) {
  if constexpr (grouping::Integer<typename decltype(values)::value_type>) {
    for (auto v : values) {
      const fmt::format_int text(v);
      std::memcpy(out, text.data(), text.size());
      out += text.size();
    }
  }
  return out;
};

const Registration kFmtFormatInt(
    BatchRow::FmtFormatInt,
    {.name = "fmt_format_int",
     .kind = PeerKind::Baseline,
     .unit = "utf8",
     .sample = [](Workload workload, std::size_t index) { return SampleBlock<char>(workload, index, kFormatInt); },
     .lacks = LacksAmounts,
     .time = [](benchmark::State& state, Workload workload) { TimeBlocks<char>(state, workload, kFormatInt); }});

}  // namespace
}  // namespace grouping_bench
