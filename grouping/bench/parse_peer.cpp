/*
 * Supplies what the parsing rows work on: seeded values, the locale styles, and each value's text
 * in grouped and plain form. UseStyle rebuilds the texts for one style in a single shared state,
 * and the accessors return references into it, so it has to run before them and again for each
 * style. Separately, Registration objects collect the peers, and ParsePeers sorts them by row on
 * its first call; a peer registered after that does not appear in its list.
 */
#include "parse_peer.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <utility>

#include "grouping/formatter.h"

namespace parse_bench {
namespace {

constexpr std::size_t kValueCount = 1 << 16;
constexpr std::uint64_t kSeed = 20261215;

// A static inside a function is created on first use, so a Registration that is itself a static
// object can add to it whatever the order in which files are initialized.
std::vector<std::pair<Row, ParsePeer>>& Ranked() {
  static std::vector<std::pair<Row, ParsePeer>> peers;
  return peers;
}

// Uniform values nearly all have the most digits: these take a digit count
// uniform over 1 to the most `max` has, then a magnitude of that many
// digits, then a sign.
std::vector<std::int64_t> SpreadOverDigitCounts(std::int64_t max, std::uint64_t seed) {
  // Counts the digits of `max`: 10 for INT32_MAX, 19 for INT64_MAX.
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
    // Comparing with max / 10 avoids computing low * 10 where it would overflow. For INT32_MAX,
    // nine digits give low = 100000000 and high = 999999999; ten digits give low = 1000000000,
    // above 214748364, so high is max itself.
    const std::int64_t high = low > max / 10 ? max : low * 10 - 1;
    // One digit starts from 0 rather than 1, so that zero occurs too.
    const std::int64_t magnitude = std::uniform_int_distribution<std::int64_t>(digits == 1 ? 0 : low, high)(engine);
    // The magnitude is at most max, so negating cannot overflow, and the type's lowest value does
    // not occur.
    value = negative(engine) ? -magnitude : magnitude;
  }
  return values;
}

struct StyleTexts {
  const LocaleStyle* style = nullptr;
  Texts<char> grouped[2], plain[2];
  Texts<char16_t> grouped16[2];
};

StyleTexts& Current() {
  static StyleTexts texts;
  return texts;
}

std::size_t IndexOf(Workload workload) { return workload == Workload::Random64 ? 0 : 1; }

}  // namespace

const char* WorkloadName(Workload workload) {
  switch (workload) {
    case Workload::Random64: return "random64";
    case Workload::Random32: return "random32";
  }
  return "?";
}

const std::vector<std::int64_t>& Values(Workload workload) {
  static const std::vector<std::int64_t> values64 = SpreadOverDigitCounts(INT64_MAX, kSeed);
  static const std::vector<std::int64_t> values32 = SpreadOverDigitCounts(INT32_MAX, kSeed + 1);
  return workload == Workload::Random64 ? values64 : values32;
}

const std::vector<LocaleStyle>& LocaleStyles() {
  using grouping::Style;
  // hi_IN_deva differs from hi_IN in its zero digit and its ICU name; the other two locale names
  // are the same.
  static const std::vector<LocaleStyle> styles = {
      {"en_US", Style(), "en_US.UTF-8", "en_US", "en_US"},
      {"fr_FR", Style().WithSeparator(U'\u202F'), "fr_FR.UTF-8", "fr_FR", "fr_FR"},
      {"hi_IN", Style().WithGroupSizes(3, 2), "hi_IN.UTF-8", "hi_IN", "hi_IN"},
      {"hi_IN_deva", Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966'), "hi_IN.UTF-8", "hi_IN@numbers=deva",
       "hi_IN"},
  };
  return styles;
}

void UseStyle(const LocaleStyle& style) {
  StyleTexts& texts = Current();
  // Texts::Add appends, so without this reset the previous style's texts would stay in front of
  // the new ones.
  texts = StyleTexts();
  // Only the address is kept, so the style must outlive its use; the entries of LocaleStyles do,
  // being static.
  texts.style = &style;
  const grouping::Formatter<char> formatter(style.style);
  const grouping::Formatter<char16_t> formatter16(style.style);
  for (Workload workload : kWorkloads) {
    const std::size_t w = IndexOf(workload);
    for (std::int64_t value : Values(workload)) {
      if (workload == Workload::Random64) {
        texts.grouped[w].Add(formatter.ToString(value));
        texts.grouped16[w].Add(formatter16.ToString(value));
      } else {
        // The cast loses nothing, because these magnitudes are at most INT32_MAX.
        texts.grouped[w].Add(formatter.ToString(static_cast<std::int32_t>(value)));
        texts.grouped16[w].Add(formatter16.ToString(static_cast<std::int32_t>(value)));
      }
      // The longest int64_t takes 20 characters, a sign and 19 digits, so to_chars has room.
      char digits[24];
      texts.plain[w].Add({digits, static_cast<std::size_t>(std::to_chars(digits, digits + 24, value).ptr - digits)});
    }
  }
}

// Dereferences a pointer that is null until UseStyle has run.
const LocaleStyle& CurrentStyle() { return *Current().style; }
const Texts<char>& Grouped(Workload workload) { return Current().grouped[IndexOf(workload)]; }
const Texts<char16_t>& Grouped16(Workload workload) { return Current().grouped16[IndexOf(workload)]; }
const Texts<char>& Plain(Workload workload) { return Current().plain[IndexOf(workload)]; }

Registration::Registration(Row row, const ParsePeer& peer) { Ranked().emplace_back(row, peer); }

std::vector<ParsePeer>& ParsePeers() {
  static std::vector<ParsePeer> peers = [] {
    // Sorts a copy by Row alone, so the enumerators' order decides the rows' order, not the order
    // of registration.
    auto ranked = Ranked();
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ParsePeer> sorted;
    sorted.reserve(ranked.size());
    for (const auto& [row, peer] : ranked) sorted.push_back(peer);
    return sorted;
  }();
  return peers;
}

}  // namespace parse_bench
