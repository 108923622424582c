/*
 * Supplies the decimal benchmark with its input values and its ordered list of peers. Registration
 * objects append to one shared list, and the first DecimalPeers call copies that list in row
 * order, so a peer registered later is left out. The value columns are built on first use from a
 * fixed seed and then returned by reference, so every caller sees the same numbers.
 */
#include "decimal_peer.h"

#include <algorithm>
#include <random>
#include <utility>

namespace decimal_bench {
namespace {

constexpr std::size_t kValueCount = 1 << 16;
constexpr std::uint64_t kSeed = 20261215;

// Built on first use, so a Registration constructed during static initialization in another source
// file finds the list ready.
std::vector<std::pair<Row, DecimalPeer>>& Ranked() {
  static std::vector<std::pair<Row, DecimalPeer>> peers;
  return peers;
}

}  // namespace

const char* WorkloadName(Workload workload) {
  switch (workload) {
    case Workload::Cents: return "cents, scale 2";
    case Workload::Fixed2: return "double, 2 digits";
    case Workload::Shortest: return "double, shortest";
  }
  return "?";
}

const std::vector<LocaleStyle>& LocaleStyles() {
  using grouping::Style;
  static const std::vector<LocaleStyle> styles = {
      {"en_US", Style(), "en_US.UTF-8", "en_US"},
      {"fr_FR", Style().WithSeparator(U'\u202F').WithDecimalSeparator(U','), "fr_FR.UTF-8", "fr_FR"},
      {"en_IN", Style().WithGroupSizes(3, 2), "en_IN.UTF-8", "en_IN"},
  };
  return styles;
}

const std::vector<std::int64_t>& CentsValues() {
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
// two digits rounds, up or down.
const std::vector<double>& PriceValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 engine(kSeed);
    std::uniform_int_distribution<std::int64_t> whole(0, 1'000'000'000);
    std::uniform_int_distribution<int> cents(0, 99);
    std::uniform_real_distribution<double> noise(-0.005, 0.005);
    std::vector<double> v(kValueCount);
    for (auto& x : v) {
      // Separate statements fix the order of the draws; within one expression it would be
      // unspecified, and the values could change with the compiler.
      const auto w = static_cast<double>(whole(engine));
      const double c = cents(engine) / 100.0;
      x = w + c + noise(engine);
    }
    return v;
  }();
  return values;
}

Registration::Registration(Row row, const DecimalPeer& peer) { Ranked().emplace_back(row, peer); }

std::vector<DecimalPeer>& DecimalPeers() {
  static std::vector<DecimalPeer> peers = [] {
    auto ranked = Ranked();
    // Static initialization order across source files is unspecified, so sorting by Row keeps the
    // order stable.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DecimalPeer> sorted;
    sorted.reserve(ranked.size());
    for (const auto& [row, peer] : ranked) sorted.push_back(peer);
    return sorted;
  }();
  return peers;
}

std::string ToUtf8(const wchar_t* units, std::size_t count) {
  std::u16string utf16;
  for (std::size_t i = 0; i < count; ++i) {
    const auto c = static_cast<char32_t>(units[i]);
    // Units of a 16-bit wchar_t all pass through here, surrogates included. A 32-bit one may need
    // a pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
    if (c < 0x10000) {
      utf16 += static_cast<char16_t>(c);
    } else {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return bench::ToUtf8(utf16.data(), utf16.size());
}

}  // namespace decimal_bench
