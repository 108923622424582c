// Where the separators go: the group sizes of a style and the one rule that
// places separators between digits. Stable interface.
//
//   constexpr grouping::GroupSizes kThrees{};                  // 1,234,567
//   constexpr grouping::GroupSizes kIndian(3, 2);              // 12,34,567
//   constexpr grouping::GroupSizes kSpanish(3, 3, 2);          // 1234 but 12,345
//   const int sizes[] = {3, 2};
//   grouping::GroupSizes fromC = grouping::GroupSizes::FromList(sizes, true);
//
// The primary size is the group next to the units, the secondary size every
// group further left, and the minimum grouping digits how many digits the
// leading group needs before the first separator is written. The writers,
// the room a text needs, the adapters and the tests all ask this type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "grouping/detail/integer_digits.h"
#include "grouping/style_error.h"

namespace grouping {

class GroupSizes {
 public:
  // Threes, grouped from four digits on: 1,234.
  constexpr GroupSizes() noexcept = default;

  // primary and secondary: 3 and 3, 3 and 2, or 0 and 0 (no grouping);
  // minimum grouping digits: 1 or 2. Anything else throws StyleError.
  constexpr GroupSizes(int primary, int secondary, int minimumGroupingDigits = 1) {
    if (!IsSupportedPair(primary, secondary)) Refuse();
    if (minimumGroupingDigits != 1 && minimumGroupingDigits != 2)
      throw StyleError(StyleField::MinimumGroupingDigits, "minimum grouping digits: must be 1 or 2");
    primary_ = static_cast<std::uint8_t>(primary);
    secondary_ = static_cast<std::uint8_t>(secondary);
    minimumGroupingDigits_ = static_cast<std::uint8_t>(minimumGroupingDigits);
  }

  // No grouping at all.
  static constexpr GroupSizes None() noexcept { return GroupSizes(Unchecked{}, 0, 0, 1); }

  // Sizes as C locales and Windows list them: from the units outward, the
  // last one repeating (`lastRepeats`) or ending the grouping. An empty list
  // or a first size of 0 means no grouping. A list is taken when it places
  // the separators of every integer as a supported pair does (a list that
  // ends grouping once it covers every digit an integer can have is such a
  // list); any other throws StyleError with the field GroupSizes.
  static constexpr GroupSizes FromList(std::span<const int> sizes, bool lastRepeats, int minimumGroupingDigits = 1) {
    if (sizes.empty() || sizes[0] == 0) return None().WithMinimum(minimumGroupingDigits);
    int covered = 0;
    for (int size : sizes) {
      if (size <= 0) Refuse();
      covered += size;
    }
    if (!lastRepeats && covered < detail::kMaxIntegerDigits) Refuse();
    const int primary = sizes[0];
    const int secondary = sizes.size() > 1 ? sizes[1] : primary;
    // Past the first size every group has the secondary size, up to the
    // digits that can occur; a later size that differs would split them
    // differently.
    int position = primary;
    for (std::size_t i = 1; i < sizes.size() && position < detail::kMaxIntegerDigits; ++i) {
      if (sizes[i] != secondary) Refuse();
      position += sizes[i];
    }
    return GroupSizes(primary, secondary, minimumGroupingDigits);
  }

  constexpr int Primary() const noexcept { return primary_; }
  constexpr int Secondary() const noexcept { return secondary_; }
  constexpr int MinimumGroupingDigits() const noexcept { return minimumGroupingDigits_; }
  constexpr bool IsGrouping() const noexcept { return primary_ != 0; }

  // The rule: in a number of `digitCount` digits, whether a separator goes
  // between the digit `digitsToTheRight` places from the right and the one
  // left of it (0 < digitsToTheRight < digitCount).
  constexpr bool SeparatorAt(int digitsToTheRight, int digitCount) const noexcept {
    if (primary_ == 0 || digitCount < primary_ + minimumGroupingDigits_) return false;
    if (digitsToTheRight <= 0 || digitsToTheRight >= digitCount) return false;
    if (digitsToTheRight == primary_) return true;
    return digitsToTheRight > primary_ && (digitsToTheRight - primary_) % secondary_ == 0;
  }

  // How many separators a number of `digitCount` digits has.
  constexpr int SeparatorCount(int digitCount) const noexcept {
    int count = 0;
    for (int place = 1; place < digitCount; ++place) count += SeparatorAt(place, digitCount) ? 1 : 0;
    return count;
  }

  friend constexpr bool operator==(const GroupSizes&, const GroupSizes&) noexcept = default;

 private:
  // Sizes known to be supported, made without the checks that may throw.
  struct Unchecked {};
  constexpr GroupSizes(Unchecked, int primary, int secondary, int minimumGroupingDigits) noexcept
      : primary_(static_cast<std::uint8_t>(primary)),
        secondary_(static_cast<std::uint8_t>(secondary)),
        minimumGroupingDigits_(static_cast<std::uint8_t>(minimumGroupingDigits)) {}

  constexpr GroupSizes WithMinimum(int minimumGroupingDigits) const {
    return GroupSizes(primary_, secondary_, minimumGroupingDigits);
  }

  static constexpr bool IsSupportedPair(int primary, int secondary) noexcept {
    return (primary == 0 && secondary == 0) || (primary == 3 && (secondary == 3 || secondary == 2));
  }

  // The one refusal of sizes a style cannot write.
  [[noreturn]] static void Refuse() {
    throw StyleError(StyleField::GroupSizes,
                     "group sizes: supported are threes, a three then twos, or none (3 and 3, 3 and 2, or 0 and 0)");
  }

  std::uint8_t primary_ = 3;
  std::uint8_t secondary_ = 3;
  std::uint8_t minimumGroupingDigits_ = 1;
};

}  // namespace grouping
