// Ready-made UTF-16 text for every value of a base-1000 digit group, built at
// compile time. Entries are read as little-endian integers: the first unit of
// an entry lies at its lowest address, so a whole entry stored at the write
// cursor puts its units in reading order.
#pragma once

#include <array>
#include <cstdint>

namespace format_grouped {

namespace detail {

constexpr std::uint64_t DigitUnit(std::uint32_t digit) { return u'0' + digit; }

constexpr std::array<std::int32_t, 1000> MakeGroupDigitCount() {
  std::array<std::int32_t, 1000> table{};
  for (std::uint32_t v = 0; v < 1000; ++v) table[v] = v < 10 ? 1 : v < 100 ? 2 : 3;
  return table;
}

constexpr std::array<std::uint32_t, 100> MakeDigitPairs() {
  std::array<std::uint32_t, 100> table{};
  for (std::uint32_t v = 0; v < 100; ++v)
    table[v] = static_cast<std::uint32_t>(DigitUnit(v / 10) | DigitUnit(v % 10) << 16);
  return table;
}

// Three digits with leading zeros, starting at unit `firstUnit` of the entry.
constexpr std::uint64_t ThreeDigits(std::uint32_t v, int firstUnit) {
  const int shift = 16 * firstUnit;
  return DigitUnit(v / 100) << shift | DigitUnit(v / 10 % 10) << (shift + 16) | DigitUnit(v % 10) << (shift + 32);
}

constexpr std::array<std::uint64_t, 1000> MakeDigitTriples() {
  std::array<std::uint64_t, 1000> table{};
  for (std::uint32_t v = 0; v < 1000; ++v) table[v] = ThreeDigits(v, 0);
  return table;
}

constexpr std::array<std::uint64_t, 1000> MakeSeparatedTriples() {
  std::array<std::uint64_t, 1000> table{};
  for (std::uint32_t v = 0; v < 1000; ++v) table[v] = ThreeDigits(v, 1);
  return table;
}

}  // namespace detail

// The four tables live in one block, so that the formatter reaches all of
// them from one base address.
struct DigitTableBlock {
  std::array<std::uint64_t, 1000> digitTriples;
  std::array<std::uint64_t, 1000> separatedTriples;
  std::array<std::uint32_t, 100> digitPairs;
  std::array<std::int32_t, 1000> groupDigitCount;
};

alignas(64) inline constexpr DigitTableBlock kDigitTableBlock{detail::MakeDigitTriples(),
                                                              detail::MakeSeparatedTriples(), detail::MakeDigitPairs(),
                                                              detail::MakeGroupDigitCount()};

// Digits of v without leading zeros (1 for 0).
inline constexpr const std::array<std::int32_t, 1000>& GroupDigitCount = kDigitTableBlock.groupDigitCount;
// Tens digit, then units digit of v < 100.
inline constexpr const std::array<std::uint32_t, 100>& DigitPairs = kDigitTableBlock.digitPairs;
// Hundreds, tens and units digit of v, then U+0000.
inline constexpr const std::array<std::uint64_t, 1000>& DigitTriples = kDigitTableBlock.digitTriples;
// U+0000 (the place of the separator), then hundreds, tens and units digit.
inline constexpr const std::array<std::uint64_t, 1000>& SeparatedTriples = kDigitTableBlock.separatedTriples;

static_assert(GroupDigitCount[0] == 1 && GroupDigitCount[9] == 1 && GroupDigitCount[10] == 2 &&
              GroupDigitCount[99] == 2 && GroupDigitCount[100] == 3 && GroupDigitCount[999] == 3);
static_assert(DigitPairs[42] == 0x00320034);
static_assert(DigitPairs[10] == 0x00300031);
static_assert(DigitTriples[7] == 0x0000'0037'0030'0030);
static_assert(SeparatedTriples[5] == 0x0035'0030'0030'0000);

}  // namespace format_grouped
