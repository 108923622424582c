// The measurement: PassCount timed sweeps of FormatGrouped, and the report of
// the last, minimum, average and maximum pass time in milliseconds.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace driver {

inline constexpr int PassCount = 3;

// Pass times in milliseconds, from the start values ResetPassTimes gives.
inline std::uint32_t LastTime;
inline std::uint32_t TotalTime;
inline std::uint32_t MinTime;
inline std::uint32_t MaxTime;

// The start values of the pass times, before the first pass: none recorded.
inline void ResetPassTimes() {
  LastTime = 0;
  TotalTime = 0;
  MinTime = 0xFFFFFFFF;
  MaxTime = 0;
}

// The values one sweep converts: -2147483647 and every 100th value after it
// while below 1073741823.
inline constexpr std::int32_t kSweepFirstValue = -2147483647;
inline constexpr std::int32_t kSweepLimit = 1073741823;
inline constexpr std::int32_t kSweepStep = 100;

inline constexpr std::int64_t kSweepConversionCount =
    (std::int64_t{kSweepLimit} - kSweepFirstValue + kSweepStep - 1) / kSweepStep;

template <typename Convert>
void ForEachSweepValue(Convert convert) {
  for (std::int32_t value = kSweepFirstValue; value < kSweepLimit; value += kSweepStep) convert(value);
}

// One pass's workload: every sweep value converted into one text variable,
// which is released at the end (also when a failure leaves the sweep).
void RunSweep();

// Milliseconds from elapsed ticks at `frequency` ticks per second: the ticks
// times 1000 (low 64 bits), divided in extended precision, rounded to the
// nearest integer with ties to even, low 32 bits. A frequency of 0 raises
// EZeroDivide (EInvalidOp for 0 / 0), a result beyond the signed 64-bit range
// EInvalidOp.
std::uint32_t PassTime(std::int64_t elapsedTicks, std::int64_t frequency);

// Adds one pass time to TotalTime (mod 2^32), MinTime and MaxTime.
void RecordPassTime(std::uint32_t passTime);

// The report lines, from kCompilerVersion and the statistics. Each "%d"
// shows the 32 bits as signed, so 4294967295 reads -1.
void FormatAuthorLine(rt::Text& line);
void FormatLastTimeLine(rt::Text& line);
void FormatStatisticsLine(rt::Text& line);

// The PassCount timed passes: LastTime and the statistics.
void MeasurePasses();

// The three report lines, each formatted into its own report text, written
// and checked in turn.
void WriteTimingReport(rt::Text& authorLine, rt::Text& lastTimeLine, rt::Text& statisticsLine);

// The measurement, then its report.
void RunTimedPasses(rt::Text& authorLine, rt::Text& lastTimeLine, rt::Text& statisticsLine);

}  // namespace driver
