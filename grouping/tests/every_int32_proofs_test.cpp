// The proofs over every 32-bit value: for each style and code unit type
// here, one pass over every value against one reference text
// (CountingReference) that checks Write (a block of texts at a time), or the parsing (strict, and
// lenient for every 97th value) and the batch writer on every vector path
// this processor runs (in batches of uneven sizes; the scalar path is
// Write). A stride (exhaustive_sample.h) thins them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "grouping/batch.h"
#include "grouping/batch_reader.h"
#include "grouping/formatter.h"
#include "grouping/parse.h"
#include "support/counting_reference.h"
#include "support/exhaustive_sample.h"
#include "support/reference_text.h"
#include "support/split_proofs.h"
#include "support/styles.h"

namespace {

using grouping::BatchPath;
using grouping::BatchReader;
using grouping::BatchWriter;
using grouping::Formatter;
using grouping::ParseMode;
using grouping::Parser;
using grouping::Style;

using Proof = testref::SampledTest;
using testref::Mismatches;

constexpr std::uint64_t kInputs = std::uint64_t{1} << 32;

// Batch sizes around the vector widths and the writers' unrolling.
constexpr std::size_t kBatchSizes[] = {1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 255, 1000, 4096};
constexpr std::size_t kLargestBatch = kBatchSizes[std::size(kBatchSizes) - 1];

// What a pass checks: Write, the parsing, the batch writer, or several.
enum Checks : unsigned { kWrites = 1, kParsing = 2, kBatches = 4 };

// Everything of the library's that one style and code unit type take, made
// once for the whole pass: with kBatches, a batch writer on every vector
// path this processor runs, and in one-byte code units the column reader on
// its vector path (which reads a written text in one vector; its scalar
// path is Parse, checked value by value).
template <typename CharT>
struct Subjects {
  Subjects(const Style& style, unsigned checks)
      : formatter(std::make_unique<Formatter<CharT>>(style)), strict(style), lenient(style, ParseMode::Lenient) {
    if ((checks & kBatches) == 0) return;
    for (const BatchPath path : {BatchPath::Avx2, BatchPath::Avx512})
      if (auto writer = std::make_unique<BatchWriter<CharT>>(style, path); writer->Path() == path)
        writers.push_back(std::move(writer));
    if (auto reader = std::make_unique<BatchReader<CharT>>(style, ParseMode::Strict, BatchPath::Avx2);
        sizeof(CharT) == 1 && reader->Path() == BatchPath::Avx2)
      columnReader = std::move(reader);
  }
  std::unique_ptr<Formatter<CharT>> formatter;
  Parser<CharT> strict;
  Parser<CharT> lenient;
  std::vector<std::unique_ptr<BatchWriter<CharT>>> writers;
  std::unique_ptr<BatchReader<CharT>> columnReader;
};

// Every vector path this processor runs takes the style (a path that
// refused it would leave its proof to the other styles).
template <typename CharT>
void ExpectEveryPathTakes(const Style& style) {
  for (const BatchPath path : {BatchPath::Avx2, BatchPath::Avx512}) {
    if (grouping::BatchPathRuns(path)) {
      EXPECT_EQ(BatchWriter<CharT>(style, path).Path(), path);
    }
  }
}

template <typename CharT>
std::string Describe(std::basic_string_view<CharT> text) {
  std::string described(1, '[');
  described += testref::Hex(text);
  described += ']';
  return described;
}

// Write's texts of a block of values, back to back, against their
// reference texts, back to back: one comparison of the two blocks, and a
// value-by-value search only where they differ. Each Write may store past
// its text's end (its chunks), which the next value's text overwrites; and
// a text is read only a block after it was written, not while Write's
// last overlapping stores are still on their way to the cache. (The
// bounded write is Write's text behind a check of the room, held to it at
// the edges in formatter_test.cpp.)
template <typename CharT, typename Int>
class BlockWriteChecks {
 public:
  BlockWriteChecks(const Formatter<CharT>& formatter, Mismatches& mismatches)
      : formatter_(formatter), mismatches_(mismatches) {}
  BlockWriteChecks(const BlockWriteChecks&) = delete;
  BlockWriteChecks& operator=(const BlockWriteChecks&) = delete;
  ~BlockWriteChecks() { Compare(); }

