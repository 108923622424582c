// Where the separators go: the group sizes of a style and the one rule that
// places separators between digits.
// Stable interface.
//
//   constexpr grouping::GroupSizes kThrees{};                  // 1,234,567
//   constexpr grouping::GroupSizes kIndian(3, 2);              // 12,34,567
//   constexpr grouping::GroupSizes kSpanish(3, 3, 2);          // 1234 but 12,345
//   constexpr grouping::GroupSizes kOnce(3, 0);                // 1234567,890
//   const int sizes[] = {2, 2, 2, 3};
//   grouping::GroupSizes fromC = grouping::GroupSizes::FromList(sizes, true);
//                                                              // 1,234,56,78,90
//
// The primary size is the group next to the units and the secondary size
// every group further left; a list (as C locales and Windows write sizes)
// may give each group its own size, its last size repeating or ending the
// grouping. The minimum grouping digits are how many digits the leading
// group needs before the first separator is written. The writers, the room a
// text needs, the adapters and the tests all ask this type.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "grouping/detail/integer_digits.h"
#include "grouping/style_error.h"

namespace grouping {

class GroupSizes {
 public:
  // The largest size of a group, and the most minimum grouping digits.
  static constexpr int kMaxGroupSize = 9;
  static constexpr int kMaxMinimumGroupingDigits = 3;

  // Threes, grouped from four digits on: 1,234.
  constexpr GroupSizes() noexcept = default;

  // primary: 1 to 9, or 0 for no grouping (then secondary is 0 as well);
  // secondary: 1 to 9, or 0 for a single separator after the primary group;
  // minimum grouping digits: 1 to 3. Anything else throws StyleError.
  constexpr GroupSizes(int primary, int secondary, int minimumGroupingDigits = 1) {
    CheckMinimum(minimumGroupingDigits);
    if (primary == 0 && secondary == 0) {
      *this = None();
    } else {
      if (!IsSize(primary) || (secondary != 0 && !IsSize(secondary))) RefuseSize();
      positions_ = secondary == 0 ? Bit(primary) : Repeating(primary, secondary);
      tailStep_ = 0;
      tailStart_ = 0;
      if (secondary != 0) SetTail(primary, secondary);
    }
    minimumGroupingDigits_ = static_cast<std::uint8_t>(minimumGroupingDigits);
  }

  // No grouping at all.
  static constexpr GroupSizes None() noexcept { return GroupSizes(Unchecked{}, 0, 1); }

  // Sizes as C locales and Windows list them: from the units outward, each
  // 1 to 9, the last one repeating (`lastRepeats`) or ending the grouping.
  // An empty list or a first size of 0 means no grouping. Sizes past the
  // digits the mask covers (kMaxDigits) are checked but place nothing, but a
  // last size that repeats goes on repeating past them. Any other
  // list throws StyleError with the field GroupSizes.
  static constexpr GroupSizes FromList(std::span<const int> sizes, bool lastRepeats, int minimumGroupingDigits = 1) {
    CheckMinimum(minimumGroupingDigits);
    GroupSizes result = None();
    result.minimumGroupingDigits_ = static_cast<std::uint8_t>(minimumGroupingDigits);
    if (sizes.empty() || sizes[0] == 0) return result;
    int position = 0;
    for (int size : sizes) {
      if (!IsSize(size)) RefuseSize();
      position += size;
      if (position < kPlaces) result.positions_ |= Bit(position);
    }
    if (lastRepeats) {
      result.positions_ |= Repeating(position, sizes.back());
      result.SetTail(position, sizes.back());
    }
    return result;
  }

  // The same sizes with other minimum grouping digits (1 to 3).
  constexpr GroupSizes WithMinimumGroupingDigits(int minimumGroupingDigits) const {
    CheckMinimum(minimumGroupingDigits);
    GroupSizes result = *this;
    result.minimumGroupingDigits_ = static_cast<std::uint8_t>(minimumGroupingDigits);
    return result;
  }

  // The same sizes with minimum grouping digits 1: every number longer
  // than its primary group is grouped.
  constexpr GroupSizes WithoutMinimumGroupingDigits() const noexcept {
    GroupSizes result = *this;
    result.minimumGroupingDigits_ = 1;
    return result;
  }

  // The size of the group next to the units (0 without grouping), and of the
  // group left of it (0 when there is no separator further left). For a
  // repeating pair the secondary size is every further group's.
  constexpr int Primary() const noexcept { return positions_ == 0 ? 0 : std::countr_zero(positions_); }
  constexpr int Secondary() const noexcept {
    const std::uint64_t further = positions_ & (positions_ - 1);
    return further == 0 ? 0 : std::countr_zero(further) - Primary();
  }
  constexpr int MinimumGroupingDigits() const noexcept { return minimumGroupingDigits_; }
  constexpr bool IsGrouping() const noexcept { return positions_ != 0; }

