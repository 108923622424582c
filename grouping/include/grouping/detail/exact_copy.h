// Copies exactly `count` units and stores nothing else: the bounded writes
// copy a text from the room where Write made it into the caller's range.
// Texts are short (at most a few hundred bytes), so the copy is made of
// two overlapping stores of the widest size that fits, or a run of 16-byte
// blocks and one overlapping last block, instead of a call to memcpy.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "grouping/detail/compiler.h"

namespace grouping::detail {

template <std::size_t Bytes>
GROUPING_ALWAYS_INLINE void CopyBlock(unsigned char* to, const unsigned char* from) noexcept {
  unsigned char block[Bytes];
  std::memcpy(block, from, Bytes);
  std::memcpy(to, block, Bytes);
}

GROUPING_ALWAYS_INLINE void CopyExactBytes(unsigned char* to, const unsigned char* from, std::size_t bytes) noexcept {
  if (bytes >= 16) {
    // Blocks from the start, then the last 16 bytes, which may overlap the
    // block before them.
    for (std::size_t at = 0; at + 16 < bytes; at += 16) CopyBlock<16>(to + at, from + at);
    CopyBlock<16>(to + bytes - 16, from + bytes - 16);
  } else if (bytes >= 8) {
    CopyBlock<8>(to, from);
    CopyBlock<8>(to + bytes - 8, from + bytes - 8);
  } else if (bytes >= 4) {
    CopyBlock<4>(to, from);
    CopyBlock<4>(to + bytes - 4, from + bytes - 4);
  } else if (bytes > 0) {
    // One to three bytes: the first, the last and the middle one.
    to[0] = from[0];
    to[bytes - 1] = from[bytes - 1];
    to[bytes / 2] = from[bytes / 2];
  }
}

template <typename CharT>
GROUPING_ALWAYS_INLINE void CopyExact(CharT* to, const CharT* from, std::size_t count) noexcept {
  CopyExactBytes(reinterpret_cast<unsigned char*>(to), reinterpret_cast<const unsigned char*>(from),
                 count * sizeof(CharT));
}

}  // namespace grouping::detail