  void Check(Int value, std::basic_string_view<CharT> expected) {
    values_[count_] = value;
    got_ = formatter_.Write(got_, value);
    // A short text is copied as one fixed run of units (what lies past its
    // end is overwritten by the next text, or ignored).
    if (expected.size() <= kShortCopy) {
      std::memcpy(expected_, expected.data(), kShortCopy * sizeof(CharT));
    } else {
      std::memcpy(expected_, expected.data(), expected.size() * sizeof(CharT));
    }
    expected_ += expected.size();
    expectedEnds_[count_] = static_cast<std::size_t>(expected_ - expectedBlock_.get());
    if (++count_ == kBlock) Compare();
  }

 private:
  static constexpr std::size_t kBlock = 1024;
  static constexpr std::size_t kLongest = Formatter<CharT>::template kBufferLengthForAnyStyle<Int>;
  static constexpr std::size_t kShortCopy = 64 / sizeof(CharT);
  static_assert(testref::kMaxReferenceLength * 4 >= kShortCopy, "the reference's text holds a short copy");

  void Compare() {
    if (count_ == 0) return;
    const std::basic_string_view<CharT> got(gotBlock_.get(), static_cast<std::size_t>(got_ - gotBlock_.get()));
    const std::basic_string_view<CharT> expected(expectedBlock_.get(),
                                                 static_cast<std::size_t>(expected_ - expectedBlock_.get()));
    if (!testref::SameUnits(got, expected)) FindMismatches();
    count_ = 0;
    got_ = gotBlock_.get();
    expected_ = expectedBlock_.get();
  }

  // The values of a block that differ, one by one.
  void FindMismatches() {
    std::size_t from = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      CharT one[kLongest];
      const std::basic_string_view<CharT> got(one, static_cast<std::size_t>(formatter_.Write(one, values_[i]) - one));
      const std::basic_string_view<CharT> expected(expectedBlock_.get() + from, expectedEnds_[i] - from);
      from = expectedEnds_[i];
      if (!testref::SameUnits(got, expected))
        mismatches_.Add("value " + std::to_string(values_[i]) + ": Write gave " + Describe(got) + ", expected " +
                        Describe(expected));
    }
  }

  const Formatter<CharT>& formatter_;
  Mismatches& mismatches_;
  std::size_t count_ = 0;
  Int values_[kBlock] = {};
  std::size_t expectedEnds_[kBlock] = {};
  // Room for a block of the longest texts, and a short copy past the last.
  std::unique_ptr<CharT[]> gotBlock_ = std::make_unique<CharT[]>(kBlock * kLongest);
  CharT* got_ = gotBlock_.get();
  std::unique_ptr<CharT[]> expectedBlock_ =
      std::make_unique<CharT[]>(kBlock * testref::kMaxReferenceLength * 4 + kShortCopy);
  CharT* expected_ = expectedBlock_.get();
};

// The reference text of one value read back.
template <typename CharT, typename Int>
void CheckParsing(const Subjects<CharT>& subjects, std::uint64_t index, Int value,
                  std::basic_string_view<CharT> expected, Mismatches& mismatches) {
  const std::size_t length = expected.size();
  Int strictValue = 0;
  const auto strictResult = subjects.strict.Parse(expected.data(), expected.data() + length, strictValue);
  if (!strictResult || strictResult.ptr != expected.data() + length || strictValue != value)
    mismatches.Add("value " + std::to_string(value) + ": strict parsing read " + std::to_string(strictValue));
  // Lenient parsing reads a written text by the same first scan; every
  // 97th value shows it does.
  if (index % 97 != 0) return;
  Int lenientValue = 0;
  const auto lenientResult = subjects.lenient.Parse(expected.data(), expected.data() + length, lenientValue);
  if (!lenientResult || lenientResult.ptr != expected.data() + length || lenientValue != value)
    mismatches.Add("value " + std::to_string(value) + ": lenient parsing read " + std::to_string(lenientValue));
}

