// A formatter prepared for one grouping style and one output encoding: its
// tables hold every digit group already in the output's code units, with the
// separator in front, so a conversion only splits the value and copies whole
// groups. Stable interface.
//
//   static constexpr grouping::Formatter<char> kPlain{};  // made at compile time
//   char buffer[grouping::Formatter<char>::kBufferLength<std::int64_t>];
//   char* end = kPlain.Write(buffer, std::int64_t{-1234567});  // "-1,234,567"
//
// Output: UTF-8 (char, char8_t), UTF-16 (char16_t, and wchar_t where it has
// 16 bits), UTF-32 (char32_t, and wchar_t where it has 32 bits). Values: any
// integer type of up to 64 bits but bool and the character types.
//
// Write never allocates, never throws and changes nothing in the formatter,
// so any number of threads may share one. It copies every group as a whole
// block of kChunkUnits units and then moves on by the group's length, so it
// may store beyond the end it returns: it needs room for BufferLength<Int>()
// units (never more than kBufferLength<Int>), and what lies behind the
// returned end is undefined.
//
// A formatter holds its tables (about 35 KB): make it once, in static storage
// or another long-lived place, and use it for every value.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "grouping/detail/compiler.h"
#include "grouping/detail/reciprocal_splits.h"
#include "grouping/detail/unicode.h"
#include "grouping/style.h"

namespace grouping {

// The integer types a formatter writes.
template <typename Int>
concept Integer = std::integral<Int> && !std::is_same_v<Int, bool> && !std::is_same_v<Int, char> &&
                  !std::is_same_v<Int, wchar_t> && !std::is_same_v<Int, char8_t> && !std::is_same_v<Int, char16_t> &&
                  !std::is_same_v<Int, char32_t> && sizeof(Int) <= 8;

// The code unit types a formatter writes.
template <typename CharT>
concept CodeUnit = detail::kIsCodeUnit<CharT>;

namespace detail {

// Digits in the longest text of an Int.
template <typename Int>
constexpr std::size_t MaxDigits() noexcept {
  return sizeof(Int) <= 4 ? 10 : std::is_signed_v<Int> ? 19 : 20;
}

// The most separators among `digits` digits, grouped in threes or, after
// the first three, in twos.
constexpr std::size_t MaxSeparators(std::size_t digits, bool threesThenTwos) noexcept {
  return threesThenTwos ? 1 + (digits - 4) / 2 : (digits - 1) / 3;
}

}  // namespace detail

template <CodeUnit CharT>
class Formatter {
 public:
  using CharType = CharT;

  // Units copied per group: 16 bytes, which holds a separator and three
  // digits in any encoding.
  static constexpr std::size_t kChunkUnits = 16 / sizeof(CharT);

  // Room that Write needs for an Int, whatever the style.
  template <Integer Int>
  static constexpr std::size_t kBufferLength =
      kChunkUnits + detail::MaxDigits<Int>() * (sizeof(CharT) == 1 ? 3 : 1) +
      detail::MaxSeparators(detail::MaxDigits<Int>(), true) * detail::kMaxUnitsPerScalar<CharT> +
      (std::is_signed_v<Int> ? kChunkUnits : 0);

