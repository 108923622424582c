// The room a formatter's Write needs, term by term, and the sizes it rests
// on. Write copies every piece of text (the sign, each group with its
// separator) as one whole chunk and then moves on by the piece's length, so
// a text needs its own length plus what the last chunk copied reaches past
// it.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <type_traits>

#include "grouping/decimal.h"
#include "grouping/detail/integer_digits.h"
#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/style.h"

namespace grouping::detail {

// A chunk: the unit every table entry is stored and copied in.
inline constexpr std::size_t kChunkBytes = 16;
template <typename CharT>
inline constexpr std::size_t kChunkUnits = kChunkBytes / sizeof(CharT);

// Units per scalar value: a digit, a separator, a sign's code point.
template <typename CharT>
inline constexpr std::size_t kUnitsPerScalar = kMaxUnitsPerScalar<CharT>;

// What each chunk must hold, in every encoding: the longest sign, and a
// separator with three digits.
template <typename CharT>
constexpr bool ChunkHoldsEveryPiece() noexcept {
  const std::size_t longestSign = Style::kMaxMinusSignLength * kUnitsPerScalar<CharT>;
  const std::size_t separatedTriple = 4 * kUnitsPerScalar<CharT>;
  return longestSign <= kChunkUnits<CharT> && separatedTriple <= kChunkUnits<CharT>;
}
static_assert(ChunkHoldsEveryPiece<char>() && ChunkHoldsEveryPiece<char16_t>() && ChunkHoldsEveryPiece<char32_t>());

// Group sizes with the most separators of any style: groups of one.
inline constexpr GroupSizes kDensestGroupSizes(1, 1);

// The longest text of an Int, given the units of its style's sign, digit and
// separator (0 without grouping).
template <typename Int>
constexpr std::size_t MaxTextLength(std::size_t signUnits, std::size_t digitUnits, std::size_t separatorUnits,
                                    const GroupSizes& sizes) noexcept {
  const std::size_t sign = std::is_signed_v<Int> ? signUnits : 0;
  const std::size_t digits = static_cast<std::size_t>(MaxDigits<Int>()) * digitUnits;
  const std::size_t separators = static_cast<std::size_t>(sizes.SeparatorCount(MaxDigits<Int>())) * separatorUnits;
  return sign + digits + separators;
}

// The room Write needs for an Int in one style. For threes and for three
// then twos, every text longer than three digits ends in a copy that starts
// at its last three digits (or at the separator before them), so that
// copy's chunk reaches at most a chunk less three digits past the text's
// end; a shorter text's copies end within a sign and a chunk, which the
// longest text's room already covers. The writers of fours, of twos then
// threes and of any other sizes end the longest texts (three digits or
// more) with a copy that starts at their last two digits (or at the
// separator before them): `endsWithPair`.
template <typename CharT>
constexpr std::size_t RoomForStyle(std::size_t maxTextLength, std::size_t digitUnits, bool endsWithPair) noexcept {
  const std::size_t lastChunkOverhang = kChunkUnits<CharT> - (endsWithPair ? 2 : 3) * digitUnits;
  return maxTextLength + lastChunkOverhang;
}

// The room Write needs for an Int whatever the style: the longest sign (a
// chunk at most), the most digits in their widest encoding, the most
// separators in theirs, and a whole chunk for the last copy.
template <typename CharT, typename Int>
constexpr std::size_t RoomForAnyStyle() noexcept {
  const std::size_t sign = std::is_signed_v<Int> ? kChunkUnits<CharT> : 0;
  const std::size_t digits = static_cast<std::size_t>(MaxDigits<Int>()) * kUnitsPerScalar<CharT>;
  const std::size_t separators =
      static_cast<std::size_t>(kDensestGroupSizes.SeparatorCount(MaxDigits<Int>())) * kUnitsPerScalar<CharT>;
  const std::size_t lastChunk = kChunkUnits<CharT>;
  return sign + digits + separators + lastChunk;
}

// ---- Decimals.

// The most digits of a double's (a float's) integer part: DBL_MAX has 309.
template <typename F>
inline constexpr int kMaxIntegerPartDigits = sizeof(F) == 4 ? 39 : 309;
// The most fraction digits of a shortest text: the smallest subnormal is
// 5e-324 (1e-45), and no shorter neighbour has more digits after the point.
template <typename F>
inline constexpr int kMaxShortestFractionDigits = sizeof(F) == 4 ? 46 : 325;

// What the longest text of a value type is made of, apart from the style.
struct TextShape {
  int digits;          // in all
  int integerDigits;   // of them in the integer part, which is grouped
  int fractionDigits;  // the most after the decimal separator
  bool decimalSeparator;
  bool sign;
};

template <typename V>
constexpr TextShape ShapeOf() noexcept {
  if constexpr (kIsScaled<V>) {
    using Int = decltype(V(0, 0).Units());
    const int integerDigits = MaxDigits<Int>();
    const int digits = integerDigits > V::kMaxFractionDigits + 1 ? integerDigits : V::kMaxFractionDigits + 1;
    return {digits, integerDigits, V::kMaxFractionDigits, true, std::is_signed_v<Int>};
  } else if constexpr (kIsFixed<V>) {
    using F = decltype(V(0, 0).Value());
    return {kMaxIntegerPartDigits<F> + V::kMaxFractionDigits, kMaxIntegerPartDigits<F>, V::kMaxFractionDigits, true,
            true};
  } else if constexpr (FloatingPoint<V>) {
    const int integerDigits = kMaxIntegerPartDigits<V>;
    const int digits =
        integerDigits > kMaxShortestFractionDigits<V> + 1 ? integerDigits : kMaxShortestFractionDigits<V> + 1;
    return {digits, integerDigits, kMaxShortestFractionDigits<V>, true, true};
  } else {
    return {MaxDigits<V>(), MaxDigits<V>(), 0, false, std::is_signed_v<V>};
  }
}

// The units of a style's parts that a decimal text may hold.
struct StyleUnits {
  std::size_t sign;
  std::size_t digit;
  std::size_t separator;  // 0 without grouping
  std::size_t decimalSeparator;
  std::size_t longestSymbol;          // infinity, negative infinity or NaN
  std::size_t fractionSeparator = 0;  // 0 without grouping of the fraction
  int fractionGroupSize = 0;
};

// The longest text of a value type in a style with these parts.
template <typename V>
constexpr std::size_t MaxValueTextLength(const StyleUnits& units, const GroupSizes& sizes) noexcept {
  constexpr TextShape shape = ShapeOf<V>();
  const std::size_t number =
      (shape.sign ? units.sign : 0) + static_cast<std::size_t>(shape.digits) * units.digit +
      static_cast<std::size_t>(sizes.SeparatorCount(shape.integerDigits)) * units.separator +
      (shape.decimalSeparator ? units.decimalSeparator : 0) +
      (units.fractionGroupSize > 0 && shape.fractionDigits > 0
           ? static_cast<std::size_t>((shape.fractionDigits - 1) / units.fractionGroupSize) * units.fractionSeparator
           : 0);
  if constexpr (FloatingPoint<V> || kIsFixed<V>) {
    return number > units.longestSymbol ? number : units.longestSymbol;
  } else {
    return number;
  }
}

// The room a decimal needs in one style: the integer part's writer reaches
// less than a chunk past its last digit, and every digit or separator after
// it is stored as a scalar's widest units, so a chunk past the text covers
// every store.
template <typename CharT>
constexpr std::size_t RoomForDecimal(std::size_t maxTextLength) noexcept {
  return maxTextLength + kChunkUnits<CharT>;
}

// The room a decimal needs whatever the style.
template <typename CharT, typename V>
constexpr std::size_t RoomForAnyStyleDecimal() noexcept {
  constexpr std::size_t scalar = kUnitsPerScalar<CharT>;
  const StyleUnits widest{kChunkUnits<CharT>,
                          scalar,
                          scalar,
                          scalar,
                          (Style::kMaxMinusSignLength + Style::kMaxSymbolLength) * scalar,
                          scalar,
                          1};
  return RoomForDecimal<CharT>(MaxValueTextLength<V>(widest, kDensestGroupSizes));
}

// The room Write needs for any value type whatever the style.
template <typename CharT, typename V>
constexpr std::size_t RoomForAnyStyleOf() noexcept {
  if constexpr (Integer<V>) {
    return RoomForAnyStyle<CharT, V>();
  } else {
    return RoomForAnyStyleDecimal<CharT, V>();
  }
}

}  // namespace grouping::detail
