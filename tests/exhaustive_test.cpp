// Every one of the 2^32 inputs, against the reference conversion, on all cores.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "format_settings_guard.h"
#include "grouping/format_grouped.h"
#include "reference_grouped.h"

namespace {

struct Mismatch {
  std::int64_t value;
  std::u16string got;
  std::u16string expected;
};

TEST(Exhaustive, EveryInt32MatchesTheReference) {
  testref::SeparatorGuard guard(u'\u00A0');
  constexpr std::int64_t kFirst = INT32_MIN;
  constexpr std::int64_t kEnd = std::int64_t{INT32_MAX} + 1;
  constexpr std::int64_t kChunk = 1 << 20;

  std::atomic<std::int64_t> next{kFirst};
  std::atomic<std::uint64_t> checked{0};
  std::mutex mismatchLock;
  std::vector<Mismatch> mismatches;

  auto worker = [&] {
    rt::Text text;
    std::uint64_t count = 0;
    for (;;) {
      const std::int64_t begin = next.fetch_add(kChunk);
      if (begin >= kEnd) break;
      const std::int64_t end = std::min(begin + kChunk, kEnd);
      for (std::int64_t v = begin; v < end; ++v) {
        grouping::FormatGrouped(static_cast<std::int32_t>(v), text);
        char16_t expected[20];
        const std::size_t length = testref::ReferenceGrouped(v, u'\u00A0', expected);
        if (text.Length() != static_cast<std::int32_t>(length) ||
            std::memcmp(text.Data(), expected, length * sizeof(char16_t)) != 0 || text.Data()[length] != u'\0') {
          std::lock_guard lock(mismatchLock);
          if (mismatches.size() < 10) mismatches.push_back({v, std::u16string(text.View()), {expected, length}});
        }
        ++count;
      }
    }
    checked += count;
  };

  std::vector<std::thread> threads;
  const unsigned threadCount = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < threadCount; ++i) threads.emplace_back(worker);
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(checked.load(), std::uint64_t{1} << 32);
  for (const Mismatch& m : mismatches) {
    ADD_FAILURE() << "value " << m.value << ": got \"" << testref::Printable(m.got) << "\", expected \""
                  << testref::Printable(m.expected) << "\"";
  }
}

// The split takes the quotient straight from the product and computes only
// the low word of n + q * (2^32 - d). Both are checked against the full
// 64-bit sum as defined and against plain division, for every n.
void ExpectSplitExactForEveryN(std::uint32_t multiplier, unsigned shift, std::uint32_t complement) {
  const std::uint64_t divisor = std::uint64_t{0x100000000} - complement;
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> wrong{0};
  std::atomic<std::uint64_t> firstWrong{UINT64_MAX};
  auto worker = [&] {
    constexpr std::uint64_t kChunk = 1 << 22;
    for (std::uint64_t begin; (begin = next.fetch_add(kChunk)) < (std::uint64_t{1} << 32);) {
      std::uint64_t localWrong = 0;
      for (std::uint64_t n = begin; n < begin + kChunk; ++n) {
        std::uint32_t quotient = 0;
        std::uint32_t remainder = 0;
        grouping::SplitThousands(static_cast<std::uint32_t>(n), multiplier, shift, complement, quotient, remainder);
        const std::uint64_t t = n + ((n * multiplier) >> shift) * complement;
        const bool ok = quotient == (t >> 32) && remainder == static_cast<std::uint32_t>(t) &&
                        quotient == n / divisor && remainder == n % divisor;
        if (!ok) {
          ++localWrong;
          std::uint64_t seen = firstWrong.load();
          while (n < seen && !firstWrong.compare_exchange_weak(seen, n)) {
          }
        }
      }
      wrong += localWrong;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) threads.emplace_back(worker);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0u) << "first wrong n: " << firstWrong.load();
}

TEST(Exhaustive, SplitByThousandIsExactForEveryUint32) {
  ExpectSplitExactForEveryN(grouping::kThousandMultiplier, grouping::kThousandShift, grouping::kThousandComplement);
}

TEST(Exhaustive, SplitByMillionIsExactForEveryUint32) {
  ExpectSplitExactForEveryN(grouping::kMillionMultiplier, grouping::kMillionShift, grouping::kMillionComplement);
}

}  // namespace
