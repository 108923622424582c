// The exhaustive tests' shared machinery: which inputs a run checks, spread
// over every core. GROUPED_TEST_EXHAUSTIVE_STRIDE=k checks only every kth
// input (and a kth of the random values), for a quick local run or a run
// under emulation; k must have no factor in common with 10, so that every
// value of every group still occurs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace testref {

inline std::uint64_t ExhaustiveStride() {
  const char* setting = std::getenv("GROUPED_TEST_EXHAUSTIVE_STRIDE");
  return setting == nullptr ? 1 : std::stoull(setting);
}

// Calls check(first, last) for consecutive ranges of the indices 0 to
// count - 1, on every core; returns how many were checked.
template <typename Check>
std::uint64_t CheckInParallel(std::uint64_t count, Check check) {
  constexpr std::uint64_t kChunk = 1 << 20;
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> checked{0};
  auto worker = [&] {
    for (std::uint64_t first; (first = next.fetch_add(kChunk)) < count;) {
      const std::uint64_t last = std::min(first + kChunk, count);
      check(first, last);
      checked += last - first;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) threads.emplace_back(worker);
  for (auto& thread : threads) thread.join();
  return checked;
}

// A test over a sample: the stride, checked, and recorded in the results
// when it is not 1.
class SampledTest : public testing::Test {
 protected:
  void SetUp() override {
    stride_ = testref::ExhaustiveStride();
    ASSERT_GE(stride_, 1u);
    ASSERT_EQ(std::gcd(stride_, std::uint64_t{10}), 1u) << "a stride must have no factor in common with 10";
    if (stride_ > 1) RecordProperty("stride", std::to_string(stride_));
  }
  std::uint64_t stride_ = 1;
};

// Up to ten wrong values, reported after the run.
class Mismatches {
 public:
  void Add(std::string description) {
    std::lock_guard lock(lock_);
    if (found_.size() < 10) found_.push_back(std::move(description));
  }
  ~Mismatches() {
    for (const std::string& description : found_) ADD_FAILURE() << description;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> found_;
};

}  // namespace testref
