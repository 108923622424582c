// FormatGrouped: a signed 32-bit integer to UTF-16 decimal text, digits in
// groups of three joined by the locale's thousands separator. The length is
// known before any unit is written, and a text of that length that the
// caller's variable alone holds is overwritten in place.
#pragma once

#include <bit>
#include <cstdint>

#include "format_grouped/group_writers.h"
#include "grouping/detail/reciprocal_splits.h"
#include "runtime/compiler.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace format_grouped {

// The program's reciprocals of 1000 and 1000000, as its sources have always
// written them (multiplier and shift), and the library's derived ones that
// the conversion uses: the same reciprocals once the multiplier's trailing
// zero bits come off it and off the shift.
inline constexpr std::uint32_t kThousandMultiplier = 0x83126E98;
inline constexpr unsigned kThousandShift = 41;
inline constexpr std::uint32_t kMillionMultiplier = 0x8637BD06;
inline constexpr unsigned kMillionShift = 51;

constexpr bool SameReciprocal(std::uint32_t multiplier, unsigned shift, std::uint32_t divisor) {
  const auto trailingZeros = static_cast<unsigned>(std::countr_zero(multiplier));
  return grouping::detail::DeriveReciprocal32(divisor) ==
         grouping::detail::Reciprocal32{multiplier >> trailingZeros, shift - trailingZeros};
}
static_assert(SameReciprocal(kThousandMultiplier, kThousandShift, 1000));
static_assert(SameReciprocal(kMillionMultiplier, kMillionShift, 1000000));

namespace detail {

// The slow way to a text of `length` units: the variable's text can be
// neither reused nor renewed where it stands, so it is released and a fresh
// block made.
GROUPED_NOINLINE inline char16_t* PrepareNewBlock(rt::Text& text, std::uint32_t length) {
  // No stored length exceeds the signed 32-bit range, so a wanted length
  // beyond it cannot be had: the old text is still released first.
  constexpr std::uint32_t kMaxStoredLength = 0x7FFFFFFF;
  if (length > kMaxStoredLength) [[unlikely]] {
    text.Release();
    throw rt::EOutOfMemory();
  }
  return text.RenewBlock(static_cast<std::int32_t>(length));
}

// The third step of the reuse rule, then the writing, both out of line: the
// caller's loop keeps nothing alive across a call, so it needs no saved
// registers. What the writer needs comes as plain arguments, which travel
// in registers.
template <typename Writer, typename... Args>
GROUPED_NOINLINE void WriteIntoNewBlock(rt::Text& text, std::uint32_t length, Args... args) {
  Writer::Write(PrepareNewBlock(text, length), args...);
}

struct KeepUnits {
  static void Write(char16_t* units, char16_t** kept) { *kept = units; }
};

}  // namespace detail

// Gives the variable a text of exactly `length` units that it alone holds and
// calls Writer::Write(units, args...) with its first unit; the units hold
// nothing defined until then. This is where the reuse rule lives:
// 1. a text the variable alone holds with that length is reused as it
//    stands: the common case of a caller converting into one variable;
// 2. a small text it alone holds is renewed where it stands to the new
//    length (a fresh text all the same, counted as one): the common case
//    when the length changes;
// 3. any other is released first and a fresh block made; EOutOfMemory then
//    leaves the variable empty and nothing is written.
// The first two steps are inline; only the third calls out.
//
// The lengths are compared as numbers: a wanted length beyond the signed
// 32-bit range matches no stored length.
template <typename Writer, typename... Args>
GROUPED_ALWAYS_INLINE void WriteIntoPreparedText(rt::Text& text, std::uint32_t length, Args... args) {
  if (length <= 0x7FFFFFFF) {
    if (char16_t* units = text.ReusableData(static_cast<std::int32_t>(length))) [[likely]]
      return Writer::Write(units, args...);
  }
  if (length <= static_cast<std::uint32_t>(rt::kMaxSmallTextLength)) {
    if (char16_t* units = text.RenewInPlace(static_cast<std::int32_t>(length))) [[likely]]
      return Writer::Write(units, args...);
  }
  detail::WriteIntoNewBlock<Writer>(text, length, args...);
}

