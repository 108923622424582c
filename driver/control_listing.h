// The control listing: six fixed values, each converted into a fresh text
// and printed with its length in UTF-16 units.
#pragma once

#include <array>
#include <cstdint>

namespace driver {

inline constexpr std::array<std::int32_t, 6> kControlValues = {-123456789, -2147483647, 2147483647, 123456, -1, 0};

// Writes "Kontrola:" and one line per control value.
void PrintControlListing();

// Writes "<text>, <length>" for one value; the text is printed up to its
// first U+0000, the length counts every unit.
void PrintControlLine(std::int32_t value);

}  // namespace driver
