/*
 * Checks the conversion of tick counts to whole milliseconds, the statistics kept over several
 * passes with the lines printed from them, and the sweep over 32-bit integers. The statistics live
 * in driver variables that outlast a test, so the fixture resets them before each one, records
 * times and then formats lines from that state. The sweep tests watch text allocations through the
 * runtime's counter and its forced failure.
 */
#include "driver/timed_passes.h"

#include <gtest/gtest.h>

#include <climits>

#include "format_settings_guard.h"
#include "runtime/failure.h"
#include "runtime/format_settings.h"

namespace {

using driver::PassTime;

TEST(PassTime, RoundsScaledTicksToNearestWithTiesToEven) {
  struct Case {
    std::int64_t ticks;
    std::int64_t frequency;
    std::uint32_t milliseconds;
  };
  // The product ticks * 1000 wraps to signed 64 bits, is divided by the frequency and rounded, and
  // then keeps its low 32 bits: -3 becomes 2^32 - 3.
  const Case cases[] = {
      {130'000'000, 1'000'000'000, 130},
      {130'499'999, 1'000'000'000, 130},
      {130'500'001, 1'000'000'000, 131},
      {5, 2000, 2},   // 2.5 ms
      {7, 2000, 4},   // 3.5 ms
      {12, 5000, 2},  // 2.4 ms
      {0, 1000, 0},
      {-3, 1000, 0xFFFFFFFD},                  // a counter that ran backwards
      {(std::int64_t{1} << 32) + 5, 1000, 5},  // only the low 32 bits are kept
      {(std::int64_t{1} << 61) + 1, 1, 1000},  // ticks * 1000 wraps to 1000
      {INT64_MAX / 1000, 1, static_cast<std::uint32_t>(static_cast<std::uint64_t>(INT64_MAX / 1000 * 1000))},
      {std::int64_t{1} << 60, 1, 0},  // * 1000 = -2^63, the lowest value that still fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ticks << " ticks at " << c.frequency);
    EXPECT_EQ(PassTime(c.ticks, c.frequency), c.milliseconds);
  }
}

TEST(PassTime, FailsLikeTheFloatingPointUnit) {
  EXPECT_THROW(PassTime(1000, 0), rt::EZeroDivide);
  EXPECT_THROW(PassTime(-1, 0), rt::EZeroDivide);
  EXPECT_THROW(PassTime(0, 0), rt::EInvalidOp);  // 0 / 0
  // -2^63 / -1 = 2^63, one beyond the signed 64-bit range.
  EXPECT_THROW(PassTime(std::int64_t{1} << 60, -1), rt::EInvalidOp);
}

class TimingReport : public testing::Test {
 protected:
  void SetUp() override { driver::ResetPassTimes(); }
  void Record(std::initializer_list<std::uint32_t> times) {
    for (std::uint32_t t : times) {
      driver::LastTime = t;
      driver::RecordPassTime(t);
    }
  }
  // Returns a copy of the units, because the view points into the local text, which is gone on
  // return.
  static std::u16string Formatted(void (*format)(rt::Text&)) {
    rt::Text line;
    format(line);
    return std::u16string(line.View());
  }

 private:
  settings_guard::FormatSettingsGuard settings_;
};

TEST_F(TimingReport, StatisticsOfThreePasses) {
  Record({100, 101, 100});
  EXPECT_EQ(driver::TotalTime, 301u);
  EXPECT_EQ(driver::MinTime, 100u);
  EXPECT_EQ(driver::MaxTime, 101u);
  driver::LastTime = 101;
  EXPECT_EQ(Formatted(driver::FormatLastTimeLine), u"Last time = [101]");
  EXPECT_EQ(Formatted(driver::FormatStatisticsLine), u"Min time = [100], Average time = [100], Max time = [101]");
}

TEST_F(TimingReport, EqualPassesGiveOneNumber) {
  Record({7, 7, 7});
  EXPECT_EQ(Formatted(driver::FormatStatisticsLine), u"Min time = [7], Average time = [7], Max time = [7]");
}

TEST_F(TimingReport, LargeTimesWrapAndPrintNegative) {
  Record({0xFFFFFFFF, 0xFFFFFFFF, 0x80000000});
  // The full sum 0x27FFFFFFE is cut to 2147483646, and a third of that is the average 715827882
  // expected below. The lines print the 32 bits as signed, so 0xFFFFFFFF shows as -1.
  EXPECT_EQ(driver::TotalTime, 0x7FFFFFFEu);  // modulo 2^32
  EXPECT_EQ(driver::MinTime, 0x80000000u);
  EXPECT_EQ(Formatted(driver::FormatLastTimeLine), u"Last time = [-2147483648]");
  EXPECT_EQ(Formatted(driver::FormatStatisticsLine),
            u"Min time = [-2147483648], Average time = [715827882], Max time = [-1]");
}

TEST_F(TimingReport, AuthorLineShowsTheCompilerVersionWithTheDecimalSeparator) {
  rt::FormatSettings.DecimalSeparator = u',';
  const std::u16string line = Formatted(driver::FormatAuthorLine);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(line.rfind(u"Autor: Glimmerstag,  kompilator:", 0), 0u);
  ASSERT_GE(line.size(), 3u);
  EXPECT_EQ(line[line.size() - 3], u',');
  EXPECT_EQ(line.find(u'.'), std::u16string::npos);
}

TEST(Sweep, ConvertsEveryHundredthValueFromTheFirstBelowTheLimit) {
  std::int64_t count = 0;
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool offStride = false;
  driver::ForEachSweepValue([&](std::int32_t value) {
    if (count++ == 0) first = value;
    last = value;
    // Widened before the addition, since 1073741753 + 2147483647 does not fit in 32 bits.
    offStride |= (std::int64_t{value} + 2147483647) % 100 != 0;
  });
  // (1073741753 + 2147483647) / 100 + 1 = 32212255, counting both ends.
  EXPECT_EQ(count, 32212255);
  EXPECT_EQ(first, -2147483647);
  EXPECT_EQ(last, 1073741753);
  EXPECT_FALSE(offStride);
}

TEST(Sweep, MakesEighteenFreshTexts) {
  const auto before = rt::testing::TextAllocationCount();
  driver::RunSweep();
  // This equals the number of runs of equal length in the grouped output: the negative values go
  // from ten digits down to two (-47), the positive ones from two (53) up to ten, nine runs each.
  EXPECT_EQ(rt::testing::TextAllocationCount() - before, 18u);
}

TEST(Sweep, PassesAStorageFailureOn) {
  rt::testing::FailNextTextAllocation();
  EXPECT_THROW(driver::RunSweep(), rt::EOutOfMemory);
}

}  // namespace
