// UTF-16 to UTF-8, for comparing the texts of UTF-16 peers.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Encodes each code point in one to four bytes by its size, leading byte first: U+202F takes the
// third branch and gives E2 80 AF.
inline std::string ToUtf8(const char16_t* units, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = units[i];
    // Joins a surrogate pair and consumes its second unit: D83D DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600. The bound on i keeps the read inside the array.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace bench
