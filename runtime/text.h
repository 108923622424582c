// The reference-counted UTF-16 text the whole program passes around.
//
// A Text variable is one pointer: null is the empty text, anything else points
// at the first unit of a heap block laid out as
//
//   code page (u16, 1200) | element size (u16, 2) | reference count (i32)
//   | length in units (i32) | units ... | NUL
//
// Texts in static storage carry reference count -1 and are never counted,
// changed or freed. Copies share the block; counts change atomically.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/block_storage.h"

namespace rt {

static_assert(std::endian::native == std::endian::little, "text blocks and digit tables assume a little-endian target");

struct TextHeader {
  std::uint16_t codePage;
  std::uint16_t elementSize;
  std::int32_t refCount;
  std::int32_t length;
};
static_assert(sizeof(TextHeader) == 12);

inline constexpr std::uint16_t kTextCodePage = 1200;  // UTF-16LE
inline constexpr std::uint16_t kTextElementSize = 2;
inline constexpr std::int32_t kConstantRefCount = -1;

// A text constant laid out exactly like a heap block, for static storage:
//   static constexpr rt::TextConstant kGreeting{u"Hello"};
//   rt::Text greeting = kGreeting;
template <std::size_t N>
struct TextConstant {
  TextHeader header;
  char16_t units[N];

  consteval TextConstant(const char16_t (&literal)[N])  // NOLINT: implicit by design
      : header{kTextCodePage, kTextElementSize, kConstantRefCount, static_cast<std::int32_t>(N - 1)}, units{} {
    for (std::size_t i = 0; i < N; ++i) units[i] = literal[i];
  }
};

// The longest text a small block holds (see block_storage.h).
inline constexpr std::int32_t kMaxSmallTextLength =
    static_cast<std::int32_t>((kSmallBlockBytes - sizeof(TextHeader)) / sizeof(char16_t)) - 1;

namespace detail {
// What the allocation seam keeps for each thread: how many fresh texts it
// has made, and whether a test asked for the next one to fail. Plain data,
// so that the count costs one increment and the test one compare that the
// compiler lays out cold.
struct FreshTextLedger {
  std::uint64_t made;
  bool failNext;
};
extern thread_local constinit FreshTextLedger freshTexts;
}  // namespace detail

class Text {
 public:
  constexpr Text() noexcept = default;

  template <std::size_t N>
  Text(const TextConstant<N>& constant) noexcept  // NOLINT: implicit by design
      : units_(const_cast<char16_t*>(constant.units)) {
    static_assert(offsetof(TextConstant<N>, units) == sizeof(TextHeader));
  }

  Text(const Text& other) noexcept : units_(other.units_) { AddReference(); }
  Text(Text&& other) noexcept : units_(other.units_) { other.units_ = nullptr; }
  Text& operator=(const Text& other) noexcept;
  Text& operator=(Text&& other) noexcept;
  ~Text() { Release(); }

  // A fresh text (reference count 1) holding a copy of the given units.
  static Text FromUnits(std::u16string_view units);

  // Empties the variable and drops its reference, freeing the block at zero.
  void Release() noexcept {
    if (units_ != nullptr) ReleaseBlock();
  }

  // Empties the variable, then gives it a fresh text of `length` (>= 1) units
  // whose contents are undefined; returns its first unit.
  char16_t* Renew(std::int32_t length) {
    if (char16_t* units = RenewInPlace(length)) [[likely]]
      return units;
    return RenewBlock(length);
  }

  // Renew for a variable that RenewInPlace declined: the text is released
  // and a fresh block made.
  char16_t* RenewBlock(std::int32_t length);

  // Renew for the common case, inline: a small block that the variable alone
  // holds, renewed to a length a small block holds, is renewed where it
  // stands (releasing it would put it at the head of this thread's list of
  // free small blocks, from which the fresh text would take it straight
  // back). Null, with nothing changed, in every other case.
  char16_t* RenewInPlace(std::int32_t length) noexcept {
    char16_t* units = units_;
    detail::FreshTextLedger& ledger = detail::freshTexts;
    if (units == nullptr || length > kMaxSmallTextLength || ledger.failNext) return nullptr;
    TextHeader* header = HeaderOf(units);
    if (header->length > kMaxSmallTextLength ||
        std::atomic_ref<std::int32_t>(header->refCount).load(std::memory_order_acquire) != 1)
      return nullptr;
    header->length = length;
    units[length] = u'\0';
    ++ledger.made;
    return units;
  }

  std::int32_t Length() const noexcept { return units_ == nullptr ? 0 : Header()->length; }
  bool IsEmpty() const noexcept { return units_ == nullptr; }

  // The reference count of the block, 0 for the empty text.
  std::int32_t RefCount() const noexcept {
    return units_ == nullptr ? 0 : std::atomic_ref<std::int32_t>(Header()->refCount).load(std::memory_order_relaxed);
  }

  // The first unit when the variable alone holds a heap text of exactly
  // `length` units, which may then be overwritten in place; else null.
  char16_t* ReusableData(std::int32_t length) const noexcept {
    char16_t* units = units_;
    if (units == nullptr) return nullptr;
    TextHeader* header = HeaderOf(units);
    // Acquire: a holder that dropped its copy on another thread must be done
    // reading before the units are overwritten.
    const bool reusable = std::atomic_ref<std::int32_t>(header->refCount).load(std::memory_order_acquire) == 1 &&
                          header->length == length;
    return reusable ? units : nullptr;
  }

  // First unit, or null for the empty text. Writable only while the variable
  // is the sole holder.
  char16_t* Data() const noexcept { return units_; }
  std::u16string_view View() const noexcept {
    return units_ == nullptr ? std::u16string_view{} : std::u16string_view{units_, static_cast<std::size_t>(Length())};
  }

 private:
  static TextHeader* HeaderOf(char16_t* units) noexcept {
    return reinterpret_cast<TextHeader*>(reinterpret_cast<char*>(units) - sizeof(TextHeader));
  }
  TextHeader* Header() const noexcept { return HeaderOf(units_); }
  void AddReference() const noexcept;
  void ReleaseBlock() noexcept;

  char16_t* units_ = nullptr;
};

// The allocation seam, for tests: how many fresh texts the calling thread has
// made so far, and a switch that makes its next one fail as if storage ran
// out.
namespace testing {
std::uint64_t TextAllocationCount() noexcept;
void FailNextTextAllocation() noexcept;
}  // namespace testing

}  // namespace rt
