// A style's groups already in the output's code units: every group of one
// to three digits, every group of three behind its separator, every pair
// behind its separator, and the minus sign, each in a chunk of its own
// (for sizes of neither common form, pairs of digits with their separators
// take the triples' place).
// Built once per formatter (at compile time for a constexpr one); the
// writers (group_writers.h) only copy from them.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "grouping/detail/room.h"
#include "grouping/detail/unicode.h"
#include "grouping/style.h"

namespace grouping::detail {

template <typename CharT>
struct Chunk {
  CharT units[kChunkUnits<CharT>];
};

// How the groups are laid out, which picks the writer.
enum class GroupingForm : std::uint8_t {
  Threes,          // threes throughout, or none: a style without separators
                   // has empty separators in its tables
  ThreesThenTwos,  // three next to the units, twos further left
  Fours,           // fours throughout, every number grouped
  TwosThenThrees,  // three twos next to the units, threes further left,
                   // grouped from three digits or from four
  Listed,          // any other sizes: separators where a bit mask says
};

// Bit masks of the separators' places, as GroupSizes::SeparatorPositions.
inline constexpr std::uint64_t kThreesPositions = GroupSizes(3, 3).SeparatorPositions();
inline constexpr std::uint64_t kThreesThenTwosPositions = GroupSizes(3, 2).SeparatorPositions();
inline constexpr std::uint64_t kFoursPositions = GroupSizes(4, 4).SeparatorPositions();
inline constexpr int kTwosThenThrees[] = {2, 2, 2, 3};
inline constexpr std::uint64_t kTwosThenThreesPositions =
    GroupSizes::FromList(kTwosThenThrees, true).SeparatorPositions();

// The form whose writer writes these sizes, and `listed` for sizes that
// only the general writer writes.
constexpr GroupingForm FormOf(const GroupSizes& sizes, bool grouped) noexcept {
  const std::uint64_t positions = sizes.SeparatorPositions();
  const int minimum = sizes.MinimumGroupingDigits();
  if (!grouped || positions == kThreesPositions) return GroupingForm::Threes;
  if (positions == kThreesThenTwosPositions) return GroupingForm::ThreesThenTwos;
  if (positions == kFoursPositions && minimum == 1) return GroupingForm::Fours;
  if (positions == kTwosThenThreesPositions && minimum <= 2) return GroupingForm::TwosThenThrees;
  return GroupingForm::Listed;
}

// Whether a form's longest texts end with a copy that starts at their last
// two digits (or at the separator before them) rather than their last
// three (room.h).
constexpr bool EndsWithPair(GroupingForm form) noexcept {
  return form != GroupingForm::Threes && form != GroupingForm::ThreesThenTwos;
}

template <typename CharT>
struct GroupTables {
  constexpr explicit GroupTables(const Style& style) noexcept {
    CharT digits[10][kMaxUnitsPerScalar<CharT>] = {};
    for (std::uint32_t d = 0; d < 10; ++d) digitLength = Encode(style.ZeroDigit() + d, digits[d]);

    const bool grouped = style.WritesSeparators();
    CharT separator[kMaxUnitsPerScalar<CharT>] = {};
    separatorLength = grouped ? Encode(style.Separator(), separator) : 0;
    const GroupSizes& sizes = style.Grouping();
    form = FormOf(sizes, grouped);
    // A primary group of three: the first value grouped has 3 + minimum
    // digits; of two (twos then threes), 2 + minimum.
    if (grouped && sizes.MinimumGroupingDigits() > 1) {
      if (form == GroupingForm::TwosThenThrees) {
        ungroupedBelow = 1000;
      } else {
        ungroupedBelow = sizes.MinimumGroupingDigits() == 2 ? 10000 : 100000;
      }
    }

    for (std::uint32_t v = 0; v < 1000; ++v) {
      const std::uint32_t places[3] = {v / 100, v / 10 % 10, v % 10};
      std::uint8_t length = 0;
      for (std::uint32_t place = v < 10 ? 2 : v < 100 ? 1 : 0; place < 3; ++place)
        length = Append(leading[v], length, digits[places[place]], digitLength);
      leadingLength[v] = length;

      length = Append(triples[v], 0, separator, separatorLength);
      for (std::uint32_t digit : places) length = Append(triples[v], length, digits[digit], digitLength);
      tripleLength = length;
      if (v < 100) {
        length = Append(pairs[v], 0, separator, separatorLength);
        length = Append(pairs[v], length, digits[places[1]], digitLength);
        pairLength = Append(pairs[v], length, digits[places[2]], digitLength);
      }
    }
    // Sizes of neither form: the triples table holds every pair of digits
    // with no separator, one after the first digit, one after the second,
    // or both (group_writers.h, WriteListed), and the pairs table is unused.
    if (form == GroupingForm::Listed) {
      for (std::uint32_t pair = 0; pair < 100; ++pair) {
        for (std::uint32_t flags = 0; flags < 4; ++flags) {
          Chunk<CharT>& entry = triples[4 * pair + flags];
          entry = {};
          std::uint8_t length = Append(entry, 0, digits[pair / 10], digitLength);
          if ((flags & 2) != 0) length = Append(entry, length, separator, separatorLength);
          length = Append(entry, length, digits[pair % 10], digitLength);
          length = (flags & 1) != 0 ? Append(entry, length, separator, separatorLength) : length;
          pieceLength[flags] = length;
        }
      }
      for (int count = 0; count <= kMaxIntegerDigits; ++count) {
        for (int place = 1; place < count; ++place)
          if (sizes.SeparatorAt(place, count)) separatorsByDigitCount[count] |= std::uint32_t{1} << place;
      }
    }
    for (int count = 1; count <= kMaxIntegerDigits; ++count) {
      const int separators = grouped ? sizes.SeparatorCount(count) : 0;
      textLengthByDigitCount[count] = static_cast<std::uint8_t>(count * digitLength + separators * separatorLength);
    }
    for (char32_t c : style.MinusSign()) {
      CharT units[kMaxUnitsPerScalar<CharT>] = {};
      signLength = Append(sign, signLength, units, Encode(c, units));
    }
    // Every digit and the separator one unit, a sign of up to four and
    // sizes of a writer's own: from 1000 on, a text ends with a triple, a
    // pair or two digits (group_writers.h, UnitOut).
    if (digitLength == 1 && separatorLength == 1 && signLength <= 4 && form != GroupingForm::Listed) inPlaceAbove = 999;
  }

