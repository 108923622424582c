#include "runtime/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "runtime/failure.h"

namespace rt {
namespace {

std::atomic<std::uint64_t> allocationCount{0};
std::atomic<bool> failNextAllocation{false};

// Largest length whose block size still fits a signed 32-bit byte count.
constexpr std::int32_t kMaxLength =
    (std::numeric_limits<std::int32_t>::max() - static_cast<std::int32_t>(sizeof(TextHeader))) / 2 - 1;

std::size_t BlockSize(std::int32_t length) {
  return sizeof(TextHeader) + (static_cast<std::size_t>(length) + 1) * sizeof(char16_t);
}

bool TakeInjectedFailure() noexcept {
  return failNextAllocation.load(std::memory_order_relaxed) &&
         failNextAllocation.exchange(false, std::memory_order_relaxed);
}

char16_t* AllocateBlock(std::int32_t length) {
  if (length > kMaxLength || TakeInjectedFailure()) throw EOutOfMemory();
  void* block = std::malloc(BlockSize(length));
  if (block == nullptr) throw EOutOfMemory();
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  auto* header = ::new (block) TextHeader{kTextCodePage, kTextElementSize, 1, length};
  auto* units = reinterpret_cast<char16_t*>(header + 1);
  units[length] = u'\0';
  return units;
}

}  // namespace

Text& Text::operator=(const Text& other) noexcept {
  if (units_ != other.units_) {
    other.AddReference();
    Release();
    units_ = other.units_;
  }
  return *this;
}

Text& Text::operator=(Text&& other) noexcept {
  if (this != &other) {
    Release();
    units_ = other.units_;
    other.units_ = nullptr;
  }
  return *this;
}

Text Text::FromUnits(std::u16string_view units) {
  Text text;
  if (units.empty()) return text;
  if (units.size() > static_cast<std::size_t>(kMaxLength)) throw EOutOfMemory();
  char16_t* data = text.Renew(static_cast<std::int32_t>(units.size()));
  std::copy(units.begin(), units.end(), data);
  return text;
}

void Text::AddReference() const noexcept {
  if (units_ == nullptr) return;
  std::atomic_ref<std::int32_t> count(Header()->refCount);
  if (count.load(std::memory_order_relaxed) != kConstantRefCount) count.fetch_add(1, std::memory_order_relaxed);
}

void Text::ReleaseBlock() noexcept {
  TextHeader* header = Header();
  units_ = nullptr;
  std::atomic_ref<std::int32_t> count(header->refCount);
  if (count.load(std::memory_order_relaxed) <= 0) return;  // a constant, never freed
  if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) std::free(header);
}

char16_t* Text::Renew(std::int32_t length) {
  Release();
  units_ = AllocateBlock(length);
  return units_;
}

void Text::SetLength(std::int32_t length) {
  if (length <= 0) {
    Release();
    return;
  }
  if (units_ != nullptr && RefCount() == 1) {
    if (length > kMaxLength || TakeInjectedFailure()) throw EOutOfMemory();
    void* block = std::realloc(Header(), BlockSize(length));
    if (block == nullptr) throw EOutOfMemory();
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    auto* header = static_cast<TextHeader*>(block);
    header->length = length;
    units_ = reinterpret_cast<char16_t*>(header + 1);
    units_[length] = u'\0';
    return;
  }
  char16_t* fresh = AllocateBlock(length);
  if (units_ != nullptr) std::copy_n(units_, std::min(length, Length()), fresh);
  Release();
  units_ = fresh;
}

namespace testing {
std::uint64_t TextAllocationCount() noexcept { return allocationCount.load(std::memory_order_relaxed); }
void FailNextTextAllocation() noexcept { failNextAllocation.store(true, std::memory_order_relaxed); }
}  // namespace testing

}  // namespace rt
