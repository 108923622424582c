// The values a locale's text is checked on against another system's: every
// power of ten and its neighbours, both signs, the extremes of both widths,
// and a few thousand random values: uniform ones of each width, and ones
// whose digit counts are spread evenly. A check formats each value as an
// int64_t, and as an int32_t too where it fits, against the same text.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace testref {

// INT64_MIN and the like rather than numeric_limits: the Windows check
// includes <windows.h>, whose min and max are macros.
inline std::vector<std::int64_t> CrossCheckValues() {
  std::vector<std::int64_t> values = {0, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX};
  for (std::int64_t power = 1;; power *= 10) {
    for (std::int64_t neighbour : {power - 1, power, power + 1}) {
      values.push_back(neighbour);
      values.push_back(-neighbour);
    }
    if (power > INT64_MAX / 10) break;
  }
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 1500; ++i) {
    values.push_back(static_cast<std::int32_t>(random()));
    values.push_back(static_cast<std::int64_t>(random()));
  }
  // Uniform values nearly all have the most digits: these have 1 to 18.
  for (int i = 0; i < 1000; ++i) {
    std::uint64_t bound = 10;
    for (std::uint64_t digits = random() % 18; digits > 0; --digits) bound *= 10;
    const auto magnitude = static_cast<std::int64_t>(random() % bound);
    values.push_back(random() % 2 ? magnitude : -magnitude);
  }
  return values;
}

// Doubles to check amounts on: the table's values as cents (every length,
// both signs, the extremes), thirds and sevenths that round at every
// precision, exact ties at two digits and none, and the special values.
inline std::vector<double> CrossCheckDoubles() {
  std::vector<double> values;
  const std::vector<std::int64_t> cents = CrossCheckValues();
  for (std::size_t i = 0; i < cents.size(); i += 4) values.push_back(static_cast<double>(cents[i]) / 100);
  for (double power = 1e-7; power < 1e22; power *= 10)
    for (double value : {power / 3, power * 2 / 3, power / 7, power * 0.125, power * 2.5})
      values.insert(values.end(), {value, -value});
  for (double value : {0.0, -0.0, 0.125, 0.375, 2.5, 3.5, -0.001, 1e300, 5e-324}) values.push_back(value);
  return values;
}

// The value as an int32_t, where it is one.
inline std::optional<std::int32_t> Narrow(std::int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace testref
