// The values a locale's text is checked on against another system's: every
// power of ten and its neighbours, both signs, the extremes of both widths,
// and a few thousand random values of each width, their digit counts spread
// evenly so that short numbers are as common as long ones.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace testref {

inline std::vector<std::int64_t> CrossCheckValues() {
  std::vector<std::int64_t> values = {
      0, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
      std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  for (std::int64_t power = 1;; power *= 10) {
    for (std::int64_t near : {power - 1, power, power + 1}) {
      values.push_back(near);
      values.push_back(-near);
    }
    if (power > std::numeric_limits<std::int64_t>::max() / 10) break;
  }
  std::mt19937_64 random(20261215);
  auto randomOfDigits = [&](int maxDigits) {
    const int digits = std::uniform_int_distribution<int>(1, maxDigits)(random);
    std::int64_t limit = 1;
    for (int i = 0; i < digits && limit <= std::numeric_limits<std::int64_t>::max() / 10; ++i) limit *= 10;
    const std::int64_t magnitude = std::uniform_int_distribution<std::int64_t>(0, limit - 1)(random);
    return random() & 1 ? -magnitude : magnitude;
  };
  for (int i = 0; i < 2000; ++i) {
    values.push_back(static_cast<std::int32_t>(randomOfDigits(10) % (std::int64_t{1} << 31)));
    values.push_back(randomOfDigits(19));
  }
  return values;
}

}  // namespace testref