  constexpr explicit Formatter(const Style& style = Style()) noexcept : style_(style) {
    CharT digits[10][detail::kMaxUnitsPerScalar<CharT>] = {};
    for (std::uint32_t d = 0; d < 10; ++d) digitLength_ = Encode(style.ZeroDigit() + d, digits[d]);

    const bool groups = style.Groups();
    CharT separator[detail::kMaxUnitsPerScalar<CharT>] = {};
    separatorLength_ = groups ? Encode(style.Separator(), separator) : 0;
    threesThenTwos_ = groups && style.SecondaryGroupSize() == 2;
    ungroupedBelow_ = groups && style.MinimumGroupingDigits() == 2 ? 10000 : 0;

    for (std::uint32_t v = 0; v < 1000; ++v) {
      const std::uint32_t places[3] = {v / 100, v / 10 % 10, v % 10};
      std::uint8_t length = 0;
      for (std::uint32_t place = v < 10 ? 2 : v < 100 ? 1 : 0; place < 3; ++place)
        length = Append(leading_[v], length, digits[places[place]], digitLength_);
      leadingLength_[v] = length;

      length = Append(triples_[v], 0, separator, separatorLength_);
      for (std::uint32_t digit : places) length = Append(triples_[v], length, digits[digit], digitLength_);
      tripleLength_ = length;
      if (v < 100) {
        length = Append(pairs_[v], 0, separator, separatorLength_);
        length = Append(pairs_[v], length, digits[places[1]], digitLength_);
        pairLength_ = Append(pairs_[v], length, digits[places[2]], digitLength_);
      }
    }
    for (char32_t c : style.MinusSign()) {
      CharT units[detail::kMaxUnitsPerScalar<CharT>] = {};
      signLength_ = Append(sign_, signLength_, units, Encode(c, units));
    }
  }

  constexpr const Style& GetStyle() const noexcept { return style_; }

  // Room that Write needs for an Int in this style.
  template <Integer Int>
  constexpr std::size_t BufferLength() const noexcept {
    // The last copy starts at the last group, which has three digits in
    // every text longer than three digits.
    return kChunkUnits + MaxTextLength<Int>() - 3u * digitLength_;
  }

  // The longest text of an Int in this style.
  template <Integer Int>
  constexpr std::size_t MaxTextLength() const noexcept {
    return (std::is_signed_v<Int> ? signLength_ : 0u) + detail::MaxDigits<Int>() * digitLength_ +
           detail::MaxSeparators(detail::MaxDigits<Int>(), threesThenTwos_) * separatorLength_;
  }

  // Writes the grouped text of `value` at `out`, which has room for
  // BufferLength<Int>() units, and returns the end of the text.
  template <Integer Int>
  GROUPING_INLINE CharT* Write(CharT* out, Int value) const noexcept {
    using Magnitude = std::conditional_t<(sizeof(Int) <= 4), std::uint32_t, std::uint64_t>;
    auto magnitude = static_cast<Magnitude>(value);
    if constexpr (std::is_signed_v<Int>) {
      // The sign is always stored and passed over only when there is one:
      // the digits overwrite it otherwise.
      const bool negative = value < 0;
      out = Put(out, sign_, negative ? signLength_ : 0u);
      if (negative) magnitude = Magnitude{0} - magnitude;
    }
    if (threesThenTwos_) return WriteThreesThenTwos(out, magnitude);
    return WriteThrees(out, magnitude);
  }

  // The text as a string of the output's code units.
  template <Integer Int>
  std::basic_string<CharT> ToString(Int value) const {
    CharT buffer[kBufferLength<Int>];
    return std::basic_string<CharT>(buffer, Write(buffer, value));
  }

 private:
  struct Chunk {
    CharT units[kChunkUnits];
  };

  static constexpr std::uint8_t Encode(char32_t c, CharT* out) noexcept {
    return static_cast<std::uint8_t>(detail::EncodeScalar(c, out));
  }

  static constexpr std::uint8_t Append(Chunk& chunk, std::uint8_t at, const CharT* units, std::uint8_t count) noexcept {
    for (std::uint8_t i = 0; i < count; ++i) chunk.units[at + i] = units[i];
    return static_cast<std::uint8_t>(at + count);
  }

  // Copies a whole chunk, of which the first `length` units count.
  GROUPING_INLINE static CharT* Put(CharT* out, const CharT* chunk, std::size_t length) noexcept {
    std::memcpy(out, chunk, sizeof(Chunk));
    return out + length;
  }
  GROUPING_INLINE static CharT* Put(CharT* out, const Chunk& chunk, std::size_t length) noexcept {
    return Put(out, chunk.units, length);
  }

