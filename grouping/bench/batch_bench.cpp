// Whole columns: the library's BatchWriter on every path this processor
// runs, beside the one-value Formatter::Write in a loop and the fastest
// ungrouped conversions people use ({fmt}'s format_int, std::to_chars) in
// the same loop, all in one run. Each row writes a column's texts one after
// another into one buffer, as a report or a CSV line would. Workloads:
// 65536 int64_t uniform over their range (the grouping benchmark's), 65536
// int32_t likewise, and the program's sweep (int32_t), given to every row in
// blocks of 4096 values made just before they are written. Before timing,
// every path's texts must equal the loop's. A table per code unit type
// gives ns per value and its ratio to format_int, and the instructions per
// value come from running one row under callgrind:
//
//   build/release/bench/batch_bench [--benchmark_min_time=0.2]
//   valgrind --tool=callgrind build/release/bench/batch_bench
//       --benchmark_filter='en_US/utf8/random64/batch_avx2' --benchmark_min_time=0
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#if BATCH_BENCH_HAS_FMT
#include <fmt/format.h>
#endif

#include "conversion_reporter.h"
#include "driver/timed_passes.h"
#include "grouping/batch.h"
#include "grouping/formatter.h"

namespace {

using grouping::BatchPath;
using grouping::BatchWriter;
using grouping::Style;

enum class Workload { Random64, Random32, Sweep };
constexpr Workload kWorkloads[] = {Workload::Random64, Workload::Random32, Workload::Sweep};
const char* WorkloadName(Workload w) {
  return w == Workload::Random64 ? "random64" : w == Workload::Random32 ? "random32" : "sweep";
}

struct NamedStyle {
  const char* name;
  Style style;
};
const NamedStyle kStyles[] = {
    {"en_US", Style()},
    {"fr_FR", Style().WithSeparator(U'\u202F')},
    {"hi_IN", Style().WithGroupSizes(3, 2)},
};

constexpr std::size_t kBlock = 4096;

template <typename Int>
std::vector<Int> UniformValues(std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_int_distribution<Int> dist(std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
  std::vector<Int> values(1 << 16);
  for (auto& v : values) v = dist(engine);
  return values;
}
const std::vector<std::int64_t>& Random64() {
  static const auto values = UniformValues<std::int64_t>(20261215);
  return values;
}
const std::vector<std::int32_t>& Random32() {
  static const auto values = UniformValues<std::int32_t>(20261216);
  return values;
}

// Calls write(block) for every block of the workload's values, in order.
template <typename Write>
void ForEachBlock(Workload workload, Write&& write) {
  if (workload == Workload::Random64) {
    const auto& v = Random64();
    for (std::size_t at = 0; at < v.size(); at += kBlock) write(std::span<const std::int64_t>(v.data() + at, kBlock));
  } else if (workload == Workload::Random32) {
    const auto& v = Random32();
    for (std::size_t at = 0; at < v.size(); at += kBlock) write(std::span<const std::int32_t>(v.data() + at, kBlock));
  } else {
    std::int32_t block[kBlock];
    std::int64_t next = driver::kSweepFirstValue;
    while (next < driver::kSweepLimit) {
      std::size_t count = 0;
      for (; count < kBlock && next < driver::kSweepLimit; ++count, next += driver::kSweepStep)
        block[count] = static_cast<std::int32_t>(next);
      write(std::span<const std::int32_t>(block, count));
    }
  }
}

std::int64_t ValueCount(Workload workload) {
  std::int64_t count = 0;
  ForEachBlock(workload, [&](auto block) { count += static_cast<std::int64_t>(block.size()); });
  return count;
}

// The rows: a function that writes one block into `out` and returns the end.
template <typename CharT>
struct Row {
  std::string name;
  std::function<CharT*(CharT* out, std::span<const std::int64_t>)> write64;
  std::function<CharT*(CharT* out, std::span<const std::int32_t>)> write32;
};

template <typename CharT>
using Rows = std::vector<Row<CharT>>;

const char* PathName(BatchPath path) {
  return path == BatchPath::Avx512 ? "batch_avx512" : path == BatchPath::Avx2 ? "batch_avx2" : "batch_scalar";
}

template <typename CharT>
Rows<CharT> MakeRows(const Style& style) {
  Rows<CharT> rows;
  for (BatchPath path : {BatchPath::Avx512, BatchPath::Avx2, BatchPath::Scalar}) {
    if (!grouping::BatchPathRuns(path)) continue;
    auto writer = std::make_shared<const BatchWriter<CharT>>(style, path);
    if (writer->Path() != path) continue;
    auto write = [writer](CharT* out, auto values) {
      return writer->Write(values, std::span<CharT>(out, writer->template RoomFor<std::int64_t>(kBlock))).ptr;
    };
    rows.push_back({PathName(path), write, write});
  }
  auto formatter = std::make_shared<const grouping::Formatter<CharT>>(style);
  auto loop = [formatter](CharT* out, auto values) {
    for (auto v : values) out = formatter->Write(out, v);
    return out;
  };
  rows.push_back({"write_loop", loop, loop});
  if constexpr (sizeof(CharT) == 1) {
#if BATCH_BENCH_HAS_FMT
    auto fmtLoop = [](CharT* out, auto values) {
      for (auto v : values) {
        const fmt::format_int text(v);
        std::memcpy(out, text.data(), text.size());
        out += text.size();
      }
      return out;
    };
    rows.push_back({"fmt_format_int", fmtLoop, fmtLoop});
#endif
    auto toChars = [](CharT* out, auto values) {
      for (auto v : values) out = std::to_chars(out, out + 32, v).ptr;
      return out;
    };
    rows.push_back({"std_to_chars", toChars, toChars});
  }
  return rows;
}

template <typename CharT>
CharT* WriteBlock(const Row<CharT>& row, CharT* out, std::span<const std::int64_t> block) {
  return row.write64(out, block);
}
template <typename CharT>
CharT* WriteBlock(const Row<CharT>& row, CharT* out, std::span<const std::int32_t> block) {
  return row.write32(out, block);
}

template <typename CharT>
std::vector<CharT>& Buffer() {
  static std::vector<CharT> buffer(kBlock * 128);
  return buffer;
}

// The texts of a workload's first block, as the row writes them.
template <typename CharT>
std::basic_string<CharT> FirstBlock(const Row<CharT>& row, Workload workload) {
  std::basic_string<CharT> text;
  bool done = false;
  ForEachBlock(workload, [&](auto block) {
    if (done) return;
    done = true;
    CharT* end = WriteBlock(row, Buffer<CharT>().data(), block);
    text.assign(Buffer<CharT>().data(), end);
  });
  return text;
}

template <typename CharT>
void Register(const char* unit, const NamedStyle& style, bool& allAgree) {
  static std::vector<Rows<CharT>> kept;
  kept.push_back(MakeRows<CharT>(style.style));
  const Rows<CharT>& rows = kept.back();
  for (Workload workload : kWorkloads) {
    const Row<CharT>* loop = nullptr;
    for (const Row<CharT>& row : rows)
      if (row.name == "write_loop") loop = &row;
    if (loop == nullptr) return;
    const std::basic_string<CharT> expected = FirstBlock(*loop, workload);
    for (const Row<CharT>& row : rows) {
      if (row.name.rfind("batch", 0) == 0 && FirstBlock(row, workload) != expected) {
        std::fprintf(stderr, "%s/%s/%s: %s differs from Write\n", style.name, unit, WorkloadName(workload),
                     row.name.c_str());
        allAgree = false;
        continue;
      }
      std::string name(style.name);
      name.append("/").append(unit).append("/").append(WorkloadName(workload)).append("/").append(row.name);
      benchmark::RegisterBenchmark(name.c_str(), [&row, workload](benchmark::State& state) {
        CharT* out = Buffer<CharT>().data();
        for (auto _ : state) {
          ForEachBlock(workload, [&](auto block) {
            CharT* end = WriteBlock(row, out, block);
            benchmark::DoNotOptimize(end);
            benchmark::ClobberMemory();
          });
        }
        bench::RecordConversionsPerIteration(state, ValueCount(workload));
      });
    }
  }
}

void PrintTable(const std::map<std::string, double>& ns, const char* unit) {
  const char* rowNames[] = {"batch_avx512", "batch_avx2",     "batch_scalar",
                            "write_loop",   "fmt_format_int", "std_to_chars"};
  std::printf("\n%s: ns per value (x fmt::format_int, faster above 1)\n", unit);
  std::printf("%-10s %-15s %16s %16s %16s\n", "style", "row", "random64", "random32", "sweep");
  for (const NamedStyle& style : kStyles) {
    for (const char* row : rowNames) {
      std::string line;
      bool any = false;
      for (Workload workload : kWorkloads) {
        auto name = [&](const char* unitName, const char* rowName) {
          std::string text(style.name);
          text.append("/").append(unitName).append("/").append(WorkloadName(workload)).append("/").append(rowName);
          return text;
        };
        const auto it = ns.find(name(unit, row));
        const auto anchor = ns.find(name("utf8", "fmt_format_int"));
        char cell[64] = "-";
        if (it != ns.end()) {
          any = true;
          if (anchor != ns.end()) {
            std::snprintf(cell, sizeof cell, "%.2f (%.2fx)", it->second, anchor->second / it->second);
          } else {
            std::snprintf(cell, sizeof cell, "%.2f", it->second);
          }
        }
        char padded[80];
        std::snprintf(padded, sizeof padded, " %16s", cell);
        line += padded;
      }
      if (any) std::printf("%-10s %-15s%s\n", style.name, row, line.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bool allAgree = true;
  for (const NamedStyle& style : kStyles) {
    Register<char>("utf8", style, allAgree);
    Register<char16_t>("utf16", style, allAgree);
  }
  std::printf("best path here: %s\n", PathName(grouping::BestBatchPath()));
  bench::ConversionReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter.NsPerConversionByName(), "utf8");
  PrintTable(reporter.NsPerConversionByName(), "utf16");
  benchmark::Shutdown();
  return allAgree ? 0 : 1;
}
