// The error a style throws for a field it cannot write correctly.
// Stable interface.
//
// Field() and the type are stable; the wording of what() is not, so
// callers branch on Field(), never on the message.
#pragma once

#include <stdexcept>
#include <string>

namespace grouping {

enum class StyleField {
  Separator,
  GroupSizes,
  MinimumGroupingDigits,
  ZeroDigit,
  MinusSign,
  DecimalSeparator,
  FractionSeparator,
  Infinity,
  NegativeInfinity,
  NaN,
};

class StyleError : public std::invalid_argument {
 public:
  StyleError(StyleField field, const std::string& message) : std::invalid_argument(message), field_(field) {}
  StyleField Field() const noexcept { return field_; }

 private:
  StyleField field_;
};

}  // namespace grouping
