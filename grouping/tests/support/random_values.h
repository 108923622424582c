// Random values for the long proofs, each a pure function of its index, so
// that any thread can start anywhere in the sequence.
#pragma once

#include <cstdint>
#include <type_traits>

namespace testref {

// splitmix64's output function.
inline std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// A 64-bit value of a random length (1 to 20 digits, each equally likely),
// so that every band is as well covered as the longest one; random sign.
template <typename Int>
Int RandomValue(std::uint64_t index) {
  const std::uint64_t bits = Mix(index * 2 * 0x9E3779B97F4A7C15u + 20261215);
  const auto digits = static_cast<unsigned>(Mix((index * 2 + 1) * 0x9E3779B97F4A7C15u + 20261215) % 20);
  std::uint64_t limit = 10;
  for (unsigned d = 0; d < digits && limit <= UINT64_MAX / 10; ++d) limit *= 10;
  std::uint64_t magnitude = digits == 19 ? bits : bits % limit;
  if constexpr (std::is_signed_v<Int>) {
    magnitude >>= 1;
    return (bits & 1) != 0 ? static_cast<Int>(0 - magnitude) - 1 : static_cast<Int>(magnitude);
  } else {
    return static_cast<Int>(magnitude);
  }
}

}  // namespace testref
