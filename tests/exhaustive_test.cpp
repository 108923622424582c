// Every one of the 2^32 inputs, against an independent reference, on all
// cores (see exhaustive_sample.h for a run that takes a sample).
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "exhaustive_sample.h"
#include "format_grouped/format_grouped.h"
#include "format_settings_guard.h"
#include "reference_grouped.h"

namespace {

constexpr std::uint64_t kInputs = std::uint64_t{1} << 32;

// Calls check(first, last) for consecutive ranges of the sample's indices
// (input = index * stride), on every core; returns how many were checked.
template <typename Check>
std::uint64_t CheckSampleInParallel(std::uint64_t stride, Check check) {
  return testref::CheckInParallel((kInputs + stride - 1) / stride, check);
}

class Exhaustive : public testing::Test {
 protected:
  void SetUp() override {
    stride_ = testref::ExhaustiveStride();
    ASSERT_GE(stride_, 1u);
    ASSERT_EQ(std::gcd(stride_, std::uint64_t{10}), 1u) << "a stride must have no factor in common with 10";
    if (stride_ > 1) RecordProperty("stride", std::to_string(stride_));
  }
  std::uint64_t stride_ = 1;
};

struct Mismatch {
  std::int64_t value;
  std::u16string got;
  std::u16string expected;
};

TEST_F(Exhaustive, EveryInt32MatchesTheReference) {
  testref::SeparatorGuard guard(u'\u00A0');
  std::mutex mismatchLock;
  std::vector<Mismatch> mismatches;
  const std::uint64_t checked = CheckSampleInParallel(stride_, [&](std::uint64_t first, std::uint64_t last) {
    rt::Text text;
    for (std::uint64_t i = first; i < last; ++i) {
      const std::int64_t v = std::int64_t{INT32_MIN} + static_cast<std::int64_t>(i * stride_);
      grouping::FormatGrouped(static_cast<std::int32_t>(v), text);
      char16_t expected[20];
      const std::size_t length = testref::ReferenceGrouped(v, u'\u00A0', expected);
      if (text.Length() != static_cast<std::int32_t>(length) ||
          std::memcmp(text.Data(), expected, length * sizeof(char16_t)) != 0 || text.Data()[length] != u'\0') {
        std::lock_guard lock(mismatchLock);
        if (mismatches.size() < 10) mismatches.push_back({v, std::u16string(text.View()), {expected, length}});
      }
    }
  });
  EXPECT_EQ(checked, (kInputs + stride_ - 1) / stride_);
  for (const Mismatch& m : mismatches) {
    ADD_FAILURE() << "value " << m.value << ": got \"" << testref::Printable(m.got) << "\", expected \""
                  << testref::Printable(m.expected) << "\"";
  }
}

// The split takes the quotient straight from the product and computes only
// the low word of n + q * (2^32 - d). Both are checked against the full
// 64-bit sum as defined and against plain division, for every n.
void ExpectSplitExact(std::uint64_t stride, std::uint32_t multiplier, unsigned shift, std::uint32_t complement) {
  const std::uint64_t divisor = kInputs - complement;
  std::atomic<std::uint64_t> wrong{0};
  std::atomic<std::uint64_t> firstWrong{UINT64_MAX};
  CheckSampleInParallel(stride, [&](std::uint64_t first, std::uint64_t last) {
    for (std::uint64_t i = first; i < last; ++i) {
      const std::uint64_t n = i * stride;
      std::uint32_t quotient = 0;
      std::uint32_t remainder = 0;
      grouping::SplitThousands(static_cast<std::uint32_t>(n), multiplier, shift, complement, quotient, remainder);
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

TEST_F(Exhaustive, SplitByThousandIsExactForEveryUint32) {
  ExpectSplitExact(stride_, grouping::kThousandMultiplier, grouping::kThousandShift, grouping::kThousandComplement);
}

TEST_F(Exhaustive, SplitByMillionIsExactForEveryUint32) {
  ExpectSplitExact(stride_, grouping::kMillionMultiplier, grouping::kMillionShift, grouping::kMillionComplement);
}

// The library's other 32-bit splits, which group in twos.
TEST_F(Exhaustive, SplitByHundredIsExactForEveryUint32) {
  constexpr unsigned kShift = grouping::detail::Shift32(100);
  ExpectSplitExact(stride_, static_cast<std::uint32_t>(grouping::detail::CeilPowerOfTwoOver(kShift, 100)), kShift,
                   0u - 100u);
}

TEST_F(Exhaustive, SplitByTenThousandIsExactForEveryUint32) {
  constexpr unsigned kShift = grouping::detail::Shift32(10000);
  ExpectSplitExact(stride_, static_cast<std::uint32_t>(grouping::detail::CeilPowerOfTwoOver(kShift, 10000)), kShift,
                   0u - 10000u);
}

}  // namespace
