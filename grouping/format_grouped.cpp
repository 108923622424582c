#include "grouping/format_grouped.h"

namespace grouping {
namespace {

// Sizes the text for the sign, the leading group and `separatedCount` groups
// of four units, writes the sign and the leading group, and returns the
// cursor where the first separated group goes.
inline char16_t* WriteHead(rt::Text& text, std::uint32_t sign, std::uint32_t leading,
                           std::uint32_t separatedCount) {
  const std::uint32_t length = sign + static_cast<std::uint32_t>(GroupDigitCount[leading]) + 4 * separatedCount;
  char16_t* cursor = PrepareText(text, length);
  if (sign != 0) *cursor++ = u'-';
  WriteLeadingGroup(leading, cursor);
  return cursor;
}

}  // namespace

void FormatGrouped(std::int32_t value, rt::Text& text) {
  const std::uint32_t sign = value < 0 ? 1u : 0u;
  const std::uint32_t n = sign != 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);

  if (n < 1000000) {
    if (n < 1000) {
      WriteHead(text, sign, n, 0);
      return;
    }
    std::uint32_t leading = 0;
    std::uint32_t group0 = 0;
    SplitThousands(n, kThousandMultiplier, kThousandShift, kThousandComplement, leading, group0);
    char16_t* cursor = WriteHead(text, sign, leading, 1);
    WriteSeparatedGroup(group0, cursor);
    return;
  }

  std::uint32_t group3 = 0;
  std::uint32_t group2 = 0;
  std::uint32_t group1 = 0;
  std::uint32_t group0 = 0;
  SplitGroups(n, kMillionMultiplier, kMillionShift, kMillionComplement, kThousandMultiplier, kThousandShift,
              kThousandComplement, group3, group2, group1, group0);
  if (n < 1000000000) {
    char16_t* cursor = WriteHead(text, sign, group2, 2);
    WriteSeparatedGroup(group1, cursor);
    WriteSeparatedGroup(group0, cursor);
    return;
  }
  char16_t* cursor = WriteHead(text, sign, group3, 3);
  WriteSeparatedGroup(group2, cursor);
  WriteSeparatedGroup(group1, cursor);
  WriteSeparatedGroup(group0, cursor);
}

}  // namespace grouping
