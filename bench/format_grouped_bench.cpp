// FormatGrouped alone: ns per conversion for the three ways callers use it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "driver/timed_passes.h"
#include "grouping/format_grouped.h"

namespace {

// The program's sweep values, all into one variable, so most results are
// written in place; the optimiser is held off by the benchmark's own barriers.
void BM_SweepInPlace(benchmark::State& state) {
  std::int64_t conversions = 0;
  for (auto _ : state) {
    rt::Text text;
    driver::ForEachSweepValue([&text](std::int32_t value) {
      grouping::FormatGrouped(value, text);
      benchmark::DoNotOptimize(text.Data());
      benchmark::ClobberMemory();
    });
    conversions += driver::SweepConversionCount;
  }
  state.counters["per_conversion"] =
      benchmark::Counter(static_cast<double>(conversions), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepInPlace)->Unit(benchmark::kMillisecond);

// One whole pass of the program: RunSweep exactly as the timed passes call it.
void BM_RunSweep(benchmark::State& state) {
  std::int64_t conversions = 0;
  for (auto _ : state) {
    driver::RunSweep();
    conversions += driver::SweepConversionCount;
  }
  state.counters["per_conversion"] =
      benchmark::Counter(static_cast<double>(conversions), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunSweep)->Unit(benchmark::kMillisecond);

std::vector<std::int32_t> RandomValues() {
  std::mt19937 engine(12345);
  std::uniform_int_distribution<std::int32_t> dist(-2147483647, 2147483647);
  std::vector<std::int32_t> values(1 << 16);
  for (auto& v : values) v = dist(engine);
  return values;
}

// Random values over the whole range into one variable: the length changes
// often, so allocation and reuse mix.
void BM_RandomInOneVariable(benchmark::State& state) {
  const auto values = RandomValues();
  rt::Text text;
  std::size_t i = 0;
  for (auto _ : state) {
    grouping::FormatGrouped(values[i++ & (values.size() - 1)], text);
    benchmark::DoNotOptimize(text.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RandomInOneVariable);

// A fresh, empty variable per call, as the control listing uses it: every
// conversion allocates and frees.
void BM_FreshVariable(benchmark::State& state) {
  const auto values = RandomValues();
  std::size_t i = 0;
  for (auto _ : state) {
    rt::Text text;
    grouping::FormatGrouped(values[i++ & (values.size() - 1)], text);
    benchmark::DoNotOptimize(text.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FreshVariable);

}  // namespace

BENCHMARK_MAIN();