// Every value of Int (every stride-th) from its lowest, in `style`, with
// the checks asked: the count checked.
template <typename CharT, typename Int>
std::uint64_t ProveEvery(const Style& style, unsigned checks, std::uint64_t stride) {
  static_assert(sizeof(Int) == 4);
  const Subjects<CharT> subjects(style, checks);
  Mismatches mismatches;
  const std::uint64_t count = (kInputs + stride - 1) / stride;
  const auto valueAt = [&](std::uint64_t i) {
    return static_cast<Int>(static_cast<std::int64_t>(std::numeric_limits<Int>::min()) +
                            static_cast<std::int64_t>(i * stride));
  };
  return testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    testref::CountingReference<CharT> reference(style);
    BlockWriteChecks<CharT, Int> writes(*subjects.formatter, mismatches);
    std::vector<Int> batch;
    batch.reserve(kLargestBatch);
    const std::size_t room = subjects.writers.empty() ? 0 : subjects.writers[0]->template RoomFor<Int>(kLargestBatch);
    std::vector<CharT> written(room);
    std::vector<CharT> expected(room);
    std::size_t expectedLength = 0;
    std::vector<std::size_t> ends;
    ends.reserve(kLargestBatch);
    std::vector<Int> read(kLargestBatch);
    auto sizeIndex = static_cast<std::size_t>(first % std::size(kBatchSizes));
    std::size_t batchSize = kBatchSizes[sizeIndex];
    // The batch so far through every path against the reference texts
    // back to back.
    const auto checkBatch = [&] {
      for (const auto& writer : subjects.writers) {
        const auto result = writer->Write(std::span<const Int>(batch), std::span<CharT>(written));
        if (!result || result.count != batch.size() ||
            !std::equal(written.data(), result.ptr, expected.data(), expected.data() + expectedLength))
          mismatches.Add("path " + std::to_string(static_cast<int>(writer->Path())) + ": a batch of " +
                         std::to_string(batch.size()) + " from " + std::to_string(batch.front()) + " differs");
      }
      // The reference texts read back as a column, at their ends.
      if (subjects.columnReader) {
        const auto result = subjects.columnReader->ReadAtEnds(std::span<const CharT>(expected.data(), expectedLength),
                                                              ends, std::span<Int>(read.data(), batch.size()));
        if (!result || result.count != batch.size() || !std::equal(batch.begin(), batch.end(), read.begin()))
          mismatches.Add("the column reader: a batch of " + std::to_string(batch.size()) + " from " +
                         std::to_string(batch.front()) + " reads back otherwise");
      }
      batch.clear();
      ends.clear();
      expectedLength = 0;
      batchSize = kBatchSizes[++sizeIndex % std::size(kBatchSizes)];
    };
    for (std::uint64_t i = first; i < last; ++i) {
      const Int value = valueAt(i);
      if (i == first)
        reference.Start(value);
      else
        reference.Advance(value, stride);
      const std::basic_string_view<CharT> text = reference.Text();
      if ((checks & kWrites) != 0) writes.Check(value, text);
      if ((checks & kParsing) != 0) CheckParsing(subjects, i, value, text, mismatches);
      if (subjects.writers.empty()) continue;
      batch.push_back(value);
      std::copy(text.begin(), text.end(), expected.data() + expectedLength);
      expectedLength += text.size();
      ends.push_back(expectedLength);
      if (batch.size() == batchSize) checkBatch();
    }
    if (!batch.empty()) checkBatch();
    // The counter is where ReferenceUnits would have put it.
    CharT fresh[testref::kMaxReferenceLength * 4];
    const std::basic_string_view<CharT> restarted(fresh, testref::ReferenceUnits(style, valueAt(last - 1), fresh));
    if (!testref::SameUnits(reference.Text(), restarted))
      mismatches.Add("the counting reference drifted by " + std::to_string(valueAt(last - 1)));
  });
}

