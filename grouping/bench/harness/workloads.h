// The values every benchmark of the library runs over, each workload made
// once from one seed: one list for all of them. Header only and free of
// Google Benchmark, so that the one-pass programs callgrind counts take the
// same values.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#if defined(NDEBUG)
#define BENCH_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define BENCH_ALWAYS_INLINE inline
#endif
// Every call inside the function is inlined, recursively: a timing loop
// then holds the whole work of each step.
#define BENCH_FLATTEN [[gnu::flatten]]

namespace grouping_bench {

enum class Workload {
  Random64,      // int64_t uniform over its whole range: 18 or 19 digits
  Random32,      // int32_t uniform over its whole range: mostly 9 or 10 digits
  Sweep,         // the sweep (int32_t): every length from 1 to 10 digits
  SweepStrided,  // every 101st value of the sweep: the same mix of lengths, for slow peers
  Spread64,      // int64_t, the digit count uniform over 1 to 19, either sign
  Spread32,      // int32_t, the digit count uniform over 1 to 10, either sign
  Cents,         // int64_t cents, uniform over 0 to 10^12: fixed-point, scale 2
  Fixed2,        // doubles, prices of 0 to 10^9 with cents and noise: rounded to 2 digits
  Shortest,      // the same doubles in their shortest digits
};

// The workload's name in row names ("random64" for both 64-bit workloads:
// a benchmark runs one of them).
inline const char* WorkloadKey(Workload workload) {
  switch (workload) {
    case Workload::Random64: return "random64";
    case Workload::Random32: return "random32";
    case Workload::Sweep: return "sweep";
    case Workload::SweepStrided: return "sweep_strided";
    case Workload::Spread64: return "random64";
    case Workload::Spread32: return "random32";
    case Workload::Cents: return "cents";
    case Workload::Fixed2: return "fixed2";
    case Workload::Shortest: return "shortest";
  }
  return "?";
}

// The workload's heading in tables.
inline const char* WorkloadTitle(Workload workload) {
  switch (workload) {
    case Workload::Cents: return "cents, scale 2";
    case Workload::Fixed2: return "double, 2 digits";
    case Workload::Shortest: return "double, shortest";
    default: return WorkloadKey(workload);
  }
}

inline constexpr std::size_t kValueCount = 1 << 16;
inline constexpr std::uint64_t kSeed = 20261215;

// The sweep: -2147483647 and every 100th value after it while below
// 1073741823.
inline constexpr std::int32_t kSweepFirstValue = -2147483647;
inline constexpr std::int32_t kSweepLimit = 1073741823;
inline constexpr std::int32_t kSweepStep = 100;
inline constexpr std::int32_t kStridedStep = kSweepStep * 101;

inline constexpr std::int64_t kSweepCount =
    (std::int64_t{kSweepLimit} - kSweepFirstValue + kSweepStep - 1) / kSweepStep;

template <typename Int>
std::vector<Int> UniformValues(std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_int_distribution<Int> dist(std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
  std::vector<Int> values(kValueCount);
  for (auto& v : values) v = dist(engine);
  return values;
}

inline const std::vector<std::int64_t>& Random64Values() {
  static const std::vector<std::int64_t> values = UniformValues<std::int64_t>(kSeed);
  return values;
}

inline const std::vector<std::int32_t>& Random32Values() {
  static const std::vector<std::int32_t> values = UniformValues<std::int32_t>(kSeed + 1);
  return values;
}

inline const std::vector<std::int32_t>& SweepStridedValues() {
  static const std::vector<std::int32_t> values = [] {
    std::vector<std::int32_t> v;
    for (std::int32_t x = kSweepFirstValue; x < kSweepLimit; x += kStridedStep) v.push_back(x);
    return v;
  }();
  return values;
}

// Uniform values nearly all have the most digits: these take a digit count
// uniform over 1 to the most `max` has, then a magnitude of that many
// digits, then a sign.
inline std::vector<std::int64_t> SpreadOverDigitCounts(std::int64_t max, std::uint64_t seed) {
  int maxDigits = 0;
  for (std::int64_t rest = max; rest > 0; rest /= 10) ++maxDigits;
  std::mt19937_64 engine(seed);
  std::uniform_int_distribution<int> digitCount(1, maxDigits);
  std::bernoulli_distribution negative(0.5);
  std::vector<std::int64_t> values(kValueCount);
  for (auto& value : values) {
    const int digits = digitCount(engine);
    std::int64_t low = 1;
    for (int i = 1; i < digits; ++i) low *= 10;
    const std::int64_t high = low > max / 10 ? max : low * 10 - 1;
    const std::int64_t magnitude = std::uniform_int_distribution<std::int64_t>(digits == 1 ? 0 : low, high)(engine);
    value = negative(engine) ? -magnitude : magnitude;
  }
  return values;
}

// The spread workloads' values as int64_t (Spread32's all fit int32_t).
inline const std::vector<std::int64_t>& SpreadValues(Workload workload) {
  static const std::vector<std::int64_t> values64 = SpreadOverDigitCounts(INT64_MAX, kSeed);
  static const std::vector<std::int64_t> values32 = SpreadOverDigitCounts(INT32_MAX, kSeed + 1);
  return workload == Workload::Spread64 ? values64 : values32;
}

inline const std::vector<std::int64_t>& CentsValues() {
  static const std::vector<std::int64_t> values = [] {
    std::mt19937_64 engine(kSeed);
    std::uniform_int_distribution<std::int64_t> dist(0, 1'000'000'000'000);
    std::vector<std::int64_t> v(kValueCount);
    for (auto& x : v) x = dist(engine);
    return v;
  }();
  return values;
}

// Whole prices of 0 to 10^9 with random cents, moved by up to half a cent
// either way: no value is a whole number of cents, so every conversion to
// two digits rounds, up or down. Fixed2 and Shortest both take these.
inline const std::vector<double>& PriceValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 engine(kSeed);
    std::uniform_int_distribution<std::int64_t> whole(0, 1'000'000'000);
    std::uniform_int_distribution<int> cents(0, 99);
    std::uniform_real_distribution<double> noise(-0.005, 0.005);
    std::vector<double> v(kValueCount);
    for (auto& x : v) {
      const auto w = static_cast<double>(whole(engine));
      const double c = cents(engine) / 100.0;
      x = w + c + noise(engine);
    }
    return v;
  }();
  return values;
}

// Calls convert(value) for every value of an integer workload, in order and
// in the workload's own type, with the conversion inlined into each loop.
template <typename Convert>
BENCH_FLATTEN void ForEachInteger(Workload workload, Convert&& convert) {
  switch (workload) {
    case Workload::Random64:
      for (std::int64_t v : Random64Values()) convert(v);
      return;
    case Workload::Random32:
      for (std::int32_t v : Random32Values()) convert(v);
      return;
    case Workload::Sweep:
      for (std::int32_t v = kSweepFirstValue; v < kSweepLimit; v += kSweepStep) convert(v);
      return;
    case Workload::SweepStrided:
      for (std::int32_t v = kSweepFirstValue; v < kSweepLimit; v += kStridedStep) convert(v);
      return;
    case Workload::Spread64:
    case Workload::Cents:
      for (std::int64_t v : workload == Workload::Cents ? CentsValues() : SpreadValues(workload)) convert(v);
      return;
    case Workload::Spread32:
      for (std::int64_t v : SpreadValues(workload)) convert(static_cast<std::int32_t>(v));
      return;
    case Workload::Fixed2:
    case Workload::Shortest: return;
  }
}

// How many values the workload holds.
inline std::int64_t ValueCount(Workload workload) {
  switch (workload) {
    case Workload::Sweep: return kSweepCount;
    case Workload::SweepStrided: return static_cast<std::int64_t>(SweepStridedValues().size());
    default: return static_cast<std::int64_t>(kValueCount);
  }
}

// Cents as the integer of whole units, a point and the two digits of the
// cents, as a program writes a non-negative fixed-point price with
// to_chars ("1234.56"), at `first`; returns the end.
BENCH_ALWAYS_INLINE char* CentsToChars(char* first, char* last, std::int64_t units) {
  char* end = std::to_chars(first, last, units / 100).ptr;
  const auto cents = static_cast<int>(units % 100);
  end[0] = '.';
  end[1] = static_cast<char>('0' + cents / 10);
  end[2] = static_cast<char>('0' + cents % 10);
  return end + 3;
}

}  // namespace grouping_bench
