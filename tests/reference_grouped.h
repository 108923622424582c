// An obviously correct grouped conversion to check the fast one against:
// the plain decimal digits from std::to_chars, with the separator inserted
// before every third digit counted from the right.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace testref {

// Writes the grouped text of `value` into `out` (room for 20 units) and
// returns its length.
inline std::size_t ReferenceGrouped(std::int64_t value, char16_t separator, char16_t* out) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const char* first = digits[0] == '-' ? digits + 1 : digits;
  std::size_t length = 0;
  if (first != digits) out[length++] = u'-';
  for (const char* p = first; p != end; ++p) {
    if (p != first && (end - p) % 3 == 0) out[length++] = separator;
    out[length++] = static_cast<char16_t>(*p);
  }
  return length;
}

inline std::u16string ReferenceGrouped(std::int64_t value, char16_t separator) {
  char16_t units[20];
  return std::u16string(units, ReferenceGrouped(value, separator, units));
}

// ASCII as it stands, anything else as \uXXXX, for failure messages.
inline std::string Printable(std::u16string_view units) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char16_t unit : units) {
    if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
    }
  }
  return out;
}

}  // namespace testref
