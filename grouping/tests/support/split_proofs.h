// The proof of the library's 32-bit reciprocal splits against plain
// division, for every 32-bit input (or every stride-th).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "exhaustive_sample.h"
#include "grouping/detail/reciprocal_splits.h"

namespace testref {

inline constexpr std::uint64_t kSplitInputs = std::uint64_t{1} << 32;

// SplitBy<D> gives n / D and n % D for every checked n.
template <std::uint32_t D>
void ExpectSplitExact(std::uint64_t stride) {
  SCOPED_TRACE(D);
  std::atomic<std::uint64_t> wrong{0};
  std::atomic<std::uint64_t> firstWrong{UINT64_MAX};
  CheckInParallel((kSplitInputs + stride - 1) / stride, [&](std::uint64_t first, std::uint64_t last) {
    for (std::uint64_t i = first; i < last; ++i) {
      const auto n = static_cast<std::uint32_t>(i * stride);
      const auto [quotient, remainder] = grouping::detail::SplitBy<D>(n);
      if (quotient == n / D && remainder == n % D) continue;
      ++wrong;
      std::uint64_t seen = firstWrong.load();
      while (n < seen && !firstWrong.compare_exchange_weak(seen, n)) {
      }
    }
  });
  EXPECT_EQ(wrong.load(), 0u) << "first wrong n: " << firstWrong.load();
}

}  // namespace testref