  // The group without leading zeros: 1 to 3 digits.
  GROUPING_INLINE CharT* PutLeading(CharT* out, std::uint32_t group) const noexcept {
    detail::Assume(group < 1000);
    return Put(out, leading_[group], leadingLength_[group]);
  }
  // The separator and the group's three digits.
  GROUPING_INLINE CharT* PutTriple(CharT* out, std::uint32_t group) const noexcept {
    detail::Assume(group < 1000);
    return Put(out, triples_[group], tripleLength_);
  }
  // The group's three digits without the separator: read from inside its
  // entry, which the padding entry behind the table keeps inside the table.
  GROUPING_INLINE CharT* PutUnseparatedTriple(CharT* out, std::uint32_t group) const noexcept {
    detail::Assume(group < 1000);
    return Put(out, triples_[group].units + separatorLength_, 3u * digitLength_);
  }
  // The separator and two digits.
  GROUPING_INLINE CharT* PutPair(CharT* out, std::uint32_t pair) const noexcept {
    detail::Assume(pair < 100);
    return Put(out, pairs_[pair], pairLength_);
  }

  // ---- Groups of three.

  // Below 10^9: three separated groups.
  GROUPING_INLINE CharT* PutNine(CharT* out, std::uint32_t n) const noexcept {
    std::uint32_t millions = 0;
    std::uint32_t belowMillion = 0;
    std::uint32_t thousands = 0;
    std::uint32_t units = 0;
    detail::Split32<1000000>(n, millions, belowMillion);
    detail::Split32<1000>(belowMillion, thousands, units);
    out = PutTriple(out, millions);
    out = PutTriple(out, thousands);
    return PutTriple(out, units);
  }

  // `MayStayUngrouped`: the whole number is n, so the minimum grouping
  // digits apply; a leading part of a longer number is always grouped.
  template <bool MayStayUngrouped = true>
  GROUPING_INLINE CharT* WriteThrees(CharT* out, std::uint32_t n) const noexcept {
    if (n < 1000000) {
      if (n < 1000) return PutLeading(out, n);
      std::uint32_t thousands = 0;
      std::uint32_t units = 0;
      detail::SplitThousands(n, detail::kThousandMultiplier, detail::kThousandShift, detail::kThousandComplement,
                             thousands, units);
      out = PutLeading(out, thousands);
      if (MayStayUngrouped && n < ungroupedBelow_) [[unlikely]]
        return PutUnseparatedTriple(out, units);
      return PutTriple(out, units);
    }
    std::uint32_t group3 = 0;
    std::uint32_t group2 = 0;
    std::uint32_t group1 = 0;
    std::uint32_t group0 = 0;
    detail::SplitGroups(n, detail::kMillionMultiplier, detail::kMillionShift, detail::kMillionComplement,
                        detail::kThousandMultiplier, detail::kThousandShift, detail::kThousandComplement, group3,
                        group2, group1, group0);
    if (n < 1000000000) {
      out = PutLeading(out, group2);
    } else {
      out = PutLeading(out, group3);
      out = PutTriple(out, group2);
    }
    out = PutTriple(out, group1);
    return PutTriple(out, group0);
  }

  GROUPING_INLINE CharT* WriteThrees(CharT* out, std::uint64_t n) const noexcept {
    if (n <= UINT32_MAX) return WriteThrees(out, static_cast<std::uint32_t>(n));
    std::uint64_t high = 0;
    std::uint32_t low = 0;
    detail::Split64<1000000000>(n, high, low);
    if (high <= UINT32_MAX) {
      out = WriteThrees<false>(out, static_cast<std::uint32_t>(high));
    } else {
      // Above 2^32 * 10^9: at most 18 in front of two blocks of nine digits.
      std::uint64_t top = 0;
      std::uint32_t middle = 0;
      detail::Split64<1000000000>(high, top, middle);
      out = PutLeading(out, static_cast<std::uint32_t>(top));
      out = PutNine(out, middle);
    }
    return PutNine(out, low);
  }

