// Decimal values a formatter writes besides integers.
// Stable interface.
//
//   formatter.Write(out, grouping::Scaled(123456789, 2));  // "1,234,567.89": cents
//   formatter.Write(out, grouping::Scaled(-5, 2));         // "-0.05"
//   formatter.Write(out, grouping::Fixed(1234.5678, 2));   // "1,234.57"
//   formatter.Write(out, grouping::Scaled(123455, 4).RoundedTo(2, grouping::Rounding::HalfUp));  // "12.35"
//   formatter.Write(out, 1e21);                            // "1,000,000,000,000,000,000,000"
//
// - Scaled: an integer count of units and how many of its digits are the
//   fraction's (0 to 18). Exact: no floating point is involved.
// - Fixed: a float or double rounded to a number of fraction digits (0 to
//   64) from its exact binary value, by default to the nearest with ties
//   to even, as C's printf("%.*f") rounds it under the default rounding
//   mode, or in any mode of rounding.h.
// - A plain float or double: what std::to_chars writes for it without a
//   format (the shortest digits that read back as the same value), always
//   in positional notation: where to_chars writes an exponent, the digits
//   are followed or preceded by zeros instead (1e21 is 1,000,...,000).
//
// The integer part is grouped by the style, and the fraction's digits only
// where the style groups them (Style::WithFractionSeparator). The sign follows the value's sign bit: -0.0 and a
// negative value that rounds to zero are written with the minus sign, as printf writes them. Infinities and NaNs are
// written as the style's texts; a NaN's sign and payload are not written.
//
// A fraction digit count out of range throws FractionDigitsError where the
// value is made (at compile time, a constexpr one does not compile), so a
// value that exists can always be written.
#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "grouping/concepts.h"
#include "grouping/detail/rounding.h"
#include "grouping/rounding.h"

namespace grouping {

// The floating-point types the formatter writes: float and double (long
// double's formats differ between platforms and are not written).
template <typename F>
concept FloatingPoint = std::same_as<F, float> || std::same_as<F, double>;

// A count of fraction digits outside what the value type takes.
class FractionDigitsError : public std::out_of_range {
 public:
  FractionDigitsError(int requested, int most)
      : std::out_of_range("fraction digits: " + std::to_string(requested) + " is not within 0 to " +
                          std::to_string(most)),
        requested_(requested),
        most_(most) {}
  int Requested() const noexcept { return requested_; }
  int Most() const noexcept { return most_; }

 private:
  int requested_;
  int most_;
};

namespace detail {
constexpr int CheckedFractionDigits(int digits, int most) {
  if (digits < 0 || digits > most) throw FractionDigitsError(digits, most);
  return digits;
}
}  // namespace detail

// A fixed-point value: `units` with its last `fractionDigits` digits after
// the decimal separator.
template <Integer Int>
class Scaled {
 public:
  static constexpr int kMaxFractionDigits = 18;

  constexpr Scaled(Int units, int fractionDigits)
      : units_(units), fractionDigits_(detail::CheckedFractionDigits(fractionDigits, kMaxFractionDigits)) {}

  constexpr Int Units() const noexcept { return units_; }
  constexpr int FractionDigits() const noexcept { return fractionDigits_; }

  // The same value at `digits` fraction digits (0 to FractionDigits()),
  // rounded from its exact value by `mode`. More digits than it has would
  // scale its units up, which may not fit them: FractionDigitsError.
  constexpr Scaled RoundedTo(int digits, Rounding mode = Rounding::HalfEven) const {
    if (digits < 0 || digits > fractionDigits_) throw FractionDigitsError(digits, fractionDigits_);
    if (digits == fractionDigits_) return *this;
    using Unsigned = std::make_unsigned_t<Int>;
    bool negative = false;
    if constexpr (std::is_signed_v<Int>) negative = units_ < 0;
    // At 64 bits whatever the units' width: the divisor reaches 10^18.
    std::uint64_t magnitude = static_cast<Unsigned>(units_);
    if (negative) magnitude = static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(units_));
    std::uint64_t divisor = 1;
    for (int i = digits; i < fractionDigits_; ++i) divisor *= 10;
    // At most the magnitude over ten, plus one: it fits the units' type.
    const std::uint64_t rounded = detail::RoundOffDigits(magnitude, divisor, mode, negative);
    const auto units = static_cast<Unsigned>(rounded);
    return Scaled(static_cast<Int>(negative ? static_cast<Unsigned>(Unsigned{0} - units) : units), digits);
  }

  // Other units at the same scale.
  constexpr Scaled WithUnits(Int units) const noexcept {
    Scaled other = *this;
    other.units_ = units;
    return other;
  }

 private:
  Int units_;
  int fractionDigits_;
};

// A binary floating-point value rounded to `fractionDigits` digits.
template <FloatingPoint F>
class Fixed {
 public:
  static constexpr int kMaxFractionDigits = 64;

  constexpr Fixed(F value, int fractionDigits, Rounding rounding = Rounding::HalfEven)
      : value_(value),
        fractionDigits_(detail::CheckedFractionDigits(fractionDigits, kMaxFractionDigits)),
        rounding_(rounding) {}

  constexpr F Value() const noexcept { return value_; }
  constexpr int FractionDigits() const noexcept { return fractionDigits_; }
  constexpr Rounding GetRounding() const noexcept { return rounding_; }

 private:
  F value_;
  int fractionDigits_;
  Rounding rounding_;
};

namespace detail {
template <typename T>
inline constexpr bool kIsScaled = false;
template <typename Int>
inline constexpr bool kIsScaled<Scaled<Int>> = true;
template <typename T>
inline constexpr bool kIsFixed = false;
template <typename F>
inline constexpr bool kIsFixed<Fixed<F>> = true;
}  // namespace detail

// Everything a formatter writes: integers, Scaled, Fixed, float and double.
template <typename V>
concept Writable = Integer<V> || FloatingPoint<V> || detail::kIsScaled<V> || detail::kIsFixed<V>;

}  // namespace grouping