TEST_F(Proof, EveryInt32InUtf8InIndianGroupsOfDevanagariDigitsWithNarrowNoBreakSpace) {
  const auto style = Style().WithSeparator(U'\u202F').WithGroupSizes(3, 2).WithZeroDigit(U'\u0966');
  EXPECT_EQ((ProveEvery<char, std::int32_t>(style, kWrites, stride_)), (kInputs + stride_ - 1) / stride_);
}

// A three-byte separator between ASCII digits.
TEST_F(Proof, EveryInt32InUtf8WithNarrowNoBreakSpace) {
  EXPECT_EQ((ProveEvery<char, std::int32_t>(Style().WithSeparator(U'\u202F'), kParsing, stride_)),
            (kInputs + stride_ - 1) / stride_);
}

// A one-byte separator: the parser reads each separator and its group, or
// two of them, as one word.
TEST_F(Proof, EveryInt32InUtf8WithComma) {
  ExpectEveryPathTakes<char>(Style());
  EXPECT_EQ((ProveEvery<char, std::int32_t>(Style(), kParsing | kBatches, stride_)), (kInputs + stride_ - 1) / stride_);
}

TEST_F(Proof, EveryUint32InUtf16InThreesWithComma) {
  EXPECT_EQ((ProveEvery<char16_t, std::uint32_t>(Style(), kWrites, stride_)), (kInputs + stride_ - 1) / stride_);
}

TEST_F(Proof, EveryInt32InUtf16InIndianGroupsOfDevanagariDigits) {
  ExpectEveryPathTakes<char16_t>(testref::TestStyleNamed("indian_devanagari"));
  EXPECT_EQ(
      (ProveEvery<char16_t, std::int32_t>(testref::TestStyleNamed("indian_devanagari"), kParsing | kBatches, stride_)),
      (kInputs + stride_ - 1) / stride_);
}

// Three twos, then threes (glibc's unm_US), with two digits before the
// first separator, take a writer of their own; digits beyond the BMP are
// surrogate pairs. (The general writer of listed sizes is proven over
// random values of every length in formatter_proofs_test.cpp.)
TEST_F(Proof, EveryInt32InUtf16InListedSizesOfChakmaDigits) {
  const int sizes[] = {2, 2, 2, 3};
  const auto style = Style()
                         .WithSeparator(U'\u202F')
                         .WithGroupSizes(grouping::GroupSizes::FromList(sizes, true, 2))
                         .WithZeroDigit(U'\U00011136');
  EXPECT_EQ((ProveEvery<char16_t, std::int32_t>(style, kWrites, stride_)), (kInputs + stride_ - 1) / stride_);
}

TEST_F(Proof, EveryInt32InUtf32WithMinimumGroupingDigits2) {
  EXPECT_EQ(
      (ProveEvery<char32_t, std::int32_t>(Style().WithSeparator(U'.').WithMinimumGroupingDigits(2), kParsing, stride_)),
      (kInputs + stride_ - 1) / stride_);
}

// Every 32-bit split the writers take, over every 32-bit input.
TEST_F(Proof, EveryThirtyTwoBitSplitIsExactForEveryUint32) {
  testref::ExpectSplitExact<100>(stride_);
  testref::ExpectSplitExact<1000>(stride_);
  testref::ExpectSplitExact<10000>(stride_);
  testref::ExpectSplitExact<1000000>(stride_);
}

}  // namespace
