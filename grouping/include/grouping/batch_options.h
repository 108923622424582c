// What a column writer returns, and the options it takes (batch.h, and
// the money formatter's columns).
// Stable interface.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>

#include "grouping/concepts.h"

namespace grouping {

template <CodeUnit CharT>
struct BatchResult {
  CharT* ptr;         // past the last text written
  std::size_t count;  // how many values were written
  std::errc ec;

  // True when every value was written.
  constexpr explicit operator bool() const noexcept { return ec == std::errc{}; }

  friend constexpr bool operator==(const BatchResult&, const BatchResult&) noexcept = default;
};

template <CodeUnit CharT>
struct BatchOptions {
  // Units written between two texts.
  std::basic_string_view<CharT> between = {};
  // Empty, or room for every value's end (std::errc::invalid_argument
  // otherwise): ends[i] is the units from the buffer's front to the end of
  // text i, `between` not included.
  std::span<std::size_t> ends = {};
};

}  // namespace grouping
