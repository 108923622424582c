// Storage for text blocks. The texts a conversion makes are short and come
// and go by the million, so blocks of up to kSmallBlockBytes are kept, once
// freed, on a per-thread last-in-first-out list and handed out again from
// there; the system allocator stands behind it. Every other block goes
// straight to the system.
#pragma once

#include <cstddef>

namespace rt {

// Room for a text of up to 17 units: every text a grouped conversion makes
// (at most 14 units) fits.
inline constexpr std::size_t kSmallBlockBytes = 48;

// The most small blocks one thread keeps: far more than any program path
// here frees before it allocates again, and never more than a few kilobytes.
inline constexpr std::size_t kMaxKeptSmallBlocks = 64;

// A block of at least `bytes` bytes, aligned for the text header. Raises
// EOutOfMemory when the system has none.
void* AllocateBlock(std::size_t bytes);

// Gives back a block that AllocateBlock returned for the same `bytes`. Any
// thread may give back any block: a small one joins the giving thread's list
// (up to a bound; beyond it, and after the thread's list is gone, it goes
// back to the system).
void FreeBlock(void* block, std::size_t bytes) noexcept;

namespace testing {
// How many small blocks the calling thread keeps for reuse.
std::size_t KeptSmallBlockCount() noexcept;
}  // namespace testing

}  // namespace rt
