// What the C library itself writes under a locale: printf's ' flag, its
// bytes decoded from the locale's codeset into code points.
#pragma once

#include <locale.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

namespace testref {

inline std::u32string DecodedUnder(locale_t locale, std::string_view bytes) {
  const locale_t previous = uselocale(locale);
  std::u32string points;
  std::mbstate_t state{};
  while (!bytes.empty()) {
    wchar_t point = 0;
    const std::size_t used = std::mbrtowc(&point, bytes.data(), bytes.size(), &state);
    if (used == 0 || used > bytes.size()) {
      points += U'\uFFFD';  // shows in the comparison instead of stopping it
      used == 0 ? bytes.remove_prefix(1) : bytes.remove_prefix(bytes.size());
      continue;
    }
    points += static_cast<char32_t>(point);
    bytes.remove_prefix(used);
  }
  uselocale(previous);
  return points;
}

inline std::u32string PrintfGrouped(locale_t locale, std::int64_t value) {
  const locale_t previous = uselocale(locale);
  char bytes[64];
// The ' flag is POSIX, not ISO C++, which the compiler checks formats by.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
  const int length = std::snprintf(bytes, sizeof bytes, "%'lld", static_cast<long long>(value));
#pragma GCC diagnostic pop
  uselocale(previous);
  return DecodedUnder(locale, std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0));
}

}  // namespace testref