  // ---- Three digits next to the units, twos further left.

  // Below 10^4: two separated pairs.
  GROUPING_INLINE CharT* PutFourInPairs(CharT* out, std::uint32_t n) const noexcept {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    detail::Split32<100>(n, high, low);
    out = PutPair(out, high);
    return PutPair(out, low);
  }

  // Any 32-bit n grouped in twos, its leading pair without leading zeros.
  GROUPING_INLINE CharT* PutPairs(CharT* out, std::uint32_t n) const noexcept {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (n < 10000) {
      if (n < 100) return PutLeading(out, n);
      detail::Split32<100>(n, high, low);
      out = PutLeading(out, high);
      return PutPair(out, low);
    }
    if (n < 1000000) {
      detail::Split32<10000>(n, high, low);
      out = PutLeading(out, high);
      return PutFourInPairs(out, low);
    }
    detail::Split32<1000000>(n, high, low);
    if (high < 100) {
      out = PutLeading(out, high);
    } else {
      std::uint32_t hundreds = 0;
      std::uint32_t units = 0;
      detail::Split32<100>(high, hundreds, units);
      out = PutLeading(out, hundreds);
      out = PutPair(out, units);
    }
    detail::Split32<10000>(low, high, low);
    out = PutPair(out, high);
    return PutFourInPairs(out, low);
  }

  GROUPING_INLINE CharT* WriteThreesThenTwos(CharT* out, std::uint32_t n) const noexcept {
    if (n < 1000) return PutLeading(out, n);
    std::uint32_t thousands = 0;
    std::uint32_t units = 0;
    detail::SplitThousands(n, detail::kThousandMultiplier, detail::kThousandShift, detail::kThousandComplement,
                           thousands, units);
    // (Below 10000 stated as well, so that the leading group's bound shows.)
    if (n < 10000 && n < ungroupedBelow_) [[unlikely]] {
      out = PutLeading(out, thousands);
      return PutUnseparatedTriple(out, units);
    }
    out = PutPairs(out, thousands);
    return PutTriple(out, units);
  }

  GROUPING_INLINE CharT* WriteThreesThenTwos(CharT* out, std::uint64_t n) const noexcept {
    if (n <= UINT32_MAX) return WriteThreesThenTwos(out, static_cast<std::uint32_t>(n));
    std::uint64_t thousands = 0;
    std::uint32_t units = 0;
    detail::Split64<1000>(n, thousands, units);
    if (thousands <= UINT32_MAX) {
      out = PutPairs(out, static_cast<std::uint32_t>(thousands));
    } else {
      // Below 2^64 / 1000 < 2^55: the part above 10^8 fits 32 bits.
      std::uint64_t high = 0;
      std::uint32_t low = 0;
      detail::Split64<100000000, 55>(thousands, high, low);
      std::uint32_t upperFour = 0;
      std::uint32_t lowerFour = 0;
      detail::Split32<10000>(low, upperFour, lowerFour);
      out = PutPairs(out, static_cast<std::uint32_t>(high));
      out = PutFourInPairs(out, upperFour);
      out = PutFourInPairs(out, lowerFour);
    }
    return PutTriple(out, units);
  }

  // The tables first, each entry a whole chunk; one padding entry behind
  // the triples keeps an unseparated triple's copy inside them.
  alignas(16) Chunk triples_[1001] = {};
  alignas(16) Chunk leading_[1000] = {};
  alignas(16) Chunk pairs_[100] = {};
  alignas(16) Chunk sign_ = {};
  std::uint8_t leadingLength_[1000] = {};
  std::uint8_t tripleLength_ = 0;
  std::uint8_t pairLength_ = 0;
  std::uint8_t separatorLength_ = 0;
  std::uint8_t digitLength_ = 0;
  std::uint8_t signLength_ = 0;
  bool threesThenTwos_ = false;
  std::uint32_t ungroupedBelow_ = 0;
  Style style_;
};

}  // namespace grouping
