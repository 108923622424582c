// UTF-16 and UTF-32 to UTF-8, for comparing the texts of the peers that
// write other code units with the library's UTF-8; and a text with every
// code point outside printable ASCII named, for the notices.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grouping_bench {

inline void AppendUtf8(std::string& out, char32_t c) {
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

inline std::string ToUtf8(const char16_t* units, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
    AppendUtf8(out, c);
  }
  return out;
}

// UTF-32 (a 32-bit wchar_t's text) to UTF-8.
inline std::string ToUtf8(const wchar_t* units, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) AppendUtf8(out, static_cast<char32_t>(units[i]));
  return out;
}

inline std::string ToUtf8(const char* units, std::size_t count) { return std::string(units, count); }

template <typename CharT>
std::string ToUtf8(std::basic_string_view<CharT> text) {
  return ToUtf8(text.data(), text.size());
}

std::u32string Decode(std::string_view utf8);

// "U+202F".
std::string CodePointName(char32_t c);

// The text with every code point outside printable ASCII as <U+XXXX>, so
// that a separator that prints as a space shows which one it is.
std::string Visible(std::string_view utf8);

// Where a text first departs from the expected one.
std::string HowItDiffers(std::string_view got, std::string_view expected);

}  // namespace grouping_bench
