// The shortest writer's arithmetic checked by exact integers: each 128-bit
// power of ten in its table, the floor-logarithm formulas over the ranges
// it uses them, and the split of its digits by a power of ten. (Its digits are proven against std::to_chars for
// every float and for random and hard doubles in decimal_proofs_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "grouping/detail/reciprocal_splits.h"
#include "grouping/detail/shortest.h"

namespace {

using grouping::detail::FloorLog10Pow2;
using grouping::detail::FloorLog10ThreeQuartersPow2;
using grouping::detail::FloorLog2Pow10;
using grouping::detail::kLargestRunTimePowerOfTen;
using grouping::detail::kShortestScales;
using grouping::detail::kShortestTableFirstExponent;
using grouping::detail::kShortestTableLastExponent;
using grouping::detail::SplitByPowerOfTen;

// A non-negative integer of any size, in 32-bit limbs, lowest first: only
// what the checks need.
class Big {
 public:
  explicit Big(std::uint64_t value = 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    limbs_.push_back(static_cast<std::uint32_t>(value >> 32));
    Trim();
  }
  static Big Of(std::uint64_t high, std::uint64_t low) { return (Big(high) << 64) + Big(low); }
  static Big PowerOf(std::uint32_t base, int exponent) {
    Big result(1);
    for (int i = 0; i < exponent; ++i) result = result * base;
    return result;
  }

