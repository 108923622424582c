// The high-resolution performance counter, in the shape the timing code
// expects: a tick count that never decreases and its rate in ticks per
// second, both into signed 64-bit variables.
#pragma once

#include <cstdint>

#include "runtime/os.h"

namespace rt {

inline bool QueryPerformanceCounter(std::int64_t& count) {
  count = os::PerformanceCounter();
  return true;
}

inline bool QueryPerformanceFrequency(std::int64_t& frequency) {
  frequency = os::PerformanceFrequency();
  return true;
}

}  // namespace rt
