// Which of the 2^32 inputs the program's exhaustive test checks, spread over
// every core. GROUPED_TEST_EXHAUSTIVE_STRIDE=k checks only every kth input,
// for a quick local run or a run under emulation; k must have no factor in
// common with 10, so that every value of every group still occurs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace testref {

// A test over every stride-th input; the stride is recorded in the results
// when it is not 1.
class SampledTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* setting = std::getenv("GROUPED_TEST_EXHAUSTIVE_STRIDE");
    stride_ = setting == nullptr ? 1 : std::stoull(setting);
    ASSERT_GE(stride_, 1u);
    ASSERT_EQ(std::gcd(stride_, std::uint64_t{10}), 1u) << "a stride must have no factor in common with 10";
    if (stride_ > 1) RecordProperty("stride", std::to_string(stride_));
  }
  std::uint64_t stride_ = 1;
};

// Calls check(first, last) for consecutive ranges of the indices 0 to
// count - 1, on every core; returns how many were checked.
template <typename Check>
std::uint64_t CheckInParallel(std::uint64_t count, Check check) {
  constexpr std::uint64_t kChunk = 1 << 20;
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> checked{0};
  const auto worker = [&] {
    for (std::uint64_t first; (first = next.fetch_add(kChunk)) < count;) {
      const std::uint64_t last = std::min(first + kChunk, count);
      check(first, last);
      checked += last - first;
    }
  };
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
  for (auto& thread : threads) thread = std::thread(worker);
  for (auto& thread : threads) thread.join();
  return checked;
}

}  // namespace testref
