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

using Exhaustive = testref::SampledTest;

struct Mismatch {
  std::int64_t value;
  std::u16string got;
  std::u16string expected;
};

TEST_F(Exhaustive, EveryInt32MatchesTheReference) {
  settings_guard::SeparatorGuard guard(u'\u00A0');
  std::mutex mismatchLock;
  std::vector<Mismatch> mismatches;
  const std::uint64_t checked = CheckSampleInParallel(stride_, [&](std::uint64_t first, std::uint64_t last) {
    rt::Text text;
    for (std::uint64_t i = first; i < last; ++i) {
      const std::int64_t v = std::int64_t{INT32_MIN} + static_cast<std::int64_t>(i * stride_);
      format_grouped::FormatGrouped(static_cast<std::int32_t>(v), text);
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

}  // namespace
