// The writers: a magnitude's grouped digits from a style's tables, one
// writer per grouping form, as free functions over the tables. Each copies
// whole chunks and moves on by the piece's length, so it stores up to the
// room that room.h derives (or, through UnitOut, exactly the text); none
// divides (the splits are reciprocal multiplications) and none branches on
// the style inside its pieces.
//
// Not part of the stable interface.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "grouping/detail/compiler.h"
#include "grouping/detail/group_tables.h"
#include "grouping/detail/reciprocal_splits.h"

namespace grouping::detail {

// ---- Pieces: one chunk copied, the cursor moved by the piece's length.

// `Units`: the piece's length where every digit and the separator are one
// unit, 0 where it varies (the writes in place, below, store that many).
template <std::size_t Units = 0, typename CharT>
GROUPING_ALWAYS_INLINE CharT* Put(CharT* out, const CharT* chunk, std::size_t length) noexcept {
  std::memcpy(out, chunk, sizeof(Chunk<CharT>));
  return out + length;
}

// The output of the writes in place (the bounded write): for styles whose
// digits and separator are one unit each, every piece but the sign and the
// leading group has a length of its own kind (a separated triple 4 units,
// a separated pair or three digits 3, two digits 2), copied exactly; the
// sign and the leading group are copied as 4 units, which the pieces after
// them overwrite. So a text that ends with such a piece (GroupTables::
// inPlaceAbove) is stored exactly, in its caller's range, and no copy reads
// back units just stored (which copying a text made in another buffer
// does, and waits for).
template <typename CharT>
struct UnitOut {
  CharT* at;
};

template <std::size_t Units, typename CharT>
GROUPING_ALWAYS_INLINE UnitOut<CharT> Put(UnitOut<CharT> out, const CharT* chunk, std::size_t length) noexcept {
  std::memcpy(out.at, chunk, (Units == 0 ? 4 : Units) * sizeof(CharT));
  return {out.at + (Units == 0 ? length : Units)};
}

// The sign, always stored and passed over only when `negative`: the digits
// overwrite it otherwise. The length is masked rather than chosen, which
// compilers make a branch that mispredicts on values of random sign.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutSign(const GroupTables<CharT>& t, Out out, bool negative) noexcept {
  return Put<0>(out, t.sign.units, t.signLength & (0u - static_cast<unsigned>(negative)));
}

// The group without leading zeros: 1 to 3 digits.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutLeading(const GroupTables<CharT>& t, Out out, std::uint32_t group) noexcept {
  Assume(group < 1000);
  return Put<0>(out, t.leading[group].units, t.leadingLength[group]);
}

// The separator and the group's three digits.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutTriple(const GroupTables<CharT>& t, Out out, std::uint32_t group) noexcept {
  Assume(group < 1000);
  return Put<4>(out, t.triples[group].units, t.tripleLength);
}

// The group's three digits without the separator: read from inside its
// entry, which the padding entry behind the table keeps inside the table.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutUnseparatedTriple(const GroupTables<CharT>& t, Out out, std::uint32_t group) noexcept {
  Assume(group < 1000);
  return Put<3>(out, t.triples[group].units + t.separatorLength, 3u * t.digitLength);
}

// The separator and two digits. `Ends`: the pair may end the text, so
// that a write in place copies it exactly (else as the four units that
// the piece after it overwrites).
template <bool Ends = false, typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutPair(const GroupTables<CharT>& t, Out out, std::uint32_t pair) noexcept {
  Assume(pair < 100);
  return Put<(Ends ? 3 : 0)>(out, t.pairs[pair].units, t.pairLength);
}

// ---- Groups of three.

// Below 10^9: three separated groups.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutNine(const GroupTables<CharT>& t, Out out, std::uint32_t n) noexcept {
  const auto [millions, belowMillion] = SplitBy<1000000>(n);
  const auto [thousands, units] = SplitBy<1000>(belowMillion);
  out = PutTriple(t, out, millions);
  out = PutTriple(t, out, thousands);
  return PutTriple(t, out, units);
}

