// The writers: a magnitude's grouped digits from a style's tables, one
// writer per grouping form, as free functions over the tables. Each copies
// whole chunks and moves on by the piece's length, so it stores up to the
// room that room.h derives; none divides (the splits are reciprocal
// multiplications) and none branches on the style inside its pieces.
//
// Not part of the stable interface.
#pragma once

#include <cstdint>
#include <cstring>

#include "grouping/detail/compiler.h"
#include "grouping/detail/group_tables.h"
#include "grouping/detail/reciprocal_splits.h"

namespace grouping::detail {

// ---- Pieces: one chunk copied, the cursor moved by the piece's length.

template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* Put(CharT* out, const CharT* chunk, std::size_t length) noexcept {
  std::memcpy(out, chunk, sizeof(Chunk<CharT>));
  return out + length;
}

// The sign, always stored and passed over only when `negative`: the digits
// overwrite it otherwise.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutSign(const GroupTables<CharT>& t, CharT* out, bool negative) noexcept {
  return Put(out, t.sign.units, negative ? t.signLength : 0u);
}

// The group without leading zeros: 1 to 3 digits.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutLeading(const GroupTables<CharT>& t, CharT* out, std::uint32_t group) noexcept {
  Assume(group < 1000);
  return Put(out, t.leading[group].units, t.leadingLength[group]);
}

// The separator and the group's three digits.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutTriple(const GroupTables<CharT>& t, CharT* out, std::uint32_t group) noexcept {
  Assume(group < 1000);
  return Put(out, t.triples[group].units, t.tripleLength);
}

// The group's three digits without the separator: read from inside its
// entry, which the padding entry behind the table keeps inside the table.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutUnseparatedTriple(const GroupTables<CharT>& t, CharT* out,
                                                   std::uint32_t group) noexcept {
  Assume(group < 1000);
  return Put(out, t.triples[group].units + t.separatorLength, 3u * t.digitLength);
}

// The separator and two digits.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutPair(const GroupTables<CharT>& t, CharT* out, std::uint32_t pair) noexcept {
  Assume(pair < 100);
  return Put(out, t.pairs[pair].units, t.pairLength);
}

// ---- Groups of three.

// Below 10^9: three separated groups.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutNine(const GroupTables<CharT>& t, CharT* out, std::uint32_t n) noexcept {
  const auto [millions, belowMillion] = SplitBy<1000000>(n);
  const auto [thousands, units] = SplitBy<1000>(belowMillion);
  out = PutTriple(t, out, millions);
  out = PutTriple(t, out, thousands);
  return PutTriple(t, out, units);
}

// `MayStayUngrouped`: the whole number is n, so the minimum grouping
// digits apply; a leading part of a longer number is always grouped.
template <bool MayStayUngrouped = true, typename CharT>
GROUPING_ALWAYS_INLINE CharT* WriteThrees(const GroupTables<CharT>& t, CharT* out, std::uint32_t n) noexcept {
  if (n < 1000000) {
    if (n < 1000) return PutLeading(t, out, n);
    const auto [thousands, units] = SplitBy<1000>(n);
    out = PutLeading(t, out, thousands);
    if (MayStayUngrouped && n < t.ungroupedBelow) [[unlikely]]
      return PutUnseparatedTriple(t, out, units);
    return PutTriple(t, out, units);
  }
  const ThousandsGroups groups = SplitIntoThousands(n);
  if (n < 1000000000) {
    out = PutLeading(t, out, groups.group2);
  } else {
    out = PutLeading(t, out, groups.group3);
    out = PutTriple(t, out, groups.group2);
  }
  out = PutTriple(t, out, groups.group1);
  return PutTriple(t, out, groups.group0);
}

template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* WriteThrees(const GroupTables<CharT>& t, CharT* out, std::uint64_t n) noexcept {
  if (n <= UINT32_MAX) return WriteThrees(t, out, static_cast<std::uint32_t>(n));
  const auto [high, low] = SplitBy<1000000000>(n);
  if (high <= UINT32_MAX) {
    out = WriteThrees<false>(t, out, static_cast<std::uint32_t>(high));
  } else {
    // Above 2^32 * 10^9: at most 18 in front of two blocks of nine digits.
    const auto [top, middle] = SplitBy<1000000000>(high);
    out = PutLeading(t, out, static_cast<std::uint32_t>(top));
    out = PutNine(t, out, middle);
  }
  return PutNine(t, out, low);
}

// ---- Three digits next to the units, twos further left.

// Below 10^4: two separated pairs.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutFourInPairs(const GroupTables<CharT>& t, CharT* out, std::uint32_t n) noexcept {
  const auto [high, low] = SplitBy<100>(n);
  out = PutPair(t, out, high);
  return PutPair(t, out, low);
}

