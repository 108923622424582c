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

// A thread's kept blocks. It lives on the heap, not in thread-local
// storage, so that it can still be emptied when the thread ends: where
// thread-local storage is emulated, it may be gone by then.
struct SmallBlockList {
  FreeBlockLink* head;
  std::size_t count;
};

// The calling thread's list, made on its first kept block; plain data, so
// that reaching it needs no initialisation check.
thread_local SmallBlockList* ownList = nullptr;

// What a thread's list becomes once its thread has emptied it at exit: no
// block to hand out and no room for one, so that texts a later
// thread-specific destructor releases go straight back to the system. Never
// written.
SmallBlockList closedList{nullptr, kMaxKeptSmallBlocks};

// Gives a thread's kept blocks, and its list, back to the system when the
// thread ends. A thread-specific key does this without the heap: a
// destructor registered for a thread_local object would need storage, which
// may be what ran out.
void EmptyAtThreadExit(void* list) {
  auto* blocks = static_cast<SmallBlockList*>(list);
  while (FreeBlockLink* link = blocks->head) {
    blocks->head = link->next;
    std::free(link);
  }
  std::free(blocks);
  ownList = &closedList;
}

// The key, or nothing when the system has none to spare (blocks are then
// not kept at all).
std::optional<pthread_key_t> ThreadExitKey() {
  static const std::optional<pthread_key_t> key = []() -> std::optional<pthread_key_t> {
    pthread_key_t created{};
    if (pthread_key_create(&created, EmptyAtThreadExit) != 0) return std::nullopt;
    return created;
  }();
  return key;
}

// The calling thread's list, made and registered to be emptied at the
// thread's end on first use; null when either cannot be had (the block then
// goes back to the system).
SmallBlockList* OwnList() noexcept {
  if (ownList != nullptr) return ownList;
  const std::optional<pthread_key_t> key = ThreadExitKey();
  if (!key) return nullptr;
  auto* list = static_cast<SmallBlockList*>(std::malloc(sizeof(SmallBlockList)));
  if (list == nullptr) return nullptr;
  *list = {nullptr, 0};
  if (pthread_setspecific(*key, list) != 0) {
    std::free(list);
    return nullptr;
  }
  ownList = list;
  return list;
}

void* SystemBlock(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) throw EOutOfMemory();
  return block;
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes > kSmallBlockBytes) return SystemBlock(bytes);
  if (SmallBlockList* list = ownList; list != nullptr && list->head != nullptr) {
    FreeBlockLink* link = list->head;
    list->head = link->next;
    --list->count;
    return link;
  }
  return SystemBlock(kSmallBlockBytes);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  SmallBlockList* list = bytes <= kSmallBlockBytes ? OwnList() : nullptr;
  if (list == nullptr || list->count == kMaxKeptSmallBlocks) {
    std::free(block);
    return;
  }
  list->head = ::new (block) FreeBlockLink{list->head};
  ++list->count;
}

namespace testing {
std::size_t KeptSmallBlockCount() noexcept { return ownList != nullptr && ownList != &closedList ? ownList->count : 0; }
}  // namespace testing

}  // namespace rt
