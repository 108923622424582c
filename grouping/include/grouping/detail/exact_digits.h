// Exact decimal digits of a double's binary value where 64 bits do not hold
// them: the integer m 2^e of a double of 2^64 and above (up to 309 digits),
// and the first fraction digits of m / 2^k (up to kMaxFractionDigits of
// them, rounded by any mode of rounding.h). Both work on the value as a
// big integer of 32-bit limbs, least significant first: the integer is
// divided by 10^9 for each nine digits from the right, the fraction
// multiplied by 10^9 for each nine digits from the left, the digits being
// the bits that reach past the binary point.
//
// Not part of the stable interface.
#pragma once

#include <cstdint>

#include "grouping/detail/rounding.h"

namespace grouping::detail {

// Limbs for 2^1024 and for a fraction of 1074 bits times 10^9.
inline constexpr int kExactLimbs = 36;

// Room for the digits of the largest double's integer, 309, and the slack
// the digit copies read past them.
inline constexpr int kExactIntegerRoom = 309 + 16;

// m 2^e's digits (m below 2^53, 0 <= e <= 971), the first not 0, into
// `ascii`; returns how many.
inline int ExactIntegerDigits(std::uint64_t m, int e, char* ascii) noexcept {
  std::uint32_t limbs[kExactLimbs] = {};
  const int shift = e % 32;
  const int first = e / 32;
  // m << shift takes up to 85 bits: three limbs.
  const std::uint64_t low = m << shift;
  const std::uint64_t high = shift == 0 ? 0 : m >> (64 - shift);
  limbs[first] = static_cast<std::uint32_t>(low);
  limbs[first + 1] = static_cast<std::uint32_t>(low >> 32);
  limbs[first + 2] = static_cast<std::uint32_t>(high);
  int top = first + 3;  // limbs below `top` may be nonzero
  // Nine digits a division, the lowest first, in `chunks`.
  std::uint32_t chunks[kExactIntegerRoom / 9 + 1] = {};
  int chunkCount = 0;
  while (top > 0) {
    std::uint64_t rest = 0;
    for (int i = top - 1; i >= 0; --i) {
      const std::uint64_t current = rest << 32 | limbs[i];
      limbs[i] = static_cast<std::uint32_t>(current / 1000000000);
      rest = current % 1000000000;
    }
    chunks[chunkCount++] = static_cast<std::uint32_t>(rest);
    while (top > 0 && limbs[top - 1] == 0) --top;
  }
  // The most significant chunk without its leading zeros, then the others
  // with theirs.
  char* at = ascii;
  char lead[9];
  int leadCount = 0;
  for (std::uint32_t n = chunks[chunkCount - 1]; n != 0; n /= 10) lead[leadCount++] = static_cast<char>('0' + n % 10);
  while (leadCount > 0) *at++ = lead[--leadCount];
  for (int c = chunkCount - 2; c >= 0; --c) {
    std::uint32_t n = chunks[c];
    for (int i = 8; i >= 0; --i, n /= 10) at[i] = static_cast<char>('0' + n % 10);
    at += 9;
  }
  return static_cast<int>(at - ascii);
}

// The first `digits` (1 to 64) fraction digits of f / 2^k (f below 2^k and
// 2^53, k at most 1074) into `ascii`, rounded by `mode` (of a value of that
// sign); returns whether they rounded up to a whole unit (the digits are
// then all zeros).
inline bool ExactFractionDigits(std::uint64_t f, int k, int digits, char* ascii, Rounding mode,
                                bool negative) noexcept {
  std::uint32_t limbs[kExactLimbs] = {};
  limbs[0] = static_cast<std::uint32_t>(f);
  limbs[1] = static_cast<std::uint32_t>(f >> 32);
  const int pointLimb = k / 32;
  const int pointBit = k % 32;
  int top = 2;  // limbs below `top` may be nonzero
  for (int made = 0; made < digits;) {
    const int step = digits - made < 9 ? digits - made : 9;
    std::uint32_t scale = 1;
    for (int i = 0; i < step; ++i) scale *= 10;
    std::uint64_t carry = 0;
    for (int i = 0; i < top; ++i) {
      const std::uint64_t product = std::uint64_t{limbs[i]} * scale + carry;
      limbs[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs[top++] = static_cast<std::uint32_t>(carry);
    // The bits at and past the point, below 10^9 < 2^30: within the two
    // limbs from the point's, which are then cleared from the point up.
    const std::uint64_t window = std::uint64_t{limbs[pointLimb + 1]} << 32 | limbs[pointLimb];
    auto n = static_cast<std::uint32_t>(window >> pointBit);
    limbs[pointLimb] &= pointBit == 0 ? 0 : (std::uint32_t{1} << pointBit) - 1;
    for (int i = pointLimb + 1; i < kExactLimbs; ++i) limbs[i] = 0;
    if (top > pointLimb + 1) top = pointLimb + 1;
    for (int i = step - 1; i >= 0; --i, n /= 10) ascii[made + i] = static_cast<char>('0' + n % 10);
    made += step;
  }
  // What is left against a half: the bit below the point, then the rest.
  const int halfLimb = (k - 1) / 32;
  const std::uint32_t halfBit = std::uint32_t{1} << ((k - 1) % 32);
  const bool atLeastHalf = (limbs[halfLimb] & halfBit) != 0;
  bool belowIsNonzero = (limbs[halfLimb] & (halfBit - 1)) != 0;
  for (int i = 0; i < halfLimb && !belowIsNonzero; ++i) belowIsNonzero = limbs[i] != 0;
  const bool odd = ((ascii[digits - 1] - '0') & 1) != 0;
  const Remainder rest = atLeastHalf ? (belowIsNonzero ? Remainder::AboveHalf : Remainder::Half)
                                     : (belowIsNonzero ? Remainder::BelowHalf : Remainder::Zero);
  if (!RoundsAway(mode, negative, odd, rest)) return false;
  for (int i = digits - 1; i >= 0; --i) {
    if (ascii[i] != '9') {
      ++ascii[i];
      return false;
    }
    ascii[i] = '0';
  }
  return true;
}

}  // namespace grouping::detail
