// The rows of the library's decimal comparison: the library's formatters,
// the peers people use to write grouped prices, and the ungrouped
// conversions, over three workloads of the same values: cents at scale 2,
// doubles rounded to two digits, doubles in their shortest form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "harness/harness.h"

namespace grouping_bench {

// The table's rows, in the order every table prints them: the library's
// formatters first, then the grouped peers, then the ungrouped baselines.
enum class DecimalRow {
  LibraryUtf8,
  LibraryUtf16,
  LibraryInFmt,
  IcuUnum,
  QtQLocale,
  Snprintf,
  FmtLocale,
  FmtLocaleWide,
  StdToChars,
  FmtPlain,
  DoubleConversion,
};

// The text of value `index` of the workload: cents(units), fixed2(d) or
// shortest(d).
template <typename Cents, typename Fixed2, typename Shortest>
std::optional<std::string> SampleOf(Workload workload, std::size_t index, Cents cents, Fixed2 fixed2,
                                    Shortest shortest) {
  switch (workload) {
    case Workload::Cents: return cents(CentsValues()[index]);
    case Workload::Fixed2: return fixed2(PriceValues()[index]);
    default: return shortest(PriceValues()[index]);
  }
}

// Times a peer that converts each workload with its own function object.
template <typename Cents, typename Fixed2, typename Shortest>
void TimeWorkload(benchmark::State& state, Workload workload, Cents cents, Fixed2 fixed2, Shortest shortest) {
  switch (workload) {
    case Workload::Cents: TimeValues(state, CentsValues(), cents); return;
    case Workload::Fixed2: TimeValues(state, PriceValues(), fixed2); return;
    default: TimeValues(state, PriceValues(), shortest); return;
  }
}

}  // namespace grouping_bench
