#include "grouping/format_grouped.h"

namespace grouping {
namespace {

// The rare path, kept out of line so that the hot path needs no saved
// registers: PrepareText releases the old text and makes a fresh one of the
// right length, and the conversion runs again, now writing in place.
[[gnu::noinline, gnu::cold]] void FormatIntoFreshText(std::int32_t value, rt::Text& text, std::uint32_t length) {
  PrepareText(text, length);
  FormatGrouped(value, text);
}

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
  if (!text.IsSoleHolderOf(length)) [[unlikely]] {
    FormatIntoFreshText(value, text, static_cast<std::uint32_t>(length));
    return;
  }
  char16_t* cursor = text.Data();
  // The minus sign is stored unconditionally: without one, the leading
  // group's first digit overwrites it.
  *cursor = u'-';
  cursor += sign;
  WriteLeadingGroup(leading, cursor);
  if constexpr (SeparatedCount >= 3) WriteSeparatedGroup(group2, cursor);
  if constexpr (SeparatedCount >= 2) WriteSeparatedGroup(group1, cursor);
  if constexpr (SeparatedCount >= 1) WriteSeparatedGroup(group0, cursor);
}

}  // namespace

void FormatGrouped(std::int32_t value, rt::Text& text) {
  const std::size_t sign = static_cast<std::uint32_t>(value) >> 31;
  const std::uint32_t n = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);

  std::uint32_t group3 = 0;
  std::uint32_t group2 = 0;
  std::uint32_t group1 = 0;
  std::uint32_t group0 = 0;
  if (n < 1000000) {
    if (n < 1000) return WriteGroups<0>(value, text, sign, n, 0, 0, 0);
    SplitThousands(n, kThousandMultiplier, kThousandShift, kThousandComplement, group1, group0);
    return WriteGroups<1>(value, text, sign, group1, 0, 0, group0);
  }
  // Bands 3 and 4 split alike; each branch has its own copy of the split so
  // that n is dead once the band is known.
  if (n < 1000000000) {
    SplitGroups(n, kMillionMultiplier, kMillionShift, kMillionComplement, kThousandMultiplier, kThousandShift,
                kThousandComplement, group3, group2, group1, group0);
    return WriteGroups<2>(value, text, sign, group2, 0, group1, group0);
  }
  SplitGroups(n, kMillionMultiplier, kMillionShift, kMillionComplement, kThousandMultiplier, kThousandShift,
              kThousandComplement, group3, group2, group1, group0);
  // 2^32 - 1 < 5 * 10^9: the leading group of band 4 is a single digit.
  if (group3 > 4) __builtin_unreachable();
  return WriteGroups<3>(value, text, sign, group3, group2, group1, group0);
}

}  // namespace grouping