// `MayStayUngrouped`: the whole number is n, so the minimum grouping
// digits apply; a leading part of a longer number is always grouped.
template <bool MayStayUngrouped = true, typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out WriteThrees(const GroupTables<CharT>& t, Out out, std::uint32_t n) noexcept {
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

// A 64-bit n is split where its digit count changes (10^9, 10^18), never
// within one, so that values of one length always take one path and the
// branches predict as the lengths do.
template <bool MayStayUngrouped = true, typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out WriteThrees(const GroupTables<CharT>& t, Out out, std::uint64_t n) noexcept {
  if (n < 1000000000) return WriteThrees<MayStayUngrouped>(t, out, static_cast<std::uint32_t>(n));
  const auto [high, low] = SplitBy<1000000000>(n);
  if (high < 1000000000) {
    out = WriteThrees<false>(t, out, static_cast<std::uint32_t>(high));
  } else {
    // 10^18 and above: at most 18 in front of two blocks of nine digits.
    const auto [top, middle] = SplitBy<1000000000>(high);
    out = PutLeading(t, out, static_cast<std::uint32_t>(top));
    out = PutNine(t, out, middle);
  }
  return PutNine(t, out, low);
}

// ---- Three digits next to the units, twos further left.

// Below 10^4: two separated pairs (`Ends`: as PutPair's).
template <bool Ends = false, typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutFourInPairs(const GroupTables<CharT>& t, Out out, std::uint32_t n) noexcept {
  const auto [high, low] = SplitBy<100>(n);
  out = PutPair(t, out, high);
  return PutPair<Ends>(t, out, low);
}

// Any 32-bit n grouped in twos, its leading pair without leading zeros
// (`Ends`: as PutPair's).
template <bool Ends = false, typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutPairs(const GroupTables<CharT>& t, Out out, std::uint32_t n) noexcept {
  if (n < 10000) {
    if (n < 100) return PutLeading(t, out, n);
    const auto [high, low] = SplitBy<100>(n);
    out = PutLeading(t, out, high);
    return PutPair<Ends>(t, out, low);
  }
  if (n < 1000000) {
    const auto [high, low] = SplitBy<10000>(n);
    out = PutLeading(t, out, high);
    return PutFourInPairs<Ends>(t, out, low);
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
  return PutFourInPairs<Ends>(t, out, lowerFour);
}

template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out WriteThreesThenTwos(const GroupTables<CharT>& t, Out out, std::uint32_t n) noexcept {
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

// Split, as above, where the digit count changes (10^9, 10^12).
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out WriteThreesThenTwos(const GroupTables<CharT>& t, Out out, std::uint64_t n) noexcept {
  if (n < 1000000000) return WriteThreesThenTwos(t, out, static_cast<std::uint32_t>(n));
  const auto [thousands, units] = SplitBy<1000>(n);
  if (thousands < 1000000000) {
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

// ---- Fours throughout.

// Two digits, leading zero included, without a separator: read from
// inside the triples table's entry of the same value, past its separator
// and its first (zero) digit.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutUnseparatedPair(const GroupTables<CharT>& t, Out out, std::uint32_t pair) noexcept {
  Assume(pair < 100);
  return Put<2>(out, t.triples[pair].units + t.separatorLength + t.digitLength, 2u * t.digitLength);
}

// The separator and a group's four digits.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutFour(const GroupTables<CharT>& t, Out out, std::uint32_t group) noexcept {
  const auto [high, low] = SplitBy<100>(group);
  out = PutPair(t, out, high);
  return PutUnseparatedPair(t, out, low);
}

// The group without leading zeros: 1 to 4 digits.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutLeadingFour(const GroupTables<CharT>& t, Out out, std::uint32_t group) noexcept {
  if (group < 1000) return PutLeading(t, out, group);
  const auto [high, low] = SplitBy<100>(group);
  out = PutLeading(t, out, high);
  return PutUnseparatedPair(t, out, low);
}

// Eight digits, leading zeros included, as two separated groups of four.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutEightAsFours(const GroupTables<CharT>& t, Out out, std::uint32_t n) noexcept {
  const auto [upper, lower] = SplitBy<10000>(n);
  out = PutFour(t, out, upper);
  return PutFour(t, out, lower);
}

template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out WriteFours(const GroupTables<CharT>& t, Out out, std::uint32_t n) noexcept {
  if (n < 10000) return PutLeadingFour(t, out, n);
  if (n < 100000000) {
    const auto [high, low] = SplitBy<10000>(n);
    out = PutLeadingFour(t, out, high);
    return PutFour(t, out, low);
  }
  const auto [high, low] = SplitBy<100000000>(n);
  out = PutLeading(t, out, high);
  return PutEightAsFours(t, out, low);
}

// Split where the digit count changes (10^8, 10^16).
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out WriteFours(const GroupTables<CharT>& t, Out out, std::uint64_t n) noexcept {
  if (n < 100000000) return WriteFours(t, out, static_cast<std::uint32_t>(n));
  const auto [high, low] = SplitBy<100000000>(n);
  if (high < 100000000) {
    out = WriteFours(t, out, static_cast<std::uint32_t>(high));
  } else {
    // Below 2^64 / 10^8 < 2^37: the part above 10^8 is below 10^4.
    const auto [top, middle] = SplitBy<100000000>(high);
    out = PutLeadingFour(t, out, static_cast<std::uint32_t>(top));
    out = PutEightAsFours(t, out, static_cast<std::uint32_t>(middle));
  }
  return PutEightAsFours(t, out, static_cast<std::uint32_t>(low));
}

// ---- Three twos next to the units, threes further left.

template <typename CharT, typename Out, typename UInt>
GROUPING_ALWAYS_INLINE Out WriteTwosThenThrees(const GroupTables<CharT>& t, Out out, UInt n) noexcept {
  // Below 10^6 in twos, but below ungroupedBelow (1000, for a minimum of
  // two grouping digits) without a separator.
  if (n < 1000000) {
    const auto small = static_cast<std::uint32_t>(n);
    // (Below 1000 stated as well, so that the leading group's bound shows.)
    if (small < 1000 && small < t.ungroupedBelow) return PutLeading(t, out, small);
    return PutPairs<true>(t, out, small);
  }
  const auto [high, low] = SplitBy<1000000>(n);
  if constexpr (sizeof(UInt) == 4) {
    out = WriteThrees<false>(t, out, static_cast<std::uint32_t>(high));
  } else {
    out = WriteThrees<false>(t, out, static_cast<std::uint64_t>(high));
  }
  const auto [upper, lower] = SplitBy<10000>(static_cast<std::uint32_t>(low));
  out = PutPair(t, out, upper);
  return PutFourInPairs<true>(t, out, lower);
}

// ---- Any other sizes: two digits at a time, with the separators the mask
// places after either of them.

// One pair of digits with the separators `flags` asks for after them.
template <typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutPairPiece(const GroupTables<CharT>& t, Out out, std::uint32_t pair,
                                        std::uint32_t flags) noexcept {
  Assume(pair < 100 && flags < 4);
  return Put<0>(out, t.triples[4 * pair + flags].units, t.pieceLength[flags]);
}

// Eight digits, leading zeros included, as four pairs, the last of them
// `Below` pairs from the number's right end.
template <int Below, typename CharT, typename Out>
GROUPING_ALWAYS_INLINE Out PutEightAsPieces(const GroupTables<CharT>& t, Out out, std::uint32_t n,
                                            std::uint32_t places) noexcept {
  const auto [high, low] = SplitBy<10000>(n);
  const auto [pair0, pair1] = SplitBy<100>(high);
  const auto [pair2, pair3] = SplitBy<100>(low);
  out = PutPairPiece(t, out, pair0, places >> (2 * Below + 6) & 3U);
  out = PutPairPiece(t, out, pair1, places >> (2 * Below + 4) & 3U);
  out = PutPairPiece(t, out, pair2, places >> (2 * Below + 2) & 3U);
  return PutPairPiece(t, out, pair3, places >> (2 * Below) & 3U);
}

// For these sizes the triples table holds pieces of two digits instead
// (GroupTables): entry 4 * pair + flags is the pair's digits with a
// separator after the first where flags has bit 1, after the second where
// it has bit 0, and a number's separators for its digit count come from a
// table too. Each pair is one chunk copied; the pair k pairs from the right
// takes its flags from bits 2k + 1 and 2k of that mask. Blocks of eight
// digits come off the right first (their shifts constant), then the lead of
// up to eight digits is split by its length; an odd digit count starts with
// a pair below 10 whose leading zero is passed over. The last pair's chunk
// reaches less than a chunk past the text (RoomForStyle). Every split
// stays in registers. Rare sizes, so kept out of line.
template <typename CharT, typename Out, typename UInt>
[[gnu::noinline]] Out WriteListed(const GroupTables<CharT>& t, Out out, UInt n) noexcept {
  std::uint32_t lowest = 0;
  std::uint32_t middle = 0;
  int blocks = 0;
  UInt rest = n;
  if (rest >= 100000000) {
    const auto [high, low] = SplitBy<100000000>(rest);
    lowest = static_cast<std::uint32_t>(low);
    rest = static_cast<UInt>(high);
    blocks = 1;
    if constexpr (sizeof(UInt) == 8) {
      if (rest >= 100000000) {
        const auto [top, block] = SplitBy<100000000>(rest);
        middle = static_cast<std::uint32_t>(block);
        rest = static_cast<UInt>(top);
        blocks = 2;
      }
    }
  }
  // The lead, below 10^8: its first pair (below 10 for an odd length) and
  // the digits after it, in `later` more pairs.
  auto lead = static_cast<std::uint32_t>(rest);
  std::uint32_t first = lead;
  std::uint32_t after = 0;
  int later = 0;
  if (lead >= 100) {
    if (lead < 10000) {
      const auto [high, low] = SplitBy<100>(lead);
      first = high;
      after = low;
      later = 1;
    } else if (lead < 1000000) {
      const auto [high, low] = SplitBy<10000>(lead);
      first = high;
      after = low;
      later = 2;
    } else {
      const auto [high, low] = SplitBy<1000000>(lead);
      first = high;
      after = low;
      later = 3;
    }
  }
  int shift = 2 * (later + 4 * blocks);
  const bool odd = first < 10;
  const std::uint32_t places = t.separatorsByDigitCount[shift + (odd ? 1 : 2)];
  const std::uint32_t flags = places >> shift & 3U;
  const std::size_t skipped = odd ? t.digitLength : 0;
  out = Put<0>(out, t.triples[4 * first + flags].units + skipped, t.pieceLength[flags] - skipped);
  // The lead's other pairs, up to three: `after` holds them.
  if (later == 3) {
    const auto [high, low] = SplitBy<10000>(after);
    shift -= 2;
    out = PutPairPiece(t, out, high, places >> shift & 3U);
    after = low;
    later = 2;
  }
  if (later == 2) {
    const auto [high, low] = SplitBy<100>(after);
    shift -= 2;
    out = PutPairPiece(t, out, high, places >> shift & 3U);
    after = low;
    later = 1;
  }
  if (later == 1) out = PutPairPiece(t, out, after, places >> (shift - 2) & 3U);
  if (blocks == 2) out = PutEightAsPieces<4>(t, out, middle, places);
  if (blocks >= 1) out = PutEightAsPieces<0>(t, out, lowest, places);
  return out;
}

// ---- A magnitude's grouped digits by the writer of the style's form, the
// commonest forms tested first. The general writer of listed sizes alone
// is kept out of line.
template <typename CharT, typename Out, typename UInt>
GROUPING_ALWAYS_INLINE Out WriteMagnitude(const GroupTables<CharT>& t, Out out, UInt n) noexcept {
  if (t.form == GroupingForm::Threes) return WriteThrees(t, out, n);
  if (t.form == GroupingForm::ThreesThenTwos) return WriteThreesThenTwos(t, out, n);
  if (t.form == GroupingForm::Fours) return WriteFours(t, out, n);
  if constexpr (std::is_pointer_v<Out>) {
    if (t.form == GroupingForm::TwosThenThrees) return WriteTwosThenThrees(t, out, n);
    return WriteListed(t, out, n);
  } else {
    // The writes in place never take listed sizes (GroupTables::inPlaceAbove).
    return WriteTwosThenThrees(t, out, n);
  }
}

}  // namespace grouping::detail
