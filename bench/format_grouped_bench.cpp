// FormatGrouped alone: ns per conversion for the ways callers use it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "conversion_reporter.h"
#include "format_grouped/format_grouped.h"
#include "workloads.h"

namespace {

// Every value of the workload into one variable, so that a result is
// written in place whenever it has the length of the one before; the
// optimiser is held off by the benchmark's own barriers.
void ConvertIntoOneVariable(benchmark::State& state, bench::Workload workload) {
  rt::Text text;
  for (auto _ : state) {
    bench::ForEachValue(workload, [&text](std::int32_t value) {
      format_grouped::FormatGrouped(value, text);
      benchmark::DoNotOptimize(text.Data());
      benchmark::ClobberMemory();
    });
  }
  bench::RecordConversionsPerIteration(state, bench::ConversionCount(workload));
}

// The program's sweep values: most results are written in place.
void BM_SweepInPlace(benchmark::State& state) { ConvertIntoOneVariable(state, bench::Workload::Sweep); }
BENCHMARK(BM_SweepInPlace)->Unit(benchmark::kMillisecond);

// One whole pass of the program: RunSweep exactly as the timed passes call it.
void BM_RunSweep(benchmark::State& state) {
  for (auto _ : state) driver::RunSweep();
  bench::RecordConversionsPerIteration(state, bench::ConversionCount(bench::Workload::Sweep));
}
BENCHMARK(BM_RunSweep)->Unit(benchmark::kMillisecond);

// Random values over the whole range: the length changes almost every time,
// so most conversions renew the text.
void BM_RandomInOneVariable(benchmark::State& state) { ConvertIntoOneVariable(state, bench::Workload::Random); }
BENCHMARK(BM_RandomInOneVariable)->Unit(benchmark::kMicrosecond);

// A fresh, empty variable per call, as the control listing uses it: every
// conversion makes a text and releases it.
void BM_FreshVariable(benchmark::State& state) {
  for (auto _ : state) {
    bench::ForEachValue(bench::Workload::Random, [](std::int32_t value) {
      rt::Text text;
      format_grouped::FormatGrouped(value, text);
      benchmark::DoNotOptimize(text.Data());
      benchmark::ClobberMemory();
    });
  }
  bench::RecordConversionsPerIteration(state, bench::ConversionCount(bench::Workload::Random));
}
BENCHMARK(BM_FreshVariable)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ConversionReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nns per conversion\n");
  for (const auto& [name, ns] : reporter.NsPerConversionByName()) std::printf("%-28s %8.2f\n", name.c_str(), ns);
  return 0;
}
