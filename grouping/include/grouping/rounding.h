// How a value given with more fraction digits than it is written with is
// rounded.
// Stable interface.
//
//   formatter.Write(out, grouping::Fixed(2.675, 2, grouping::Rounding::HalfUp));
//   formatter.Write(out, grouping::Scaled(123455, 4).RoundedTo(2, grouping::Rounding::HalfUp));  // 12.35
//
// Every mode rounds the value's exact decimal value (a double's exact
// binary value, not its shortest digits), as ICU and ECMA-402 name them:
//
//   mode          1.25  1.35  -1.25  1.21  -1.21   ECMA-402
//   HalfEven      1.2   1.4   -1.2   1.2   -1.2    halfEven (the default)
//   HalfUp        1.3   1.4   -1.3   1.2   -1.2    halfExpand: ties away from zero
//   HalfDown      1.2   1.3   -1.2   1.2   -1.2    halfTrunc: ties toward zero
//   HalfCeiling   1.3   1.4   -1.2   1.2   -1.2    halfCeil: ties toward +infinity
//   HalfFloor     1.2   1.3   -1.3   1.2   -1.2    halfFloor: ties toward -infinity
//   Up            1.3   1.4   -1.3   1.3   -1.3    expand: away from zero
//   Down          1.2   1.3   -1.2   1.2   -1.2    trunc: toward zero
//   Ceiling       1.3   1.4   -1.2   1.3   -1.2    ceil: toward +infinity
//   Floor         1.2   1.3   -1.3   1.2   -1.3    floor: toward -infinity
//
// (At one fraction digit, for values given exactly.) A value whose digits
// end where it is rounded is never changed. A negative double that rounds
// to zero keeps its minus sign (-0.00), as printf writes it, and so do the
// doors that round an amount as they write it; Scaled::RoundedTo gives a
// value, and a Scaled has no negative zero.
#pragma once

#include <cstdint>

namespace grouping {

enum class Rounding : std::uint8_t {
  HalfEven,
  HalfUp,
  HalfDown,
  HalfCeiling,
  HalfFloor,
  Up,
  Down,
  Ceiling,
  Floor,
};

}  // namespace grouping
