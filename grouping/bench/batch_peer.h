// The rows of the column benchmark: each writes a column's texts one after
// another into one buffer, as a report or a CSV line would, a block of
// kBlock values at a time. The amount workloads' columns hold cents
// (Scaled<int64_t>, scale 2) and prices rounded to two digits
// (Fixed<double>), made once from the shared workloads' values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "grouping/decimal.h"
#include "harness/harness.h"

namespace grouping_bench {

enum class BatchRow {
  Avx512Utf8,
  Avx2Utf8,
  ScalarUtf8,
  WriteLoopUtf8,
  FmtFormatInt,
  StdToChars,
  Avx512Utf16,
  Avx2Utf16,
  ScalarUtf16,
  WriteLoopUtf16,
};

inline constexpr std::size_t kBlock = 4096;

// The buffer every row writes its blocks into: room for any block's texts.
template <typename CharT>
CharT* BlockBuffer() {
  static std::vector<CharT> buffer(kBlock * 128);
  return buffer.data();
}

inline bool IsAmounts(Workload workload) { return workload == Workload::Cents || workload == Workload::Fixed2; }

inline const std::vector<grouping::Scaled<std::int64_t>>& CentsColumn() {
  static const std::vector<grouping::Scaled<std::int64_t>> column = [] {
    std::vector<grouping::Scaled<std::int64_t>> values;
    for (const std::int64_t units : CentsValues()) values.emplace_back(units, 2);
    return values;
  }();
  return column;
}

inline const std::vector<grouping::Fixed<double>>& PricesColumn() {
  static const std::vector<grouping::Fixed<double>> column = [] {
    std::vector<grouping::Fixed<double>> values;
    for (const double price : PriceValues()) values.emplace_back(price, 2);
    return values;
  }();
  return column;
}

// The baselines' reason to leave the amount columns out.
inline const char* LacksAmounts(Workload workload) {
  return IsAmounts(workload) ? "plain digits only: no amounts" : nullptr;
}

// Calls write(block) for every block of the workload's values, in order;
// the sweep's blocks are made just before they are written.
template <typename Write>
BENCH_ALWAYS_INLINE void ForEachBlock(Workload workload, Write&& write) {
  if (workload == Workload::Cents) {
    const auto& v = CentsColumn();
    for (std::size_t at = 0; at < v.size(); at += kBlock)
      write(std::span<const grouping::Scaled<std::int64_t>>(v.data() + at, kBlock));
  } else if (workload == Workload::Fixed2) {
    const auto& v = PricesColumn();
    for (std::size_t at = 0; at < v.size(); at += kBlock)
      write(std::span<const grouping::Fixed<double>>(v.data() + at, kBlock));
  } else if (workload == Workload::Random64) {
    const auto& v = Random64Values();
    for (std::size_t at = 0; at < v.size(); at += kBlock) write(std::span<const std::int64_t>(v.data() + at, kBlock));
  } else if (workload == Workload::Random32) {
    const auto& v = Random32Values();
    for (std::size_t at = 0; at < v.size(); at += kBlock) write(std::span<const std::int32_t>(v.data() + at, kBlock));
  } else {
    std::int32_t block[kBlock];
    std::int64_t next = kSweepFirstValue;
    while (next < kSweepLimit) {
      std::size_t count = 0;
      for (; count < kBlock && next < kSweepLimit; ++count, next += kSweepStep)
        block[count] = static_cast<std::int32_t>(next);
      write(std::span<const std::int32_t>(block, count));
    }
  }
}

// The check's blocks: the workload's values, the strided sweep's for the
// sweep (every length of it).
inline std::size_t CheckBlockCount(Workload workload) {
  const std::size_t count =
      workload == Workload::Sweep ? SweepStridedValues().size() : static_cast<std::size_t>(kValueCount);
  return (count + kBlock - 1) / kBlock;
}

// Calls write(block) with check block `index` of the workload.
template <typename Write>
auto WithCheckBlock(Workload workload, std::size_t index, Write&& write) {
  const std::size_t at = index * kBlock;
  if (workload == Workload::Cents) {
    const auto& v = CentsColumn();
    return write(std::span<const grouping::Scaled<std::int64_t>>(v.data() + at, std::min(kBlock, v.size() - at)));
  }
  if (workload == Workload::Fixed2) {
    const auto& v = PricesColumn();
    return write(std::span<const grouping::Fixed<double>>(v.data() + at, std::min(kBlock, v.size() - at)));
  }
  if (workload == Workload::Random64) {
    const auto& v = Random64Values();
    return write(std::span<const std::int64_t>(v.data() + at, std::min(kBlock, v.size() - at)));
  }
  const auto& v = workload == Workload::Random32 ? Random32Values() : SweepStridedValues();
  return write(std::span<const std::int32_t>(v.data() + at, std::min(kBlock, v.size() - at)));
}

// A row's texts of check block `index`, as UTF-8.
template <typename CharT, typename Write>
std::optional<std::string> SampleBlock(Workload workload, std::size_t index, Write write) {
  return WithCheckBlock(workload, index, [&](auto block) {
    CharT* out = BlockBuffer<CharT>();
    const CharT* end = write(out, block);
    return std::optional<std::string>(ToUtf8(out, static_cast<std::size_t>(end - out)));
  });
}

// One iteration writes every block of the workload with write(out, block),
// which returns the end of the block's texts.
template <typename CharT, typename Write>
void TimeBlocks(benchmark::State& state, Workload workload, Write write) {
  CharT* out = BlockBuffer<CharT>();
  for (auto _ : state) {
    ForEachBlock(workload, [&](auto block) {
      CharT* end = write(out, block);
      benchmark::DoNotOptimize(end);
      benchmark::ClobberMemory();
    });
  }
  RecordConversionsPerIteration(state, ValueCount(workload));
}

}  // namespace grouping_bench
