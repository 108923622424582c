// The types the library writes: integers of up to 64 bits, and the code
// units of UTF-8, UTF-16 and UTF-32.
// Stable interface.
#pragma once

#include <concepts>
#include <type_traits>

#include "grouping/detail/unicode.h"

namespace grouping {

// Any integer type of up to 64 bits but bool and the character types.
template <typename Int>
concept Integer = std::integral<Int> && !std::is_same_v<Int, bool> && !std::is_same_v<Int, char> &&
                  !std::is_same_v<Int, wchar_t> && !std::is_same_v<Int, char8_t> && !std::is_same_v<Int, char16_t> &&
                  !std::is_same_v<Int, char32_t> && sizeof(Int) <= 8;

// UTF-8 (char, char8_t), UTF-16 (char16_t, and wchar_t where it has 16
// bits), UTF-32 (char32_t, and wchar_t where it has 32 bits).
template <typename CharT>
concept CodeUnit = detail::kIsCodeUnit<CharT>;

}  // namespace grouping