// The same rule for a caller that writes the units itself: returns the
// first unit of the variable's text of exactly `length` units.
GROUPED_ALWAYS_INLINE char16_t* PrepareText(rt::Text& text, std::uint32_t length) {
  char16_t* units = nullptr;
  WriteIntoPreparedText<detail::KeepUnits>(text, length, &units);
  return units;
}

namespace detail {

// A conversion's groups once split: the leading group, written without
// leading zeros, and the separated groups, right-aligned: of the three, the
// last `SeparatedCount` are written, each behind a separator. They are
// widened to the width of an address where they are made, so that indexing
// the tables with them costs nothing.
struct Groups {
  Group leading;
  Group separated[3];
};

// The sign and the groups, written at `units` (which has room for exactly
// them and its NUL), each group at a fixed offset: the caller has chosen the
// leading group's digit count. The minus sign goes out as U+002D and U+0000
// in one 32-bit store; without a sign, the leading group's first digit
// overwrites it, and the U+0000 lands either on a digit still to be written
// or on the terminating NUL of a one-unit text.
template <int SeparatedCount>
GROUPED_ALWAYS_INLINE void WriteSignAndGroups(char16_t* units, std::size_t sign, const Groups& groups) {
  detail::StoreUnits32(units, u'-');
  char16_t* cursor = units + sign;
  WriteLeadingGroup(groups.leading, cursor);
  if constexpr (SeparatedCount >= 3) WriteSeparatedGroup(groups.separated[0], cursor);
  if constexpr (SeparatedCount >= 2) WriteSeparatedGroup(groups.separated[1], cursor);
  if constexpr (SeparatedCount >= 1) WriteSeparatedGroup(groups.separated[2], cursor);
}

// Picks the leading group's digit count before anything is written, so that
// each case stores every group at a fixed offset from the first unit. Three
// digits come first: they are the common case once the value has a
// separated group.
template <int SeparatedCount>
GROUPED_ALWAYS_INLINE void WriteAt(char16_t* units, std::size_t sign, const Groups& groups) {
  if (groups.leading >= 100) [[likely]]
    return WriteSignAndGroups<SeparatedCount>(units, sign, groups);
  if (groups.leading >= 10) return WriteSignAndGroups<SeparatedCount>(units, sign, groups);
  WriteSignAndGroups<SeparatedCount>(units, sign, groups);
}

template <int SeparatedCount>
GROUPED_ALWAYS_INLINE std::uint32_t GroupedLength(std::size_t sign, Group leading) {
  // A separator and three digits per separated group.
  constexpr std::size_t kSeparatedUnits = std::size_t{4} * SeparatedCount;
  // At most 14 units.
  return static_cast<std::uint32_t>(sign + static_cast<std::size_t>(GroupDigitCount[leading]) + kSeparatedUnits);
}

template <int SeparatedCount>
struct GroupsWriter {
  GROUPED_ALWAYS_INLINE static void Write(char16_t* units, std::size_t sign, Group leading, Group separated0,
                                          Group separated1, Group separated2) {
    WriteAt<SeparatedCount>(units, sign, {leading, {separated0, separated1, separated2}});
  }
};

// Sizes the text for the sign, the leading group and `SeparatedCount`
// separated groups, then writes them left to right.
template <int SeparatedCount>
GROUPED_ALWAYS_INLINE void WriteGroups(rt::Text& text, std::size_t sign, const Groups& groups) {
  const std::uint32_t length = GroupedLength<SeparatedCount>(sign, groups.leading);
  rt::Assume(length <= 14);
  WriteIntoPreparedText<GroupsWriter<SeparatedCount>>(text, length, sign, groups.leading, groups.separated[0],
                                                      groups.separated[1], groups.separated[2]);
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

  if (n < 1000000) {
    if (n < 1000) return detail::WriteGroups<0>(text, sign, {n, {}});
    const auto [thousands, units] = grouping::detail::SplitBy<1000>(n);
    return detail::WriteGroups<1>(text, sign, {thousands, {0, 0, units}});
  }
  const auto [group3, group2, group1, group0] = grouping::detail::SplitIntoThousands(n);
  if (n < 1000000000) return detail::WriteGroups<2>(text, sign, {group2, {0, group1, group0}});
  // Below 2^32, so band 4 leads with one digit.
  rt::Assume(group3 <= 4);
  return detail::WriteGroups<3>(text, sign, {group3, {group2, group1, group0}});
}

}  // namespace format_grouped
