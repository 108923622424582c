// The parser's long proof over random values: 64-bit values of every
// length, as integers and as fixed-point values at every scale, written and
// read back through every test style in both modes (every 32-bit value is
// in every_int32_proofs_test.cpp). A stride (exhaustive_sample.h) thins it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "grouping/formatter.h"
#include "grouping/parse.h"
#include "support/exhaustive_sample.h"
#include "support/random_values.h"
#include "support/reference_text.h"
#include "support/styles.h"

namespace {

using grouping::Formatter;
using grouping::ParseMode;
using grouping::Parser;
using grouping::Scaled;
using grouping::Style;

using Proof = testref::SampledTest;
using testref::Mismatches;

// A formatter and both parsers of one style, in one code unit type.
template <typename CharT>
struct RoundTrip {
  explicit RoundTrip(const Style& style)
      : formatter(std::make_unique<Formatter<CharT>>(style)), strict(style), lenient(style, ParseMode::Lenient) {}

  // Writes the value, reads it back in both modes; false when either reads
  // something else or refuses it.
  template <typename V>
  bool Holds(V value, V& strictValue, V& lenientValue) const {
    CharT text[Formatter<CharT>::template kBufferLengthForAnyStyle<V>];
    const CharT* end = formatter->Write(text, value);
    const auto strictResult = strict.Parse(text, end, strictValue);
    const auto lenientResult = lenient.Parse(text, end, lenientValue);
    return strictResult.ptr == end && strictResult && lenientResult.ptr == end && lenientResult;
  }

  std::unique_ptr<Formatter<CharT>> formatter;
  Parser<CharT> strict;
  Parser<CharT> lenient;
};

// 64-bit values of every length, and the same as fixed-point values at
// every scale from 0 to 18, in every test style.
template <typename CharT, typename Int>
void CheckRandom(const Style& style, std::uint64_t count, std::uint64_t seed) {
  const RoundTrip<CharT> trip(style);
  Mismatches mismatches;
  testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    for (std::uint64_t i = first; i < last; ++i) {
      const Int value = testref::RandomValue<Int>(seed + i);
      Int strictValue = 0;
      Int lenientValue = 0;
      if (!trip.Holds(value, strictValue, lenientValue) || strictValue != value || lenientValue != value)
        mismatches.Add("value " + std::to_string(value) + ": read back as " + std::to_string(strictValue) +
                       " (strict), " + std::to_string(lenientValue) + " (lenient)");
      const Scaled<Int> scaled(value, static_cast<int>(i % 19));
      Scaled<Int> strictScaled(0, scaled.FractionDigits());
      Scaled<Int> lenientScaled(0, scaled.FractionDigits());
      if (!trip.Holds(scaled, strictScaled, lenientScaled) || strictScaled.Units() != value ||
          lenientScaled.Units() != value)
        mismatches.Add("units " + std::to_string(value) + " at scale " + std::to_string(scaled.FractionDigits()) +
                       ": read back as " + std::to_string(strictScaled.Units()) + " (strict), " +
                       std::to_string(lenientScaled.Units()) + " (lenient)");
    }
  });
}

TEST_F(Proof, RandomInt64AndUint64OfEveryLengthReadBackInEveryStyle) {
  constexpr std::uint64_t kPerStyle = 4'000'000;
  const std::uint64_t count = (kPerStyle + stride_ - 1) / stride_;
  std::uint64_t seed = 0;
  for (const auto& [name, style] : testref::TestStyles()) {
    SCOPED_TRACE(name);
    CheckRandom<char, std::int64_t>(style, count, seed += count);
    CheckRandom<char16_t, std::uint64_t>(style, count, seed += count);
    CheckRandom<char32_t, std::int64_t>(style, count, seed += count);
  }
}

}  // namespace
