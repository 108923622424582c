// The value streams every benchmark here runs over, and the one place that
// turns a measured time into ns per conversion.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "driver/timed_passes.h"
#include "runtime/compiler.h"

namespace bench {

enum class Workload {
  Sweep,         // the program's sweep: -2147483647 and every 100th value after it below 1073741823
  SweepStrided,  // every 101st value of the sweep: the same mix of lengths, for slow peers
  Random,        // uniform over the whole range, so the length changes almost every time
  Small,         // -999..999, no separator needed
};

inline constexpr Workload kWorkloads[] = {Workload::Sweep, Workload::SweepStrided, Workload::Random, Workload::Small};

inline const char* WorkloadName(Workload workload) {
  switch (workload) {
    case Workload::Sweep: return "sweep";
    case Workload::SweepStrided: return "sweep_strided";
    case Workload::Random: return "random";
    case Workload::Small: return "small";
  }
  return "?";
}

// Every 101st sweep value: spread over the same range, so with the sweep's
// mix of lengths.
inline constexpr std::int32_t kStridedStep = driver::kSweepStep * 101;

inline const std::vector<std::int32_t>& RandomValues() {
  static const std::vector<std::int32_t> values = [] {
    std::mt19937 engine(20261215);
    std::uniform_int_distribution<std::int32_t> dist(INT32_MIN + 1, INT32_MAX);
    std::vector<std::int32_t> v(1 << 16);
    for (auto& x : v) x = dist(engine);
    return v;
  }();
  return values;
}

inline const std::vector<std::int32_t>& SmallValues() {
  static const std::vector<std::int32_t> values = [] {
    std::vector<std::int32_t> v;
    for (std::int32_t x = -999; x <= 999; ++x) v.push_back(x);
    return v;
  }();
  return values;
}

// Calls convert(value) for every value of the workload, in order, with the
// conversion inlined into each loop.
template <typename Convert>
GROUPED_FLATTEN void ForEachValue(Workload workload, Convert&& convert) {
  switch (workload) {
    case Workload::Sweep: driver::ForEachSweepValue(convert); return;
    case Workload::SweepStrided:
      for (std::int32_t v = driver::kSweepFirstValue; v < driver::kSweepLimit; v += kStridedStep) convert(v);
      return;
    case Workload::Random:
      for (std::int32_t v : RandomValues()) convert(v);
      return;
    case Workload::Small:
      for (std::int32_t v : SmallValues()) convert(v);
      return;
  }
}

inline std::int64_t ConversionCount(Workload workload) {
  if (workload == Workload::Sweep) return driver::kSweepConversionCount;
  std::int64_t count = 0;
  ForEachValue(workload, [&](std::int32_t) { ++count; });
  return count;
}

// Every benchmark here records how many conversions one of its iterations
// makes under this counter's name.
inline constexpr const char* kConversionsCounter = "conversions";

inline void RecordConversionsPerIteration(benchmark::State& state, std::int64_t conversions) {
  state.counters[kConversionsCounter] = static_cast<double>(conversions);
}

// ns per conversion of one reported run (the mean iteration time over the
// conversions one iteration makes); 0 for a run that recorded none.
inline double NsPerConversion(const benchmark::BenchmarkReporter::Run& run) {
  const auto conversions = run.counters.find(kConversionsCounter);
  if (conversions == run.counters.end() || conversions->second.value <= 0) return 0;
  const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  return seconds * 1e9 / conversions->second.value;
}

}  // namespace bench
