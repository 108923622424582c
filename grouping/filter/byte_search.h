// Searches of a few bytes, a 64-bit word at a time: the numbers and fields
// regroup looks through are a few words long, where a call to memchr costs
// more than the search.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace regroup {

static_assert(std::endian::native == std::endian::little, "the word's first byte is its lowest");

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

}  // namespace detail

inline bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// The first space or tab in [p, last), or last.
inline const char* FindBlank(const char* p, const char* last) noexcept {
  for (; last - p >= 8; p += 8) {
    const std::uint64_t word = detail::Load(p);
    const std::uint64_t blanks = detail::BytesEqualTo(word, ' ') | detail::BytesEqualTo(word, '\t');
    if (blanks != 0) return p + std::countr_zero(blanks) / 8;
  }
  while (p < last && !IsBlank(*p)) ++p;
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
