#include "runtime/block_storage.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "runtime/failure.h"

namespace rt {
namespace {

struct FreeBlockLink {
  FreeBlockLink* next;
};

// Plain data, so that reaching it costs one thread-pointer-relative access.
struct SmallBlockList {
  FreeBlockLink* head = nullptr;
  std::size_t count = 0;
  bool returnsAtThreadExit = false;  // the thread's emptier is armed
  bool closed = false;               // the thread is ending: nothing more is kept
};

thread_local SmallBlockList smallBlocks;

// Gives the kept blocks back to the system when the thread ends. Armed by the
// first block kept, so that threads which keep none pay nothing for it.
struct SmallBlockEmptier {
  bool armed = false;
  ~SmallBlockEmptier() {
    while (FreeBlockLink* link = smallBlocks.head) {
      smallBlocks.head = link->next;
      std::free(link);
    }
    smallBlocks.count = 0;
    smallBlocks.closed = true;
  }
};

thread_local SmallBlockEmptier emptier;

void* SystemBlock(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) throw EOutOfMemory();
  return block;
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes > kSmallBlockBytes) return SystemBlock(bytes);
  SmallBlockList& list = smallBlocks;
  if (FreeBlockLink* link = list.head) {
    list.head = link->next;
    --list.count;
    return link;
  }
  return SystemBlock(kSmallBlockBytes);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  SmallBlockList& list = smallBlocks;
  if (bytes > kSmallBlockBytes || list.count == kMaxKeptSmallBlocks || list.closed) {
    std::free(block);
    return;
  }
  if (!list.returnsAtThreadExit) [[unlikely]] {
    emptier.armed = true;
    list.returnsAtThreadExit = true;
  }
  list.head = ::new (block) FreeBlockLink{list.head};
  ++list.count;
}

namespace testing {
std::size_t KeptSmallBlockCount() noexcept { return smallBlocks.count; }
}  // namespace testing

}  // namespace rt
