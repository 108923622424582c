// The one decision every rounding makes: whether the digits kept move one
// unit away from zero, from what was cut off, the value's sign and whether
// the last digit kept is odd.
//
// Not part of the stable interface.
#pragma once

#include "grouping/rounding.h"

namespace grouping::detail {

// What was cut off, against half a unit of the last digit kept.
enum class Remainder : unsigned char { Zero, BelowHalf, Half, AboveHalf };

constexpr bool RoundsAway(Rounding mode, bool negative, bool lastIsOdd, Remainder rest) noexcept {
  if (rest == Remainder::Zero) return false;
  switch (mode) {
    case Rounding::Up: return true;
    case Rounding::Down: return false;
    case Rounding::Ceiling: return !negative;
    case Rounding::Floor: return negative;
    default: break;
  }
  if (rest != Remainder::Half) return rest == Remainder::AboveHalf;
  switch (mode) {
    case Rounding::HalfUp: return true;
    case Rounding::HalfDown: return false;
    case Rounding::HalfCeiling: return !negative;
    case Rounding::HalfFloor: return negative;
    default: return lastIsOdd;
  }
}

// The same mode for the magnitude of a value of the opposite sign: what
// rounds toward +infinity for a negative value rounds its magnitude toward
// zero.
constexpr Rounding Mirrored(Rounding mode) noexcept {
  switch (mode) {
    case Rounding::Ceiling: return Rounding::Floor;
    case Rounding::Floor: return Rounding::Ceiling;
    case Rounding::HalfCeiling: return Rounding::HalfFloor;
    case Rounding::HalfFloor: return Rounding::HalfCeiling;
    default: return mode;
  }
}

// n with its last `cut` (1 to 19) digits rounded off: n / 10^cut, moved
// one unit away from zero where the mode says so.
constexpr std::uint64_t RoundOffDigits(std::uint64_t n, std::uint64_t divisor, Rounding mode, bool negative) noexcept {
  const std::uint64_t kept = n / divisor;
  const std::uint64_t rest = n % divisor;
  const std::uint64_t half = divisor / 2;  // divisor is even: a power of ten from 10
  const Remainder remainder = rest == 0      ? Remainder::Zero
                              : rest < half  ? Remainder::BelowHalf
                              : rest == half ? Remainder::Half
                                             : Remainder::AboveHalf;
  return kept + (RoundsAway(mode, negative, (kept & 1) != 0, remainder) ? 1 : 0);
}

}  // namespace grouping::detail
