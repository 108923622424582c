// What the library needs to know of Unicode: which code points are scalar
// values, which start a run of ten decimal digits, how a scalar value is
// written in UTF-8, UTF-16 and UTF-32, and how UTF-16 text is read back.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace grouping::detail {

constexpr bool IsScalarValue(char32_t c) noexcept { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The zero of every run of ten decimal digits (general category Nd) in the
// Basic Multilingual Plane, in code point order.
inline constexpr char32_t kDecimalZeros[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
};

// The zero of every run of ten decimal digits outside the Basic
// Multilingual Plane (Unicode 15), in code point order.
inline constexpr char32_t kAstralDecimalZeros[] = {
    0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0,
    0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE,
    0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

// Whether c is the zero of a run of ten decimal digits, in any plane.
constexpr bool IsDecimalZero(char32_t c) noexcept {
  for (char32_t zero : kDecimalZeros)
    if (zero == c) return true;
  for (char32_t zero : kAstralDecimalZeros)
    if (zero == c) return true;
  return false;
}

// Whether c is a decimal digit (general category Nd) of any script.
constexpr bool IsDecimalDigit(char32_t c) noexcept {
  for (char32_t zero : kDecimalZeros)
    if (c >= zero && c <= zero + 9) return true;
  for (char32_t zero : kAstralDecimalZeros)
    if (c >= zero && c <= zero + 9) return true;
  return false;
}

// Whether c is a control character (general category Cc: U+0000 to U+001F
// and U+007F to U+009F, NUL and the line breaks among them) or a line or
// paragraph separator (U+2028, U+2029).
constexpr bool IsControlOrLineBreak(char32_t c) noexcept {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Whether `digits` are the ten decimal digits of one run, zero to nine.
constexpr bool IsDecimalRun(std::u32string_view digits) noexcept {
  if (digits.size() != 10 || !IsDecimalZero(digits[0])) return false;
  for (std::size_t d = 1; d < 10; ++d)
    if (digits[d] != digits[0] + d) return false;
  return true;
}

// The output's encoding, from the width of its code unit: one byte is UTF-8,
// two UTF-16, four UTF-32 (so wchar_t is whichever its width makes it).
template <typename CharT>
inline constexpr bool kIsCodeUnit = std::is_same_v<CharT, char> || std::is_same_v<CharT, char8_t> ||
                                    std::is_same_v<CharT, char16_t> || std::is_same_v<CharT, char32_t> ||
                                    (std::is_same_v<CharT, wchar_t> && (sizeof(wchar_t) == 2 || sizeof(wchar_t) == 4));

// The most units one scalar value takes.
template <typename CharT>
inline constexpr std::size_t kMaxUnitsPerScalar = sizeof(CharT) == 1   ? 4
                                                  : sizeof(CharT) == 2 ? 2
                                                                       : 1;

// Writes the scalar value c at `out` and returns how many units it took.
template <typename CharT>
constexpr std::size_t EncodeScalar(char32_t c, CharT* out) noexcept {
  const auto unit = [](std::uint32_t u) { return static_cast<CharT>(u); };
  if constexpr (sizeof(CharT) == 1) {
    if (c < 0x80) {
      out[0] = unit(c);
      return 1;
    }
    if (c < 0x800) {
      out[0] = unit(0xC0 | c >> 6);
      out[1] = unit(0x80 | (c & 0x3F));
      return 2;
    }
    if (c < 0x10000) {
      out[0] = unit(0xE0 | c >> 12);
      out[1] = unit(0x80 | (c >> 6 & 0x3F));
      out[2] = unit(0x80 | (c & 0x3F));
      return 3;
    }
    out[0] = unit(0xF0 | c >> 18);
    out[1] = unit(0x80 | (c >> 12 & 0x3F));
    out[2] = unit(0x80 | (c >> 6 & 0x3F));
    out[3] = unit(0x80 | (c & 0x3F));
    return 4;
  } else if constexpr (sizeof(CharT) == 2) {
    if (c < 0x10000) {
      out[0] = unit(c);
      return 1;
    }
    out[0] = unit(0xD800 | (c - 0x10000) >> 10);
    out[1] = unit(0xDC00 | (c & 0x3FF));
    return 2;
  } else {
    out[0] = unit(c);
    return 1;
  }
}

// The code points of UTF-16 text (char16_t, or a 16-bit wchar_t), or
// nothing when a surrogate is unpaired.
template <typename Unit>
std::optional<std::u32string> DecodeUtf16(std::basic_string_view<Unit> text) {
  static_assert(sizeof(Unit) == 2);
  std::u32string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<char32_t>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<char32_t>(text[i + 1]) : char32_t{0};
    if (unit < 0xD800 || unit > 0xDFFF) {
      decoded += unit;
    } else if (unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      decoded += 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return decoded;
}

// One scalar value in a text's code units.
template <typename CharT>
struct EncodedScalar {
  CharT units[kMaxUnitsPerScalar<CharT>] = {};
  std::uint8_t length = 0;

  constexpr EncodedScalar() noexcept = default;
  constexpr explicit EncodedScalar(char32_t c) noexcept : length(static_cast<std::uint8_t>(EncodeScalar(c, units))) {}

  // Whether [p, last) starts with it.
  constexpr bool At(const CharT* p, const CharT* last) const noexcept {
    if (last - p < length) return false;
    for (std::uint8_t i = 0; i < length; ++i)
      if (p[i] != units[i]) return false;
    return true;
  }
  friend constexpr bool operator==(const EncodedScalar& a, const EncodedScalar& b) noexcept {
    if (a.length != b.length) return false;
    for (std::uint8_t i = 0; i < a.length; ++i)
      if (a.units[i] != b.units[i]) return false;
    return true;
  }
};

// Up to N scalar values held in place (a style's texts of infinity and
// NaN, a currency form's symbol and patterns): longer texts are cut to N,
// which the types that hold them refuse first.
template <std::size_t N>
struct HeldText {
  char32_t units[N] = {};
  std::uint8_t length = 0;

  constexpr std::u32string_view View() const noexcept { return {units, length}; }
  static constexpr HeldText Of(std::u32string_view text) noexcept {
    HeldText held;
    for (std::size_t i = 0; i < text.size() && i < N; ++i) held.units[i] = text[i];
    held.length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    return held;
  }
};

}  // namespace grouping::detail
