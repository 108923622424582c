// The batch writer's vector paths against Formatter::Write, value by value:
// 10^8 random int64_t and uint64_t (half each) of every length, in batches
// whose sizes cycle through uneven counts, on each path this processor runs
// (a path it lacks is skipped, and says so). The scalar path is Write
// itself and is proven with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "grouping/batch.h"
#include "support/exhaustive_sample.h"
#include "support/random_values.h"
#include "support/styles.h"

namespace {

using grouping::BatchPath;
using grouping::BatchWriter;

// Batch sizes around the vector widths and the writers' unrolling.
constexpr std::size_t kBatchSizes[] = {1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 255, 1000, 4096};

class BatchProof : public testref::SampledTest {};

// Every value of `count` given by value(index), in batches of the sizes
// above, through `writer`, against Write's texts back to back.
template <typename CharT, typename Value>
void CheckAgainstWrite(const BatchWriter<CharT>& writer, std::uint64_t count, std::uint64_t stride, Value value) {
  using Int = decltype(value(std::uint64_t{0}));
  testref::Mismatches mismatches;
  testref::CheckInParallel((count + stride - 1) / stride, [&](std::uint64_t first, std::uint64_t last) {
    const grouping::Formatter<CharT>& formatter = writer.GetFormatter();
    std::vector<Int> values;
    std::vector<CharT> batch(writer.template RoomFor<Int>(4096));
    std::vector<CharT> expected(batch.size() + formatter.template BufferLength<Int>());
    auto sizeIndex = static_cast<std::size_t>(first % std::size(kBatchSizes));
    for (std::uint64_t at = first; at < last;) {
      const std::uint64_t size = std::min<std::uint64_t>(kBatchSizes[sizeIndex++ % std::size(kBatchSizes)], last - at);
      values.clear();
      for (std::uint64_t i = at; i < at + size; ++i) values.push_back(value(i * stride));
      at += size;
      const auto result = writer.Write(values, batch);
      CharT* end = expected.data();
      for (Int v : values) end = formatter.Write(end, v);
      if (!result || result.count != values.size() || !std::equal(batch.data(), result.ptr, expected.data(), end)) {
        // The first value whose text differs.
        for (Int v : values) {
          const auto one = writer.Write(std::span<const Int>(&v, 1), batch);
          if (std::basic_string<CharT>(batch.data(), one.ptr) != formatter.ToString(v))
            mismatches.Add("batch of " + std::to_string(values.size()) + ": " + std::to_string(v));
        }
        mismatches.Add("a batch of " + std::to_string(values.size()) + " from " + std::to_string(values.front()));
      }
    }
  });
}

template <typename CharT>
void RandomSixtyFourBit(BatchPath path, const char* styleName, std::uint64_t stride) {
  if (!grouping::BatchPathRuns(path)) GTEST_SKIP() << "this processor does not run the path";
  const auto writer = std::make_unique<BatchWriter<CharT>>(testref::TestStyleNamed(styleName), path);
  ASSERT_EQ(writer->Path(), path);
  // 10^8 in all, half of each type.
  constexpr std::uint64_t kCount = 50000000;
  CheckAgainstWrite(*writer, kCount, stride, [](std::uint64_t i) { return testref::RandomValue<std::int64_t>(i); });
  CheckAgainstWrite(*writer, kCount, stride,
                    [](std::uint64_t i) { return testref::RandomValue<std::uint64_t>(i + kCount); });
}

// The random values in one style and code unit type of their own per path;
// every int32 goes through every path in every_int32_proofs_test.cpp, and
// every style and type in batch_test.cpp.
TEST_F(BatchProof, RandomInt64AndUint64ThroughAvx2InArabicAsUtf32) {
  RandomSixtyFourBit<char32_t>(BatchPath::Avx2, "arabic", stride_);
}
TEST_F(BatchProof, RandomInt64AndUint64ThroughAvx512InNarrowNoBreakSpacesAsUtf8) {
  RandomSixtyFourBit<char>(BatchPath::Avx512, "narrow_no_break_space", stride_);
}

}  // namespace
