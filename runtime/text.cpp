#include "runtime/text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "runtime/block_storage.h"
#include "runtime/failure.h"

namespace rt {

namespace detail {
thread_local constinit FreshTextLedger freshTexts{0, false};
}  // namespace detail

namespace {

// Largest length whose block size still fits a signed 32-bit byte count.
constexpr std::int32_t kMaxLength =
    (std::numeric_limits<std::int32_t>::max() - static_cast<std::int32_t>(sizeof(TextHeader))) / 2 - 1;

std::size_t BlockBytes(std::int32_t length) {
  return sizeof(TextHeader) + (static_cast<std::size_t>(length) + 1) * sizeof(char16_t);
}

// False for a length no block can hold, or when a test asked for the next
// fresh text to fail.
bool FreshTextPossible(std::int32_t length) noexcept {
  if (detail::freshTexts.failNext) [[unlikely]] {
    detail::freshTexts.failNext = false;
    return false;
  }
  return length <= kMaxLength;
}

char16_t* NewBlock(std::int32_t length) {
  auto* header = ::new (AllocateBlock(BlockBytes(length))) TextHeader{kTextCodePage, kTextElementSize, 1, length};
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
  // A count of 1 is this variable's own: no other holder exists that could
  // change it, so the block goes without a locked read-modify-write.
  const std::int32_t seen = count.load(std::memory_order_acquire);
  if (seen <= 0) return;  // a constant, never freed
  if (seen == 1 || count.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeBlock(header, BlockBytes(header->length));
}

char16_t* Text::RenewBlock(std::int32_t length) {
  if (!FreshTextPossible(length)) [[unlikely]] {
    Release();
    throw EOutOfMemory();
  }
  Release();
  units_ = NewBlock(length);
  ++detail::freshTexts.made;
  return units_;
}

namespace testing {
std::uint64_t TextAllocationCount() noexcept { return detail::freshTexts.made; }
void FailNextTextAllocation() noexcept { detail::freshTexts.failNext = true; }
}  // namespace testing

}  // namespace rt
