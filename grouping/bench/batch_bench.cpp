// Whole columns: the library's BatchWriter on every path this processor
// runs, beside the one-value Formatter::Write in a loop and the fastest
// ungrouped conversions people use ({fmt}'s format_int, std::to_chars) in
// the same loop, all in one run. Each row writes a column's texts one after
// another into one buffer, as a report or a CSV line would. Workloads:
// 65536 int64_t uniform over their range (the grouping benchmark's), 65536
// int32_t likewise, and the sweep (int32_t), given to every row in blocks of
// 4096 values made just before they are written. Before timing, every
// row's texts must be the library's (the plain digits for format_int and
// to_chars). The amount columns, 65536 cents (Scaled<int64_t>, scale 2)
// and 65536 prices rounded to two digits (Fixed<double>), are the
// library's rows alone. A table per style gives ns per value and its
// ratios to format_int and to the Write loop, and the instructions per
// value come from running one row under callgrind:
//
//   build/release/grouping/bench/batch_bench [--benchmark_min_time=0.2] [--columns=amounts]
//   grouping/bench/count_batch_instructions.sh
#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "batch_peer.h"
#include "grouping/batch.h"
#include "grouping/formatter.h"

namespace grouping_bench {
namespace {

using grouping::BatchPath;
using grouping::BatchWriter;

const char* PathName(BatchPath path) {
  return path == BatchPath::Avx512 ? "batch_avx512" : path == BatchPath::Avx2 ? "batch_avx2" : "batch_scalar";
}

template <typename CharT>
const char* UnitName() {
  return sizeof(CharT) == 1 ? "utf8" : "utf16";
}

template <typename CharT, BatchPath path>
std::unique_ptr<const BatchWriter<CharT>>& Writer() {
  static std::unique_ptr<const BatchWriter<CharT>> writer;
  return writer;
}

template <typename CharT, BatchPath path>
CharT* WriteBatch(CharT* out, auto values) {
  const BatchWriter<CharT>& writer = *Writer<CharT, path>();
  using V = typename decltype(values)::value_type;
  return writer.Write(values, std::span<CharT>(out, writer.template RoomFor<V>(values.size()))).ptr;
}

template <typename CharT, BatchPath path>
Peer BatchPeer() {
  return {.name = PathName(path),
          .kind = PeerKind::Ours,
          .unit = UnitName<CharT>(),
          .prepare = [](const LocaleStyle& style) -> const char* {
            if (!grouping::BatchPathRuns(path)) return "this processor does not run the path";
            Writer<CharT, path>() = std::make_unique<const BatchWriter<CharT>>(style.style, path);
            return Writer<CharT, path>()->Path() == path ? nullptr : "the path does not take the style";
          },
          .sample =
              [](Workload workload, std::size_t index) {
                return SampleBlock<CharT>(workload, index,
                                          [](CharT* out, auto values) { return WriteBatch<CharT, path>(out, values); });
              },
          .time =
              [](benchmark::State& state, Workload workload) {
                TimeBlocks<CharT>(state, workload,
                                  [](CharT* out, auto values) { return WriteBatch<CharT, path>(out, values); });
              }};
}

template <typename CharT>
std::unique_ptr<const grouping::Formatter<CharT>>& LoopFormatter() {
  static std::unique_ptr<const grouping::Formatter<CharT>> formatter;
  return formatter;
}

template <typename CharT>
Peer WriteLoopPeer() {
  return {.name = "write_loop",
          .kind = PeerKind::Ours,
          .unit = UnitName<CharT>(),
          .prepare = [](const LocaleStyle& style) -> const char* {
            LoopFormatter<CharT>() = std::make_unique<const grouping::Formatter<CharT>>(style.style);
            return nullptr;
          },
          .sample =
              [](Workload workload, std::size_t index) {
                const grouping::Formatter<CharT>& formatter = *LoopFormatter<CharT>();
                return SampleBlock<CharT>(workload, index, [&](CharT* out, auto values) {
                  for (auto v : values) out = formatter.Write(out, v);
                  return out;
                });
              },
          .time =
              [](benchmark::State& state, Workload workload) {
                const grouping::Formatter<CharT>& formatter = *LoopFormatter<CharT>();
                TimeBlocks<CharT>(state, workload, [&](CharT* out, auto values) {
                  for (auto v : values) out = formatter.Write(out, v);
                  return out;
                });
              }};
}

const Registration kAvx512(BatchRow::Avx512Utf8, BatchPeer<char, BatchPath::Avx512>());
const Registration kAvx2(BatchRow::Avx2Utf8, BatchPeer<char, BatchPath::Avx2>());
const Registration kScalar(BatchRow::ScalarUtf8, BatchPeer<char, BatchPath::Scalar>());
const Registration kLoop(BatchRow::WriteLoopUtf8, WriteLoopPeer<char>());
const Registration kAvx512Utf16(BatchRow::Avx512Utf16, BatchPeer<char16_t, BatchPath::Avx512>());
const Registration kAvx2Utf16(BatchRow::Avx2Utf16, BatchPeer<char16_t, BatchPath::Avx2>());
const Registration kScalarUtf16(BatchRow::ScalarUtf16, BatchPeer<char16_t, BatchPath::Scalar>());
const Registration kLoopUtf16(BatchRow::WriteLoopUtf16, WriteLoopPeer<char16_t>());

constexpr auto kToChars = [](char* out, auto values) {
  if constexpr (grouping::Integer<typename decltype(values)::value_type>)
    for (auto v : values) out = std::to_chars(out, out + 32, v).ptr;
  return out;
};

const Registration kStdToChars(
    BatchRow::StdToChars,
    {.name = "std_to_chars",
     .kind = PeerKind::Baseline,
     .unit = "utf8",
     .sample = [](Workload workload, std::size_t index) { return SampleBlock<char>(workload, index, kToChars); },
     .lacks = LacksAmounts,
     .time = [](benchmark::State& state, Workload workload) { TimeBlocks<char>(state, workload, kToChars); }});

// The library's texts of each check block (the plain digits for the
// baselines), one after another.
std::vector<std::string> Expected(const LocaleStyle& style, Workload workload, PeerKind kind) {
  const grouping::Formatter<char> formatter(style.style);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < CheckBlockCount(workload); ++i)
    texts.push_back(WithCheckBlock(workload, i, [&](auto block) {
      std::string text;
      for (auto v : block) {
        if constexpr (grouping::Integer<decltype(v)>) {
          text += kind == PeerKind::Baseline ? std::to_string(v) : formatter.ToString(v);
        } else {
          text += formatter.ToString(v);
        }
      }
      return text;
    }));
  return texts;
}

std::string Item(Workload workload, std::size_t index) {
  return "block " + std::to_string(index) + " of " + std::to_string(CheckBlockCount(workload)) + " (" +
         std::to_string(kBlock) + " values)";
}

}  // namespace
}  // namespace grouping_bench

int main(int argc, char** argv) {
  using namespace grouping_bench;
  std::printf("best path here: %s\n", PathName(grouping::BestBatchPath()));
  // --columns=amounts: the amount columns alone.
  std::vector<Workload> workloads = {Workload::Random64, Workload::Random32, Workload::Sweep, Workload::Cents,
                                     Workload::Fixed2};
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--columns=amounts") continue;
    workloads = {Workload::Cents, Workload::Fixed2};
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    break;
  }
  const Benchmark benchmark = {
      .styles = {"en_US", "fr_FR", "hi_IN"},
      .workloads = workloads,
      .expected = Expected,
      .item = Item,
      .heading = "ns per value (x fmt::format_int; x the Write loop: faster above 1)",
      .ratios = {{"fmt_format_int"}, {"write_loop"}},
      .speedup = true,
      .timeUnit = benchmark::kNanosecond,
  };
  return Run(argc, argv, benchmark, {MISSING_PEERS});
}
