// Fills patterns with arguments, over the global format settings: "%s" (a
// text up to its first U+0000), "%d" (signed 32-bit, plain decimal), "%f"
// (fixed, two decimals, DecimalSeparator, no grouping), and "%%".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "runtime/text.h"

namespace rt {

class FormatArgument {
 public:
  FormatArgument(const Text& text) noexcept : kind_(Kind::Text), text_(&text) {}  // NOLINT: implicit by design
  FormatArgument(std::int32_t integer) noexcept : kind_(Kind::Integer), integer_(integer) {}     // NOLINT
  FormatArgument(long double extended) noexcept : kind_(Kind::Extended), extended_(extended) {}  // NOLINT

 private:
  friend void Format(Text&, std::u16string_view, std::initializer_list<FormatArgument>);
  enum class Kind { Text, Integer, Extended };
  Kind kind_;
  union {
    const Text* text_;
    std::int32_t integer_;
    long double extended_;
  };
};

// Formats `pattern` with `arguments` into `result`. A directive without a
// matching argument, or of another type than its argument, is a programming
// error and throws std::invalid_argument.
void Format(Text& result, std::u16string_view pattern, std::initializer_list<FormatArgument> arguments);

}  // namespace rt