  Big operator*(std::uint32_t factor) const {
    Big result;
    result.limbs_.assign(limbs_.size() + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      result.limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    result.limbs_[limbs_.size()] = static_cast<std::uint32_t>(carry);
    result.Trim();
    return result;
  }
  Big operator*(const Big& other) const {
    Big result;
    result.limbs_.assign(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
        const std::uint64_t sum = std::uint64_t{limbs_[i]} * other.limbs_[j] + result.limbs_[i + j] + carry;
        result.limbs_[i + j] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
      }
      result.limbs_[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    result.Trim();
    return result;
  }
  Big operator+(const Big& other) const {
    Big result;
    const std::size_t size = std::max(limbs_.size(), other.limbs_.size()) + 1;
    result.limbs_.assign(size, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint64_t sum = std::uint64_t{Limb(i)} + other.Limb(i) + carry;
      result.limbs_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    result.Trim();
    return result;
  }
  Big operator<<(int bits) const {
    Big result;
    result.limbs_.assign(limbs_.size() + static_cast<std::size_t>(bits / 32) + 1, 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t shifted = std::uint64_t{limbs_[i]} << (bits % 32);
      const std::size_t at = i + static_cast<std::size_t>(bits / 32);
      result.limbs_[at] |= static_cast<std::uint32_t>(shifted);
      result.limbs_[at + 1] |= static_cast<std::uint32_t>(shifted >> 32);
    }
    result.Trim();
    return result;
  }
  friend bool operator<(const Big& a, const Big& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i];
    return false;
  }
  friend bool operator<=(const Big& a, const Big& b) { return !(b < a); }

 private:
  std::uint32_t Limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
  void Trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// a 2^i against b 2^j, for exponents of either sign: both sides scaled by
// the larger negative power.
struct Scaled {
  Big value;
  int twos;
};
Big Aligned(const Scaled& x, int lowest) { return x.value << (x.twos - lowest); }
bool LessOrEqual(const Scaled& a, const Scaled& b) {
  const int lowest = std::min(a.twos, b.twos);
  return Aligned(a, lowest) <= Aligned(b, lowest);
}
bool Less(const Scaled& a, const Scaled& b) {
  const int lowest = std::min(a.twos, b.twos);
  return Aligned(a, lowest) < Aligned(b, lowest);
}

// Each entry is G(e) = floor(10^e 2^(127 - f)) + 1 with 2^f <= 10^e <
// 2^(f + 1), so that G - 1 <= 10^e 2^(127 - f) < G: for e < 0 compared as
// (G - 1) 10^-e <= 2^(127 - f) < G 10^-e.
TEST(Shortest, EveryTableEntryIsThePowerOfTenRoundedDownPlusOne) {
  for (int e = kShortestTableFirstExponent; e <= kShortestTableLastExponent; ++e) {
    SCOPED_TRACE("10^" + std::to_string(e));
    const int f = FloorLog2Pow10(e);
    const auto& entry = kShortestScales[e - kShortestTableFirstExponent];
    ASSERT_NE(entry.high >> 63, 0u);
    ASSERT_NE(entry.low, 0u);
    const Big g = Big::Of(entry.high, entry.low);
    const Big below = Big::Of(entry.high, entry.low - 1);
    const Big tens = Big::PowerOf(10, e < 0 ? -e : 0);
    const Big power = Big::PowerOf(10, e > 0 ? e : 0);
    // 10^e 2^(127 - f) as power 2^(127 - f) / tens.
    EXPECT_TRUE(LessOrEqual({below * tens, 0}, {power, 127 - f}));
    EXPECT_TRUE(Less({power, 127 - f}, {g * tens, 0}));
    // And f is floor(log2(10^e)): 2^f <= 10^e < 2^(f + 1).
    EXPECT_TRUE(LessOrEqual({tens, f}, {power, 0}));
    EXPECT_TRUE(Less({power, 0}, {tens, f + 1}));
  }
}

// floor(log10(2^q)) and floor(log10(3/4 2^q)) over every binary exponent of
// a double, and beyond: 10^k <= 2^q < 10^(k + 1), and the same for 3 2^q / 4.
TEST(Shortest, FloorLogarithmsAreExactOverEveryExponent) {
  for (int q = -1100; q <= 1100; ++q) {
    SCOPED_TRACE("q = " + std::to_string(q));
    const int k = FloorLog10Pow2(q);
    const int k34 = FloorLog10ThreeQuartersPow2(q);
    const auto tenTo = [](int power) {
      return std::pair{Big::PowerOf(10, power > 0 ? power : 0), Big::PowerOf(10, power < 0 ? -power : 0)};
    };
    // a/b <= c 2^q  <=>  a <= c 2^q b, with c = 1 or 3/4 (3 2^(q - 2)).
    for (const auto& [factor, twos, floor] : {std::tuple{1u, q, k}, std::tuple{3u, q - 2, k34}}) {
      const auto [low, lowDivisor] = tenTo(floor);
      const auto [high, highDivisor] = tenTo(floor + 1);
      EXPECT_TRUE(LessOrEqual({low, 0}, {lowDivisor * factor, twos}));
      EXPECT_TRUE(Less({highDivisor * factor, twos}, {high, 0}));
    }
  }
}

// The split of a significand at a number of fraction digits known only at
// run time, against division, where each power's reciprocal is most
// likely to be off: around every multiple of the power next to the power
// itself and next to the largest input, and spread between.
TEST(Shortest, EveryRunTimePowerOfTenSplitsAsDivisionDoes) {
  constexpr std::uint64_t kLargest = (std::uint64_t{1} << 57) - 1;
  std::uint64_t power = 1;
  for (int k = 1; k <= kLargestRunTimePowerOfTen; ++k) {
    power *= 10;
    SCOPED_TRACE("10^" + std::to_string(k));
    std::vector<std::uint64_t> inputs = {0, 1, kLargest, 99999999999999999, 10000000000000000};
    for (const std::uint64_t multiple : {power, 2 * power, kLargest / power * power, power * 9 / 10 * 10})
      for (const std::uint64_t near : {multiple - 1, multiple, multiple + 1})
        if (near <= kLargest) inputs.push_back(near);
    for (std::uint64_t n = 12345, i = 0; i < 1000; ++i, n = (n * 6364136223846793005 + 1442695040888963407) >> 7)
      inputs.push_back(n);
    for (const std::uint64_t n : inputs) {
      const auto [quotient, remainder] = SplitByPowerOfTen(n, k);
      ASSERT_EQ(quotient, n / power) << n;
      ASSERT_EQ(remainder, n % power) << n;
    }
  }
}

}  // namespace
