// The rows of the library's comparison of grouped 64-bit and 32-bit
// integers: the library's formatters, the peers people use to write
// grouped integers, and the plain conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "harness/harness.h"

namespace grouping_bench {

// The table's rows, in the order every table prints them: the library's
// formatters first, then the grouped peers, then the ungrouped baselines.
enum class LibraryRow {
  LibraryUtf8,
  LibraryUtf16,
  LibraryUtf8Bounded,
  IcuUnum,
  QtQLocale,
  Snprintf,
  FmtLocale,
  FmtFormatInt,
  StdToChars,
};

// The text text(value) gives for check value `index` of the workload, the
// value in the workload's type.
template <typename Text>
std::optional<std::string> SampleOf(Workload workload, std::size_t index, Text text) {
  return WithCheckValue(workload, index, [&](auto value) { return std::string(text(value)); });
}

}  // namespace grouping_bench
