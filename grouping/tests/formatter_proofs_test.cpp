// The formatter's long proof over random values: 10^8 random 64-bit values
// through every output type and every test style, against the reference
// (every 32-bit value is in every_int32_proofs_test.cpp). A stride
// (exhaustive_sample.h) thins it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "grouping/formatter.h"
#include "support/exhaustive_sample.h"
#include "support/formatter_checks.h"
#include "support/random_values.h"
#include "support/reference_text.h"
#include "support/styles.h"

namespace {

using grouping::Formatter;
using grouping::Style;

using Proof = testref::SampledTest;

using testref::Mismatches;

// Compares Write with the reference for every value that value(index) gives
// for the indices 0 to count - 1.
template <typename CharT, typename Int, typename ValueAt>
std::uint64_t CheckWrites(const Formatter<CharT>& formatter, std::uint64_t count, ValueAt valueAt) {
  Mismatches mismatches;
  // The ranges may run at the same time, so the body only reads the shared formatter, keeps both
  // buffers local, and needs valueAt to depend on nothing but the index.
  return testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    for (std::uint64_t i = first; i < last; ++i) {
      const Int value = valueAt(i);
      // This Write takes no end pointer, so the buffer must have room for the longest text of any
      // style.
      CharT got[Formatter<CharT>::template kBufferLengthForAnyStyle<Int>];
      const auto gotLength = static_cast<std::size_t>(formatter.Write(got, value) - got);
      // Four units per character is the most any encoding needs (UTF-8).
      CharT expected[testref::kMaxReferenceLength * 4];
      const std::size_t expectedLength = testref::ReferenceUnits(formatter.GetStyle(), value, expected);
      // Lengths are compared first, so memcmp reads only units that both sides have written; the
      // rest of each array is uninitialized.
      if (gotLength != expectedLength || std::memcmp(got, expected, gotLength * sizeof(CharT)) != 0) {
        mismatches.Add("value " + std::to_string(value) + ": got [" +
                       testref::Hex(std::basic_string_view<CharT>(got, gotLength)) + "], expected [" +
                       testref::Hex(std::basic_string_view<CharT>(expected, expectedLength)) + "]");
      }
    }
  });
}

using testref::RandomValue;

TEST_F(Proof, RandomInt64AndUint64ThroughEveryOutputTypeAndStyle) {
  constexpr std::uint64_t kValuesPerRun = 100'000'000;
  const auto& styles = testref::TestStyles();
  constexpr std::uint64_t kCodeUnitTypes = 5;
  // The 2 stands for the signed and the unsigned run. Adding 1 makes up for both divisions
  // rounding down: with a stride of 1000 and 12 styles, 100,000 / 120 + 1 = 834 per run, so
  // 100,080 values in all, not 99,960.
  const std::uint64_t perCase = kValuesPerRun / stride_ / (styles.size() * kCodeUnitTypes * 2) + 1;
  std::uint64_t checked = 0;
  std::uint64_t seed = 0;
  for (const testref::NamedStyle& named : styles) {
    SCOPED_TRACE(named.name);
    testref::ForEachCodeUnit([&](auto unit) {
      using CharT = decltype(unit);
      SCOPED_TRACE(sizeof(CharT));
      const auto formatter = std::make_unique<Formatter<CharT>>(named.style);
      // Signed values take the indices from base, unsigned ones those from base + perCase; seed
      // then moves on by both runs, so no index is used twice across styles and types.
      const std::uint64_t base = seed;
      checked += CheckWrites<CharT, std::int64_t>(*formatter, perCase,
                                                  [&](std::uint64_t i) { return RandomValue<std::int64_t>(base + i); });
      checked += CheckWrites<CharT, std::uint64_t>(
          *formatter, perCase, [&](std::uint64_t i) { return RandomValue<std::uint64_t>(base + perCase + i); });
      seed += 2 * perCase;
    });
  }
  // Scaled back up by the stride, the count falls short if ForEachCodeUnit passes fewer types than
  // kCodeUnitTypes says, beyond what the rounding up covers.
  EXPECT_GE(checked * stride_, kValuesPerRun);
}

}  // namespace
