// FormatGrouped: a signed 32-bit integer to UTF-16 decimal text, digits in
// groups of three joined by the locale's thousands separator. The length is
// known before any unit is written, and a text of that length that the
// caller's variable alone holds is overwritten in place.
#pragma once

#include <cstdint>

#include "format_grouped/group_writers.h"
#include "grouping/detail/reciprocal_splits.h"
#include "runtime/compiler.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace grouping {

using detail::kMillionComplement;
using detail::kMillionMultiplier;
using detail::kMillionShift;
using detail::kThousandComplement;
using detail::kThousandMultiplier;
using detail::kThousandShift;
using detail::SplitGroups;
using detail::SplitThousands;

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

// A conversion's groups once split, most significant first: the leading
// group, then the separated ones (group2, group1, group0, of which the last
// `SeparatedCount` are used). They are widened to the width of an address
// where they are made, so that indexing the tables with them costs nothing.
struct Groups {
  std::size_t leading;
  std::size_t group2;
  std::size_t group1;
  std::size_t group0;
};

// The sign and the groups, written at `units` (which has room for exactly
// them and its NUL), each group at a fixed offset: the caller has chosen the
// leading group's digit count. The minus sign goes out as U+002D and U+0000
// in one 32-bit store; without a sign, the leading group's first digit
// overwrites it, and the U+0000 lands either on a digit still to be written
// or on the terminating NUL of a one-unit text.
template <std::int32_t SeparatedCount>
GROUPED_ALWAYS_INLINE void WriteSignAndGroups(char16_t* units, std::size_t sign, Groups groups) {
  detail::StoreUnits32(units, u'-');
  char16_t* cursor = units + sign;
  WriteLeadingGroup(groups.leading, cursor);
  if constexpr (SeparatedCount >= 3) WriteSeparatedGroup(groups.group2, cursor);
  if constexpr (SeparatedCount >= 2) WriteSeparatedGroup(groups.group1, cursor);
  if constexpr (SeparatedCount >= 1) WriteSeparatedGroup(groups.group0, cursor);
}

// Picks the leading group's digit count before anything is written, so that
// each case stores every group at a fixed offset from the first unit. Three
// digits come first: they are the common case once the value has a
// separated group.
template <std::int32_t SeparatedCount>
GROUPED_ALWAYS_INLINE void WriteAt(char16_t* units, std::size_t sign, Groups groups) {
  if (groups.leading >= 100) [[likely]]
    return WriteSignAndGroups<SeparatedCount>(units, sign, groups);
  if (groups.leading >= 10) return WriteSignAndGroups<SeparatedCount>(units, sign, groups);
  WriteSignAndGroups<SeparatedCount>(units, sign, groups);
}

template <std::int32_t SeparatedCount>
GROUPED_ALWAYS_INLINE std::int32_t GroupedLength(std::size_t sign, std::size_t leading) {
  // At most 14 units, so the signed and unsigned forms agree.
  return static_cast<std::int32_t>(sign + static_cast<std::size_t>(GroupDigitCount[leading]) + 4 * SeparatedCount);
}

// The rarest path: a text that cannot be renewed where it stands (the
// caller has tried) is released and replaced by a fresh one.
template <std::int32_t SeparatedCount>
GROUPED_NOINLINE void WriteIntoNewBlock(rt::Text& text, std::int32_t value, std::size_t leading, std::size_t group2,
                                        std::size_t group1, std::size_t group0) {
  const std::size_t sign = value < 0 ? 1u : 0u;
  char16_t* units = text.RenewBlock(GroupedLength<SeparatedCount>(sign, leading));
  WriteAt<SeparatedCount>(units, sign, {leading, group2, group1, group0});
}

// The rare path, out of line so that the hot path needs no saved registers:
// the variable's text cannot be written in place (PrepareText's first step
// failed), so it gets a fresh one (the second step), and the groups already
// split go straight into it. The common way to a fresh text, renewing a
// small block where it stands, is inline here and needs no call either.
template <std::int32_t SeparatedCount>
GROUPED_NOINLINE void WriteIntoFreshText(rt::Text& text, std::int32_t value, std::size_t leading, std::size_t group2,
                                         std::size_t group1, std::size_t group0) {
  const std::size_t sign = value < 0 ? 1u : 0u;
  const std::int32_t length = GroupedLength<SeparatedCount>(sign, leading);
  // Every grouped text fits a small block; band 4 leads with one digit.
  rt::Assume(length <= 14);
  if constexpr (SeparatedCount == 3) rt::Assume(leading <= 4);
  char16_t* units = text.RenewInPlace(length);
  if (units == nullptr) [[unlikely]]
    return WriteIntoNewBlock<SeparatedCount>(text, value, leading, group2, group1, group0);
  WriteAt<SeparatedCount>(units, sign, {leading, group2, group1, group0});
}

// Sizes the text for the sign, the leading group and `SeparatedCount`
// separated groups, then writes them left to right.
template <std::int32_t SeparatedCount>
GROUPED_ALWAYS_INLINE void WriteGroups(rt::Text& text, std::int32_t value, std::size_t sign, Groups groups) {
  // The first step of PrepareText inline; its second step is the rare path.
  char16_t* units = text.ReusableData(GroupedLength<SeparatedCount>(sign, groups.leading));
  if (units == nullptr) [[unlikely]]
    return WriteIntoFreshText<SeparatedCount>(text, value, groups.leading, groups.group2, groups.group1, groups.group0);
  WriteAt<SeparatedCount>(units, sign, groups);
}

}  // namespace detail

// Converts any signed 32-bit value. The magnitude is held unsigned, so
// -2147483648 converts too (to 14 units). Defined inline so that a caller's
// loop holds the whole conversion.
GROUPED_ALWAYS_INLINE void FormatGrouped(std::int32_t value, rt::Text& text) {
  // Sign and magnitude at the width of an address: both index and offset
  // without being widened again.
  const std::size_t sign = value < 0 ? 1u : 0u;
  const std::uint32_t n = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);

  std::uint32_t group3 = 0;
  std::uint32_t group2 = 0;
  std::uint32_t group1 = 0;
  std::uint32_t group0 = 0;
  if (n < 1000000) {
    if (n < 1000) return detail::WriteGroups<0>(text, value, sign, {n, 0, 0, 0});
    SplitThousands(n, kThousandMultiplier, kThousandShift, kThousandComplement, group1, group0);
    return detail::WriteGroups<1>(text, value, sign, {group1, 0, 0, group0});
  }
  SplitGroups(n, kMillionMultiplier, kMillionShift, kMillionComplement, kThousandMultiplier, kThousandShift,
              kThousandComplement, group3, group2, group1, group0);
  if (n < 1000000000) return detail::WriteGroups<2>(text, value, sign, {group2, 0, group1, group0});
  rt::Assume(group3 <= 4);
  return detail::WriteGroups<3>(text, value, sign, {group3, group2, group1, group0});
}

}  // namespace grouping
