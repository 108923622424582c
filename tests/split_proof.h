// The proof of a 32-bit reciprocal split against the full 64-bit sum it
// stands for and against plain division, for every 32-bit input (or every
// stride-th).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "exhaustive_sample.h"
#include "grouping/detail/reciprocal_splits.h"

namespace testref {

inline constexpr std::uint64_t kSplitInputs = std::uint64_t{1} << 32;

// The split takes the quotient straight from the product and computes only
// the low word of n + q * (2^32 - d). Both are checked against the full
// 64-bit sum as defined and against plain division, for every n.
inline void ExpectSplitExact(std::uint64_t stride, std::uint32_t multiplier, unsigned shift, std::uint32_t complement) {
  const std::uint64_t divisor = kSplitInputs - complement;
  std::atomic<std::uint64_t> wrong{0};
  std::atomic<std::uint64_t> firstWrong{UINT64_MAX};
  CheckInParallel((kSplitInputs + stride - 1) / stride, [&](std::uint64_t first, std::uint64_t last) {
    for (std::uint64_t i = first; i < last; ++i) {
      const std::uint64_t n = i * stride;
      std::uint32_t quotient = 0;
      std::uint32_t remainder = 0;
      grouping::detail::SplitThousands(static_cast<std::uint32_t>(n), multiplier, shift, complement, quotient,
                                       remainder);
      const std::uint64_t t = n + ((n * multiplier) >> shift) * complement;
      if (quotient == (t >> 32) && remainder == static_cast<std::uint32_t>(t) && quotient == n / divisor &&
          remainder == n % divisor)
        continue;
      ++wrong;
      std::uint64_t seen = firstWrong.load();
      while (n < seen && !firstWrong.compare_exchange_weak(seen, n)) {
      }
    }
  });
  EXPECT_EQ(wrong.load(), 0u) << "first wrong n: " << firstWrong.load();
}

}  // namespace testref
