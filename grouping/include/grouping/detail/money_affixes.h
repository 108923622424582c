// The text of a currency form's pattern before and after the amount ("#"),
// the symbol put in, in code units: what the money formatter copies and
// the money parser matches.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "grouping/currency.h"
#include "grouping/decimal.h"
#include "grouping/detail/unicode.h"

namespace grouping::detail {

// Zero at every scale a currency form writes, made at compile time, so that
// the writing and reading paths take an amount at any of them without a
// check that could throw.
inline constexpr auto kScaledZeros = [] {
  struct Zeros {
    Scaled<std::uint64_t> at[Currency::kMaxFractionDigits + 1] = {
        {0, 0},  {0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8}, {0, 9},
        {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {0, 17}, {0, 18}};
  };
  return Zeros{};
}();

// A pattern's 15 code points besides "#", the symbol's 16 among them.
template <typename CharT>
inline constexpr std::size_t kMoneyAffixUnits =
    (Currency::kMaxPatternLength + Currency::kMaxSymbolLength) * kMaxUnitsPerScalar<CharT>;

template <typename CharT>
struct MoneyAffix {
  CharT units[kMoneyAffixUnits<CharT>] = {};
  std::uint8_t length = 0;
};

template <typename CharT>
struct MoneyAffixes {
  MoneyAffix<CharT> prefix;
  MoneyAffix<CharT> suffix;

  static constexpr MoneyAffixes Of(std::u32string_view pattern, std::u32string_view symbol) noexcept {
    MoneyAffixes affixes;
    MoneyAffix<CharT>* at = &affixes.prefix;
    for (const char32_t c : pattern) {
      if (c == Currency::kAmount) {
        at = &affixes.suffix;
      } else if (c == Currency::kSymbol) {
        for (const char32_t s : symbol)
          at->length += static_cast<std::uint8_t>(EncodeScalar(s, at->units + at->length));
      } else {
        at->length += static_cast<std::uint8_t>(EncodeScalar(c, at->units + at->length));
      }
    }
    return affixes;
  }

  constexpr std::size_t Longest(const MoneyAffixes& other) const noexcept {
    const std::size_t mine = std::size_t{prefix.length} + suffix.length;
    const std::size_t theirs = std::size_t{other.prefix.length} + other.suffix.length;
    return mine > theirs ? mine : theirs;
  }
};

}  // namespace grouping::detail
