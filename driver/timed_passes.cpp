/*
 * Times sweeps of FormatGrouped and reports the results. MeasurePasses reads the counter on both
 * sides of RunSweep, PassTime turns the ticks into milliseconds, and RecordPassTime folds them
 * into the shared totals that the report lines read. ResetPassTimes has to come first: without it
 * MinTime would start at 0 and stay there.
 */
#include "driver/timed_passes.h"

#include <cmath>
#include <limits>

#include "driver/compiler_version.h"
#include "driver/line_output.h"
#include "format_grouped/format_grouped.h"
#include "runtime/compiler.h"
#include "runtime/failure.h"
#include "runtime/pattern_fill.h"
#include "runtime/performance_counter.h"

namespace driver {

// With 64 bits every signed 64-bit tick count converts exactly, so before nearbyint only the
// division can round.
static_assert(std::numeric_limits<long double>::digits == 64,
              "pass times are computed in the x87 extended format (64-bit significand)");

namespace {

// Counter readings of the latest pass, and its rate.
std::int64_t StartCount = 0;
std::int64_t StopCount = 0;
std::int64_t CounterFrequency = 0;

}  // namespace

GROUPED_NOINLINE void RunSweep() {
  rt::Text text;
  ForEachSweepValue([&text](std::int32_t value) {
    format_grouped::FormatGrouped(value, text);
    // Nothing reads the converted texts: without this the optimiser could
    // merge or drop conversions.
    rt::KeepAlive(&text);
  });
}

std::uint32_t PassTime(std::int64_t elapsedTicks, std::int64_t frequency) {
  // Multiplied as unsigned so that overflow wraps instead of being undefined. 25000 ticks at
  // 10000000 per second become 25000000, the quotient is 2.5, and the tie goes to 2.
  const auto scaledTicks = static_cast<std::int64_t>(static_cast<std::uint64_t>(elapsedTicks) * 1000u);
  if (frequency == 0) {
    // As the floating-point unit reports it: 0 / 0 is an invalid operation.
    if (scaledTicks == 0) throw rt::EInvalidOp();
    throw rt::EZeroDivide();
  }
  const long double quotient = static_cast<long double>(scaledTicks) / static_cast<long double>(frequency);
  const long double rounded = std::nearbyint(quotient);  // the default mode: to nearest, ties to even
  // The upper bound is exclusive because 2^63 does not fit the signed cast below; the negated form
  // would also catch a NaN.
  if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) throw rt::EInvalidOp();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded)));
}

void RecordPassTime(std::uint32_t passTime) {
  TotalTime += passTime;
  // Two separate tests, not an else: the first pass has to set both the minimum and the maximum.
  if (passTime < MinTime) MinTime = passTime;
  if (MaxTime < passTime) MaxTime = passTime;
}

void FormatAuthorLine(rt::Text& line) { rt::Format(line, u"Autor: Glimmerstag,  kompilator:%f", {kCompilerVersion}); }

void FormatLastTimeLine(rt::Text& line) {
  rt::Format(line, u"Last time = [%d]", {static_cast<std::int32_t>(LastTime)});
}

// The average is an unsigned integer division that drops the fraction: a total of 11 over 3 passes
// shows 3.
void FormatStatisticsLine(rt::Text& line) {
  rt::Format(line, u"Min time = [%d], Average time = [%d], Max time = [%d]",
             {static_cast<std::int32_t>(MinTime), static_cast<std::int32_t>(TotalTime / PassCount),
              static_cast<std::int32_t>(MaxTime)});
}

void MeasurePasses() {
  for (int pass = 0; pass < PassCount; ++pass) {
    rt::QueryPerformanceFrequency(CounterFrequency);
    rt::QueryPerformanceCounter(StartCount);
    RunSweep();
    rt::QueryPerformanceCounter(StopCount);
    // Subtracted as unsigned, so the difference wraps rather than overflowing a signed type.
    const auto elapsed =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(StopCount) - static_cast<std::uint64_t>(StartCount));
    LastTime = PassTime(elapsed, CounterFrequency);
    RecordPassTime(LastTime);
  }
}

void WriteTimingReport(rt::Text& authorLine, rt::Text& lastTimeLine, rt::Text& statisticsLine) {
  FormatAuthorLine(authorLine);
  WriteLine(authorLine);
  FormatLastTimeLine(lastTimeLine);
  WriteLine(lastTimeLine);
  FormatStatisticsLine(statisticsLine);
  WriteLine(statisticsLine);
}

void RunTimedPasses(rt::Text& authorLine, rt::Text& lastTimeLine, rt::Text& statisticsLine) {
  MeasurePasses();
  WriteTimingReport(authorLine, lastTimeLine, statisticsLine);
}

}  // namespace driver
