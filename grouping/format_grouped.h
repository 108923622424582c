// FormatGrouped: a signed 32-bit integer to UTF-16 decimal text, digits in
// groups of three joined by the locale's thousands separator. The length is
// known before any unit is written, and a text of that length that the
// caller's variable alone holds is overwritten in place.
#pragma once

#include <cstdint>

#include "grouping/group_writers.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace grouping {

// Reciprocals for the divisions by 1000 and by 1000000: multiplier
// ceil(2^shift / d), shift, and the complement 2^32 - d.
inline constexpr std::uint32_t kThousandMultiplier = 0x83126E98;
inline constexpr unsigned kThousandShift = 41;
inline constexpr std::uint32_t kThousandComplement = 0xFFFFFC18;
inline constexpr std::uint32_t kMillionMultiplier = 0x8637BD06;
inline constexpr unsigned kMillionShift = 51;
inline constexpr std::uint32_t kMillionComplement = 0xFFF0BDC0;

static_assert(kThousandComplement == 0u - 1000u && kMillionComplement == 0u - 1000000u);

// Divides n by the divisor d whose complement 2^32 - d is given, with the
// multiplier ceil(2^shift / d). The quotient q = (n * multiplier) >> shift;
// then n + q * (2^32 - d) = q * 2^32 + (n - q * d) carries the quotient in its
// high word and the remainder in its low word, with no multiplication by d and
// no subtraction.
inline void SplitThousands(std::uint32_t n, std::uint32_t multiplier, unsigned shift, std::uint32_t complement,
                           std::uint32_t& quotient, std::uint32_t& remainder) noexcept {
  const std::uint64_t q = (static_cast<std::uint64_t>(n) * multiplier) >> shift;
  const std::uint64_t t = n + q * complement;
  quotient = static_cast<std::uint32_t>(t >> 32);
  remainder = static_cast<std::uint32_t>(t);
}

// The four base-1000 groups of n, most significant first.
inline void SplitGroups(std::uint32_t n, std::uint32_t millionMultiplier, unsigned millionShift,
                        std::uint32_t millionComplement, std::uint32_t thousandMultiplier, unsigned thousandShift,
                        std::uint32_t thousandComplement, std::uint32_t& group3, std::uint32_t& group2,
                        std::uint32_t& group1, std::uint32_t& group0) noexcept {
  std::uint32_t millions = 0;
  std::uint32_t belowMillion = 0;
  SplitThousands(n, millionMultiplier, millionShift, millionComplement, millions, belowMillion);
  SplitThousands(belowMillion, thousandMultiplier, thousandShift, thousandComplement, group1, group0);
  SplitThousands(millions, thousandMultiplier, thousandShift, thousandComplement, group3, group2);
}

// Gives the variable a text of exactly `length` units that it alone holds and
// returns its first unit. A text the variable alone holds with that length is
// reused as it stands; otherwise the old text is released first and a fresh
// one made (EOutOfMemory leaves the variable empty).
//
// The lengths are compared as numbers: no stored length exceeds the signed
// 32-bit range, so a wanted length beyond it never matches (and cannot be
// allocated either).
inline char16_t* PrepareText(rt::Text& text, std::uint32_t length) {
  constexpr std::uint32_t kMaxStoredLength = 0x7FFFFFFF;
  if (length > kMaxStoredLength) [[unlikely]] {
    text.Release();
    throw rt::EOutOfMemory();
  }
  if (char16_t* units = text.ReusableData(static_cast<std::int32_t>(length))) [[likely]]
    return units;
  return text.Renew(static_cast<std::int32_t>(length));
}

namespace detail {

// The rare path of FormatGrouped, out of line so that the hot path needs no
// saved registers: PrepareText releases the old text and makes a fresh one of
// the right length, and the conversion runs again, now writing in place.
[[gnu::cold]] void FormatIntoFreshText(std::int32_t value, rt::Text& text, std::uint32_t length);

// Sizes the text for the sign, the leading group and `SeparatedCount` groups
// of four units, then writes them left to right: the sign, the leading group,
// the separated groups most significant first (group2, group1, group0, of
// which the last `SeparatedCount` are used).
template <std::int32_t SeparatedCount>
[[gnu::always_inline]] inline void WriteGroups(std::int32_t value, rt::Text& text, std::size_t sign,
                                               std::uint32_t leading, std::uint32_t group2, std::uint32_t group1,
                                               std::uint32_t group0) {
  // At most 14 units, so the signed and unsigned forms agree.
  const auto length = static_cast<std::int32_t>(sign) + GroupDigitCount[leading] + 4 * SeparatedCount;
  // The first step of PrepareText inline; its second step is the rare path.
  char16_t* cursor = text.ReusableData(length);
  if (cursor == nullptr) [[unlikely]] {
    FormatIntoFreshText(value, text, static_cast<std::uint32_t>(length));
    return;
  }
  // The minus sign is stored unconditionally: without one, the leading
  // group's first digit overwrites it.
  *cursor = u'-';
  cursor += sign;
  WriteLeadingGroup(leading, cursor);
  if constexpr (SeparatedCount >= 3) WriteSeparatedGroup(group2, cursor);
  if constexpr (SeparatedCount >= 2) WriteSeparatedGroup(group1, cursor);
  if constexpr (SeparatedCount >= 1) WriteSeparatedGroup(group0, cursor);
}

}  // namespace detail

// Converts any signed 32-bit value. The magnitude is held unsigned, so
// -2147483648 converts too (to 14 units). Defined inline so that a caller's
// loop holds the whole conversion.
[[gnu::always_inline]] inline void FormatGrouped(std::int32_t value, rt::Text& text) {
  const std::size_t sign = static_cast<std::uint32_t>(value) >> 31;
  const std::uint32_t n = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);

  std::uint32_t group3 = 0;
  std::uint32_t group2 = 0;
  std::uint32_t group1 = 0;
  std::uint32_t group0 = 0;
  if (n < 1000000) {
    if (n < 1000) return detail::WriteGroups<0>(value, text, sign, n, 0, 0, 0);
    SplitThousands(n, kThousandMultiplier, kThousandShift, kThousandComplement, group1, group0);
    return detail::WriteGroups<1>(value, text, sign, group1, 0, 0, group0);
  }
  // Bands 3 and 4 split alike, but each calls the split itself: with one
  // call ahead of the test, g++ keeps more values alive across it and the
  // sweep costs about 5 instructions more per conversion.
  if (n < 1000000000) {
    SplitGroups(n, kMillionMultiplier, kMillionShift, kMillionComplement, kThousandMultiplier, kThousandShift,
                kThousandComplement, group3, group2, group1, group0);
    return detail::WriteGroups<2>(value, text, sign, group2, 0, group1, group0);
  }
  SplitGroups(n, kMillionMultiplier, kMillionShift, kMillionComplement, kThousandMultiplier, kThousandShift,
              kThousandComplement, group3, group2, group1, group0);
  // 2^32 - 1 < 5 * 10^9: the leading group of band 4 is a single digit.
  if (group3 > 4) __builtin_unreachable();
  return detail::WriteGroups<3>(value, text, sign, group3, group2, group1, group0);
}

}  // namespace grouping
