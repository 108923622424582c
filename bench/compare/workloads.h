// The value streams the comparison runs every implementation over.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "driver/timed_passes.h"

namespace compare {

enum class Workload {
  Sweep,         // the program's sweep: -2147483647 and every 100th value after it below 1073741823
  SweepStrided,  // every 101st value of the sweep: the same mix of lengths, for slow peers
  Random,        // uniform over the whole range
  Small,         // -999..999, no separator needed
};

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
inline constexpr std::int32_t kStridedStep = driver::SweepStep * 101;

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

// Calls convert(value) for every value of the workload, in order.
template <typename Convert>
inline void ForEachValue(Workload workload, Convert&& convert) {
  switch (workload) {
    case Workload::Sweep: driver::ForEachSweepValue(convert); return;
    case Workload::SweepStrided:
      for (std::int32_t v = driver::SweepFirstValue; v < driver::SweepLimit; v += kStridedStep) convert(v);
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
  std::int64_t count = 0;
  ForEachValue(workload, [&](std::int32_t) { ++count; });
  return count;
}

}  // namespace compare