// Any 32-bit n grouped in twos, its leading pair without leading zeros.
template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* PutPairs(const GroupTables<CharT>& t, CharT* out, std::uint32_t n) noexcept {
  if (n < 10000) {
    if (n < 100) return PutLeading(t, out, n);
    const auto [high, low] = SplitBy<100>(n);
    out = PutLeading(t, out, high);
    return PutPair(t, out, low);
  }
  if (n < 1000000) {
    const auto [high, low] = SplitBy<10000>(n);
    out = PutLeading(t, out, high);
    return PutFourInPairs(t, out, low);
  }
  const auto [high, low] = SplitBy<1000000>(n);
  if (high < 100) {
    out = PutLeading(t, out, high);
  } else {
    const auto [hundreds, units] = SplitBy<100>(high);
    out = PutLeading(t, out, hundreds);
    out = PutPair(t, out, units);
  }
  const auto [upperFour, lowerFour] = SplitBy<10000>(low);
  out = PutPair(t, out, upperFour);
  return PutFourInPairs(t, out, lowerFour);
}

template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* WriteThreesThenTwos(const GroupTables<CharT>& t, CharT* out, std::uint32_t n) noexcept {
  if (n < 1000) return PutLeading(t, out, n);
  const auto [thousands, units] = SplitBy<1000>(n);
  // (Below 100000 stated as well, so that the leading group's bound shows.)
  if (n < 100000 && n < t.ungroupedBelow) [[unlikely]] {
    out = PutLeading(t, out, thousands);
    return PutUnseparatedTriple(t, out, units);
  }
  out = PutPairs(t, out, thousands);
  return PutTriple(t, out, units);
}

template <typename CharT>
GROUPING_ALWAYS_INLINE CharT* WriteThreesThenTwos(const GroupTables<CharT>& t, CharT* out, std::uint64_t n) noexcept {
  if (n <= UINT32_MAX) return WriteThreesThenTwos(t, out, static_cast<std::uint32_t>(n));
  const auto [thousands, units] = SplitBy<1000>(n);
  if (thousands <= UINT32_MAX) {
    out = PutPairs(t, out, static_cast<std::uint32_t>(thousands));
  } else {
    // Below 2^64 / 1000 < 2^55: the part above 10^8 fits 32 bits.
    const auto [high, low] = SplitBy<100000000, 55>(thousands);
    const auto [upperFour, lowerFour] = SplitBy<10000>(low);
    out = PutPairs(t, out, static_cast<std::uint32_t>(high));
    out = PutFourInPairs(t, out, upperFour);
    out = PutFourInPairs(t, out, lowerFour);
  }
  return PutTriple(t, out, units);
}

// ---- Any other sizes: a digit at a time, separators where the mask says.

// The magnitude's decimal digits (0 to 9), written backwards so that they
// end at `end`; returns where they start.
template <typename UInt>
GROUPING_ALWAYS_INLINE std::uint8_t* PutDecimalDigits(std::uint8_t* end, UInt n) noexcept {
  while (n >= 100) {
    const auto [rest, pair] = SplitBy<100>(n);
    *--end = static_cast<std::uint8_t>(pair % 10);
    *--end = static_cast<std::uint8_t>(pair / 10);
    n = rest;
  }
  if (n >= 10) *--end = static_cast<std::uint8_t>(n % 10), n /= 10;
  *--end = static_cast<std::uint8_t>(n);
  return end;
}

// Every piece stores a whole scalar's units (a digit's, or the separator's
// always, passed over where none goes); the digit that follows overwrites
// what it does not keep. Rare sizes, so kept out of line.
template <typename CharT, typename UInt>
[[gnu::noinline]] CharT* WriteListed(const GroupTables<CharT>& t, CharT* out, UInt n) noexcept {
  constexpr std::size_t kUnits = kUnitsPerScalar<CharT>;
  std::uint8_t digits[kMaxIntegerDigits];
  const std::uint8_t* digit = PutDecimalDigits(digits + kMaxIntegerDigits, n);
  const int count = static_cast<int>(digits + kMaxIntegerDigits - digit);
  const std::uint32_t positions = count >= t.groupedFrom ? t.separatorPositions : 0;
  const CharT* separator = t.triples[0].units;
  for (int toTheRight = count - 1; toTheRight > 0; --toTheRight) {
    std::memcpy(out, t.leading[*digit++].units, kUnits * sizeof(CharT));
    out += t.digitLength;
    std::memcpy(out, separator, kUnits * sizeof(CharT));
    out += (positions >> toTheRight & 1U) != 0 ? t.separatorLength : 0;
  }
  std::memcpy(out, t.leading[*digit].units, kUnits * sizeof(CharT));
  return out + t.digitLength;
}

}  // namespace grouping::detail
