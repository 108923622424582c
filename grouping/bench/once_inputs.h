// The styles and values of the one-pass programs that callgrind counts
// (write_once.cpp, batch_once.cpp): the same seed and the same every-101st
// sweep, so that their counts stand beside each other.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "grouping/style.h"

namespace once_inputs {

inline grouping::Style StyleNamed(std::string_view name) {
  using grouping::Style;
  static constexpr int kTwosThenThrees[] = {2, 2, 2, 3};
  if (name == "fr_FR") return Style().WithSeparator(U'\u202F');
  if (name == "hi_IN") return Style().WithGroupSizes(3, 2);
  if (name == "cmn_TW") return Style().WithGroupSizes(4, 4);
  if (name == "unm_US") return Style().WithGroupSizes(grouping::GroupSizes::FromList(kTwosThenThrees, true));
  return Style();
}

// 65536 int64_t over the whole range.
inline std::vector<std::int64_t> Random64() {
  std::mt19937_64 engine(20261215);
  std::vector<std::int64_t> values(1 << 16);
  for (auto& v : values) v = static_cast<std::int64_t>(engine());
  return values;
}

// "random32": 65536 int32_t over the whole range; otherwise every 101st
// value of the program's sweep.
inline std::vector<std::int32_t> Int32Values(std::string_view workload) {
  std::mt19937_64 engine(20261215);
  std::vector<std::int32_t> values;
  if (workload == "random32") {
    values.resize(1 << 16);
    for (auto& v : values) v = static_cast<std::int32_t>(engine());
  } else {
    for (std::int64_t v = -2147483647; v < 1073741823; v += 100 * 101) values.push_back(static_cast<std::int32_t>(v));
  }
  return values;
}

}  // namespace once_inputs
