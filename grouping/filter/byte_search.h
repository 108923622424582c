// Searches of a few bytes, a 64-bit word at a time: the numbers and fields
// regroup looks through are a few words long, where a call to memchr costs
// more than the search.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace regroup {

static_assert(std::endian::native == std::endian::little, "the word's first byte is its lowest");

inline bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

namespace detail {

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

inline std::uint64_t Load(const char* p) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The high bit of each byte of `word` that is zero, and no other bit (no
// borrow runs from one byte into the next).
constexpr std::uint64_t ZeroBytes(std::uint64_t word) noexcept { return ~(((word & kLow7) + kLow7) | word | kLow7); }

constexpr std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char byte) noexcept {
  return ZeroBytes(word ^ (kEveryByte * byte));
}

// The high bit of each byte of `word` below 0x21 (spaces, tabs and the
// other controls): the lowest is exact, the others may be wrong where a
// borrow ran into them, and none is missed.
constexpr std::uint64_t BytesBelowBang(std::uint64_t word) noexcept {
  return (word - kEveryByte * 0x21) & ~word & ~kLow7;
}

// The first space or tab among the bytes at `base` marked in `candidates`,
// or nullptr.
inline const char* FirstBlankAmong(const char* base, std::uint64_t candidates) noexcept {
  for (; candidates != 0; candidates &= candidates - 1) {
    const char* at = base + std::countr_zero(candidates) / 8;
    if (IsBlank(*at)) return at;
  }
  return nullptr;
}

}  // namespace detail

// The first space or tab in [p, last), or last. Most bytes of a field are
// not controls: a word of them is passed over in a few operations.
inline const char* FindBlank(const char* p, const char* last) noexcept {
  const char* const first = p;
  for (; last - p >= 8; p += 8) {
    const char* at = detail::FirstBlankAmong(p, detail::BytesBelowBang(detail::Load(p)));
    if (at != nullptr) return at;
  }
  if (p == last) return last;
  if (last - first >= 8) {
    // The last word of the range again, without the bytes already seen.
    const char* const base = last - 8;
    const std::uint64_t unseen = ~std::uint64_t{0} << (8 * (p - base));
    const char* at = detail::FirstBlankAmong(base, detail::BytesBelowBang(detail::Load(base)) & unseen);
    return at != nullptr ? at : last;
  }
  while (p < last && !IsBlank(*p)) ++p;
  return p;
}

// The first `byte` in [p, last), or last.
inline const char* FindByte(const char* p, const char* last, char byte) noexcept {
  const auto wanted = static_cast<unsigned char>(byte);
  for (; last - p >= 8; p += 8) {
    const std::uint64_t found = detail::BytesEqualTo(detail::Load(p), wanted);
    if (found != 0) return p + std::countr_zero(found) / 8;
  }
  while (p < last && *p != byte) ++p;
  return p;
}

// The first `a` or `b` in [p, last), or last.
inline const char* FindEither(const char* p, const char* last, char a, char b) noexcept {
  for (; last - p >= 8; p += 8) {
    const std::uint64_t word = detail::Load(p);
    const std::uint64_t found = detail::BytesEqualTo(word, static_cast<unsigned char>(a)) |
                                detail::BytesEqualTo(word, static_cast<unsigned char>(b));
    if (found != 0) return p + std::countr_zero(found) / 8;
  }
  while (p < last && *p != a && *p != b) ++p;
  return p;
}

// The last `byte` in [first, last), or nullptr.
inline const char* FindLastByte(const char* first, const char* last, char byte) noexcept {
  const auto wanted = static_cast<unsigned char>(byte);
  for (; last - first >= 8; last -= 8) {
    const std::uint64_t found = detail::BytesEqualTo(detail::Load(last - 8), wanted);
    if (found != 0) return last - 8 + (63 - std::countl_zero(found)) / 8;
  }
  while (last > first)
    if (*--last == byte) return last;
  return nullptr;
}

}  // namespace regroup
