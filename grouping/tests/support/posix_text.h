// What the C library itself writes under a locale: printf's ' flag, its
// bytes decoded from the locale's codeset into code points.
#pragma once

#include <locale.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace testref {

// The whole text decoded with one conversion state, up to and with its
// terminator: some decoders hold a character back until they see what
// follows it, the last one until the end. Text that does not decode is
// U+FFFD, which shows in the comparison instead of stopping it.
inline std::u32string DecodedUnder(locale_t locale, std::string_view bytes) {
  const locale_t previous = uselocale(locale);
  const std::string text(bytes);
  const char* in = text.c_str();
  std::mbstate_t state{};
  const std::size_t count = std::mbsrtowcs(nullptr, &in, 0, &state);
  std::vector<wchar_t> wide(count == static_cast<std::size_t>(-1) ? 0 : count + 1);
  if (!wide.empty()) {
    in = text.c_str();
    state = std::mbstate_t{};
    std::mbsrtowcs(wide.data(), &in, wide.size(), &state);
  }
  uselocale(previous);
  if (wide.empty()) return U"\uFFFD";
  std::u32string points;
  for (std::size_t i = 0; i < count; ++i) points += static_cast<char32_t>(wide[i]);
  return points;
}

// printf's "%'lld" under the locale, in its codeset's bytes.
inline std::string PrintfGroupedBytes(locale_t locale, std::int64_t value) {
  const locale_t previous = uselocale(locale);
  char bytes[64];
// The ' flag is POSIX, not ISO C++, which the compiler checks formats by.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
  const int length = std::snprintf(bytes, sizeof bytes, "%'lld", static_cast<long long>(value));
#pragma GCC diagnostic pop
  uselocale(previous);
  return std::string(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
}

inline std::u32string PrintfGrouped(locale_t locale, std::int64_t value) {
  return DecodedUnder(locale, PrintfGroupedBytes(locale, value));
}

// printf's "%'.*f" under the locale.
inline std::u32string PrintfGroupedFixed(locale_t locale, double value, int digits) {
  const locale_t previous = uselocale(locale);
  char bytes[2048];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
  const int length = std::snprintf(bytes, sizeof bytes, "%'.*f", digits, value);
#pragma GCC diagnostic pop
  uselocale(previous);
  return DecodedUnder(locale, std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0));
}

}  // namespace testref