  // The tables first, each entry a whole chunk; one padding entry behind
  // the triples keeps an unseparated triple's copy inside them.
  alignas(16) Chunk<CharT> triples[1001] = {};
  alignas(16) Chunk<CharT> leading[1000] = {};
  alignas(16) Chunk<CharT> pairs[100] = {};
  alignas(16) Chunk<CharT> sign = {};
  std::uint8_t leadingLength[1000] = {};
  std::uint8_t tripleLength = 0;
  std::uint8_t pairLength = 0;
  std::uint8_t separatorLength = 0;
  std::uint8_t digitLength = 0;
  std::uint8_t signLength = 0;
  GroupingForm form = GroupingForm::Threes;
  // Values below this stay ungrouped (minimum grouping digits of 2 or 3).
  std::uint32_t ungroupedBelow = 0;
  // For the listed form: where a number of each digit count has its
  // separators (bit k: after the digit with k digits to its right), and the
  // length of a pair with no separator, one, or two (by its flags).
  std::uint32_t separatorsByDigitCount[kMaxIntegerDigits + 1] = {};
  std::uint8_t pieceLength[4] = {};
  // The units of a magnitude's text by its digit count: its digits and its
  // separators, so that a bounded write into a short range knows its length
  // before it writes.
  std::uint8_t textLengthByDigitCount[kMaxIntegerDigits + 1] = {};
  // The magnitude above which the writers may write in place (UINT64_MAX:
  // never).
  std::uint64_t inPlaceAbove = UINT64_MAX;

 private:
  static constexpr std::uint8_t Encode(char32_t c, CharT* out) noexcept {
    return static_cast<std::uint8_t>(EncodeScalar(c, out));
  }

  static constexpr std::uint8_t Append(Chunk<CharT>& chunk, std::uint8_t at, const CharT* units,
                                       std::uint8_t count) noexcept {
    for (std::uint8_t i = 0; i < count; ++i) chunk.units[at + i] = units[i];
    return static_cast<std::uint8_t>(at + count);
  }
};

}  // namespace grouping::detail