  // The most digits whose separators the mask holds: every integer's, and
  // zeros padded in front of them (a format string's '0' option). Longer
  // numbers (the integer part of a large double) have separators past them
  // only where a repeating size puts them.
  static constexpr int kMaxDigits = 64;

  // Where separators go in a number that is grouped at all: bit k set when
  // one goes between the digit k places from the right and the one left of
  // it (k from 1 to kMaxDigits - 1).
  constexpr std::uint64_t SeparatorPositions() const noexcept { return positions_; }

  // Whether a number of `digitCount` digits is grouped at all: it has more
  // digits than the primary group by at least the minimum grouping digits.
  constexpr bool Groups(int digitCount) const noexcept {
    return positions_ != 0 && digitCount >= Primary() + minimumGroupingDigits_;
  }

  // The rule: in a number of `digitCount` digits, whether a separator goes
  // between the digit `digitsToTheRight` places from the right and the one
  // left of it (0 < digitsToTheRight < digitCount).
  constexpr bool SeparatorAt(int digitsToTheRight, int digitCount) const noexcept {
    if (!Groups(digitCount) || digitsToTheRight <= 0 || digitsToTheRight >= digitCount) return false;
    if (digitsToTheRight < kPlaces) return (positions_ >> digitsToTheRight & 1U) != 0;
    return tailStep_ != 0 && digitsToTheRight >= tailStart_ && (digitsToTheRight - tailStart_) % tailStep_ == 0;
  }

  // How many separators a number of `digitCount` digits has.
  constexpr int SeparatorCount(int digitCount) const noexcept {
    int count = 0;
    for (int place = 1; place < digitCount; ++place) count += SeparatorAt(place, digitCount) ? 1 : 0;
    return count;
  }

  friend constexpr bool operator==(const GroupSizes&, const GroupSizes&) noexcept = default;

 private:
  // Places a separator can have.
  static constexpr int kPlaces = kMaxDigits;
  static_assert(kPlaces <= 64 && kPlaces >= detail::kMaxIntegerDigits, "the positions are bits of 64");

  // Sizes known to be supported, made without the checks that may throw.
  struct Unchecked {};
  constexpr GroupSizes(Unchecked, std::uint64_t positions, int minimumGroupingDigits) noexcept
      : positions_(positions),
        minimumGroupingDigits_(static_cast<std::uint8_t>(minimumGroupingDigits)),
        tailStep_(0),
        tailStart_(0) {}

  static constexpr bool IsSize(int size) noexcept { return size >= 1 && size <= kMaxGroupSize; }

  static constexpr std::uint64_t Bit(int position) noexcept {
    return position < kPlaces ? std::uint64_t{1} << position : 0;
  }

  // A separator at `first` and every `step` digits further left.
  static constexpr std::uint64_t Repeating(int first, int step) noexcept {
    std::uint64_t positions = 0;
    for (int position = first; position < kPlaces; position += step) positions |= Bit(position);
    return positions;
  }

  // A separator every `step` digits from `first` on, past the mask: kept as
  // the first such place at or past kPlaces, so that sizes placing the same
  // separators compare equal however they were listed.
  constexpr void SetTail(int first, int step) noexcept {
    tailStep_ = static_cast<std::uint8_t>(step);
    tailStart_ = first >= kPlaces ? first : first + (kPlaces - first + step - 1) / step * step;
  }

  static constexpr void CheckMinimum(int minimumGroupingDigits) {
    if (minimumGroupingDigits < 1 || minimumGroupingDigits > kMaxMinimumGroupingDigits)
      throw StyleError(StyleField::MinimumGroupingDigits, "minimum grouping digits: must be 1, 2 or 3");
  }

  // The one refusal of sizes a style cannot write.
  [[noreturn]] static void RefuseSize() {
    throw StyleError(StyleField::GroupSizes, "group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)");
  }

  // Threes: separators 3, 6, 9, ... digits from the right.
  std::uint64_t positions_ = Repeating(3, 3);
  std::uint8_t minimumGroupingDigits_ = 1;
  // Past the mask: a separator every tailStep_ digits from tailStart_ on
  // (none when tailStep_ is 0).
  std::uint8_t tailStep_ = 3;
  int tailStart_ = 66;
};

}  // namespace grouping
