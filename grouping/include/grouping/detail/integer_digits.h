// How many decimal digits an integer can have.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <type_traits>

namespace grouping::detail {

// Digits in the longest text of an Int of up to 64 bits.
template <typename Int>
constexpr int MaxDigits() noexcept {
  return sizeof(Int) <= 4 ? 10 : std::is_signed_v<Int> ? 19 : 20;
}

// The most digits of any integer the library writes (UINT64_MAX).
inline constexpr int kMaxIntegerDigits = MaxDigits<unsigned long long>();

}  // namespace grouping::detail
