// The library's long proofs: every 32-bit input in three styles, and 10^8
// random 64-bit values through every output type and every test style,
// against the reference. A stride (exhaustive_sample.h) thins both.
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
#include "support/split_proofs.h"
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
  return testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    for (std::uint64_t i = first; i < last; ++i) {
      const Int value = valueAt(i);
      CharT got[Formatter<CharT>::template kBufferLengthForAnyStyle<Int>];
      const auto gotLength = static_cast<std::size_t>(formatter.Write(got, value) - got);
      CharT expected[testref::kMaxReferenceLength * 4];
      const std::size_t expectedLength = testref::ReferenceUnits(formatter.GetStyle(), value, expected);
      if (gotLength != expectedLength || std::memcmp(got, expected, gotLength * sizeof(CharT)) != 0) {
        mismatches.Add("value " + std::to_string(value) + ": got [" +
                       testref::Hex(std::basic_string_view<CharT>(got, gotLength)) + "], expected [" +
                       testref::Hex(std::basic_string_view<CharT>(expected, expectedLength)) + "]");
      }
    }
  });
}

constexpr std::uint64_t kInputs = std::uint64_t{1} << 32;

TEST_F(Proof, EveryInt32IntoUtf8InIndianGroupsOfDevanagariDigitsWithNarrowNoBreakSpace) {
  const auto formatter =
      std::make_unique<Formatter<char>>(Style().WithSeparator(U'\u202F').WithGroupSizes(3, 2).WithZeroDigit(U'\u0966'));
  const std::uint64_t count = (kInputs + stride_ - 1) / stride_;
  EXPECT_EQ((CheckWrites<char, std::int32_t>(*formatter, count,
                                             [&](std::uint64_t i) {
                                               return static_cast<std::int32_t>(std::int64_t{INT32_MIN} +
                                                                                static_cast<std::int64_t>(i * stride_));
                                             })),
            count);
}

TEST_F(Proof, EveryUint32IntoUtf16InThreesWithComma) {
  const auto formatter = std::make_unique<Formatter<char16_t>>(Style());
  const std::uint64_t count = (kInputs + stride_ - 1) / stride_;
  EXPECT_EQ((CheckWrites<char16_t, std::uint32_t>(
                *formatter, count, [&](std::uint64_t i) { return static_cast<std::uint32_t>(i * stride_); })),
            count);
}

// Listed sizes take a writer of their own: twos, then threes (glibc's
// unm_US), two digits before the first separator, and digits beyond the BMP
// as surrogate pairs. Every separator position a 32-bit value has falls
// after a pair's first digit or its second.
TEST_F(Proof, EveryInt32IntoUtf16InListedSizesOfChakmaDigits) {
  const int sizes[] = {2, 2, 2, 3};
  const auto formatter =
      std::make_unique<Formatter<char16_t>>(Style()
                                                .WithSeparator(U'\u202F')
                                                .WithGroupSizes(grouping::GroupSizes::FromList(sizes, true, 2))
                                                .WithZeroDigit(U'\U00011136'));
  const std::uint64_t count = (kInputs + stride_ - 1) / stride_;
  EXPECT_EQ((CheckWrites<char16_t, std::int32_t>(
                *formatter, count,
                [&](std::uint64_t i) {
                  return static_cast<std::int32_t>(std::int64_t{INT32_MIN} + static_cast<std::int64_t>(i * stride_));
                })),
            count);
}

using testref::RandomValue;

TEST_F(Proof, RandomInt64AndUint64ThroughEveryOutputTypeAndStyle) {
  constexpr std::uint64_t kValuesPerRun = 100'000'000;
  const auto& styles = testref::TestStyles();
  constexpr std::uint64_t kCodeUnitTypes = 5;
  const std::uint64_t perCase = kValuesPerRun / stride_ / (styles.size() * kCodeUnitTypes * 2) + 1;
  std::uint64_t checked = 0;
  std::uint64_t seed = 0;
  for (const testref::NamedStyle& named : styles) {
    SCOPED_TRACE(named.name);
    testref::ForEachCodeUnit([&](auto unit) {
      using CharT = decltype(unit);
      SCOPED_TRACE(sizeof(CharT));
      const auto formatter = std::make_unique<Formatter<CharT>>(named.style);
      const std::uint64_t base = seed;
      checked += CheckWrites<CharT, std::int64_t>(*formatter, perCase,
                                                  [&](std::uint64_t i) { return RandomValue<std::int64_t>(base + i); });
      checked += CheckWrites<CharT, std::uint64_t>(
          *formatter, perCase, [&](std::uint64_t i) { return RandomValue<std::uint64_t>(base + perCase + i); });
      seed += 2 * perCase;
    });
  }
  EXPECT_GE(checked * stride_, kValuesPerRun);
}

// Every 32-bit split the writers take, over every 32-bit input.
TEST_F(Proof, EveryThirtyTwoBitSplitIsExactForEveryUint32) {
  testref::ExpectSplitExact<100>(stride_);
  testref::ExpectSplitExact<1000>(stride_);
  testref::ExpectSplitExact<10000>(stride_);
  testref::ExpectSplitExact<1000000>(stride_);
}

}  // namespace
