#include "runtime/block_storage.h"

#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>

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
  bool emptiedAtThreadExit = false;  // the thread's list is registered to be emptied when it ends
  bool closed = false;               // the thread is ending: nothing more is kept
};

thread_local SmallBlockList smallBlocks;

// Gives a thread's kept blocks back to the system when the thread ends. A
// thread-specific key does this without the heap: a destructor registered
// for a thread_local object would need storage, which may be what ran out.
void EmptyAtThreadExit(void* list) {
  auto* blocks = static_cast<SmallBlockList*>(list);
  while (FreeBlockLink* link = blocks->head) {
    blocks->head = link->next;
    std::free(link);
  }
  blocks->count = 0;
  blocks->closed = true;
}

// The key, or nothing when the system has none to spare (blocks are then
// not kept at all).
std::optional<pthread_key_t> ThreadExitKey() {
  static const std::optional<pthread_key_t> key = []() -> std::optional<pthread_key_t> {
    pthread_key_t created;
    if (pthread_key_create(&created, EmptyAtThreadExit) != 0) return std::nullopt;
    return created;
  }();
  return key;
}

// Makes sure the calling thread's list is emptied when the thread ends;
// false when that cannot be arranged.
bool ArrangeEmptying(SmallBlockList& list) {
  if (list.emptiedAtThreadExit) return true;
  const std::optional<pthread_key_t> key = ThreadExitKey();
  if (!key || pthread_setspecific(*key, &list) != 0) return false;
  list.emptiedAtThreadExit = true;
  return true;
}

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
  if (bytes > kSmallBlockBytes || list.count == kMaxKeptSmallBlocks || list.closed || !ArrangeEmptying(list)) {
    std::free(block);
    return;
  }
  list.head = ::new (block) FreeBlockLink{list.head};
  ++list.count;
}

namespace testing {
std::size_t KeptSmallBlockCount() noexcept { return smallBlocks.count; }
}  // namespace testing

}  // namespace rt
