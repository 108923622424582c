// What the ICU comparisons share: an ICU number format closed when its
// owner goes, and UTF-16 units shown as hexadecimal in messages.
#pragma once

#include <unicode/unum.h>

#include <cstdio>
#include <memory>
#include <string>

namespace testref {

struct FormatCloser {
  void operator()(UNumberFormat* format) const noexcept { unum_close(format); }
};
using IcuFormat = std::unique_ptr<UNumberFormat, FormatCloser>;

inline std::string Units(const std::u16string& text) {
  std::string shown;
  for (char16_t unit : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X ", static_cast<unsigned>(unit));
    shown += hex;
  }
  return shown;
}

}  // namespace testref
