// A style made from a fuzz input's bytes, field by field (any value, valid
// or not: a field the style refuses throws StyleError and the style keeps
// what it had), shared by the fuzz targets so that the same bytes make the
// same style in each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "grouping/style.h"

namespace fuzzing {

// Reads fixed-size fields from the input; past its end every field is 0.
class Fields {
 public:
  Fields(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  template <typename T>
  T Next() {
    T value{};
    const std::size_t count = std::min(sizeof(T), size_ - std::min(size_, at_));
    // (An empty input may come as a null pointer, which memcpy must not see.)
    if (count != 0) std::memcpy(&value, data_ + at_, count);
    at_ += sizeof(T);
    return value;
  }

  // The bytes after the fields read so far.
  std::span<const std::uint8_t> Rest() const {
    if (at_ >= size_) return {};
    return {data_ + at_, size_ - at_};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

template <typename Make>
void Try(grouping::Style& style, Make make) {
  try {
    style = make(style);
  } catch (const grouping::StyleError&) {
    // Refused: the style keeps what it had, as a caller's would.
  }
}

inline char32_t DecimalZero(std::uint32_t index) {
  constexpr std::size_t kBmp = std::size(grouping::detail::kDecimalZeros);
  constexpr std::size_t kAstral = std::size(grouping::detail::kAstralDecimalZeros);
  const std::size_t i = index % (kBmp + kAstral);
  return i < kBmp ? grouping::detail::kDecimalZeros[i] : grouping::detail::kAstralDecimalZeros[i - kBmp];
}

// After the value, when the flags ask: group sizes as a list (as C and
// Windows write them) and its minimum grouping digits.
inline void WithListedSizes(grouping::Style& style, std::uint8_t flags, Fields& fields) {
  if ((flags & 64) == 0) return;
  const auto count = static_cast<std::size_t>(fields.Next<std::uint8_t>() % 8);
  int sizes[8] = {};
  // Each size a byte read as two's complement, negative sizes included.
  for (std::size_t i = 0; i < count; ++i) {
    const int byte = fields.Next<std::uint8_t>();
    sizes[i] = byte < 128 ? byte : byte - 256;
  }
  const auto minimum = fields.Next<std::int8_t>();
  Try(style, [&](const grouping::Style& s) {
    return s.WithGroupSizes(
        grouping::GroupSizes::FromList(std::span<const int>(sizes, count), (flags & 128) != 0, minimum));
  });
}

// After the sizes, when the flags ask: the decimal separator, and texts of
// infinity, negative infinity and NaN of 0 to 25 code points.
inline void WithDecimals(grouping::Style& style, Fields& fields) {
  const auto flags = fields.Next<std::uint8_t>();
  const auto point = fields.Next<char32_t>();
  if ((flags & 1) != 0) Try(style, [&](const grouping::Style& s) { return s.WithDecimalSeparator(point); });
  const auto text = [&fields] {
    std::u32string points(fields.Next<std::uint8_t>() % 26, U'\0');
    for (char32_t& c : points) c = fields.Next<char32_t>();
    return points;
  };
  const std::u32string infinity = text();
  if ((flags & 2) != 0) Try(style, [&](const grouping::Style& s) { return s.WithInfinity(infinity); });
  const std::u32string negativeInfinity = text();
  if ((flags & 4) != 0) Try(style, [&](const grouping::Style& s) { return s.WithNegativeInfinity(negativeInfinity); });
  const std::u32string nan = text();
  if ((flags & 8) != 0) Try(style, [&](const grouping::Style& s) { return s.WithNaN(nan); });
}

inline grouping::Style MakeStyle(Fields& fields, std::uint8_t& flags) {
  grouping::Style style;
  flags = fields.Next<std::uint8_t>();
  const auto separator = fields.Next<char32_t>();
  if ((flags & 1) != 0) Try(style, [&](const grouping::Style& s) { return s.WithSeparator(separator); });
  if ((flags & 2) != 0) style = style.WithoutSeparator();
  const auto primary = fields.Next<std::int8_t>();
  const auto secondary = fields.Next<std::int8_t>();
  if ((flags & 4) != 0) Try(style, [&](const grouping::Style& s) { return s.WithGroupSizes(primary, secondary); });
  const auto minimum = fields.Next<std::int8_t>();
  if ((flags & 8) != 0) Try(style, [&](const grouping::Style& s) { return s.WithMinimumGroupingDigits(minimum); });
  auto zero = fields.Next<char32_t>();
  // With the top bit set, a zero of a digit run of either plane, by index.
  if ((zero & 0x80000000U) != 0) zero = DecimalZero(zero);
  if ((flags & 16) != 0) Try(style, [&](const grouping::Style& s) { return s.WithZeroDigit(zero); });
  const auto signLength = static_cast<std::size_t>(fields.Next<std::uint8_t>() % 6);
  char32_t sign[5] = {};
  for (std::size_t i = 0; i < signLength; ++i) sign[i] = fields.Next<char32_t>();
  if ((flags & 32) != 0)
    Try(style, [&](const grouping::Style& s) { return s.WithMinusSign(std::u32string_view(sign, signLength)); });
  return style;
}

}  // namespace fuzzing
