// What the C locale adapters share: the locale's multibyte texts decoded
// into code points, C's grouping strings read as group sizes, the locale
// made the thread's for a scope, and where the environment takes a
// category's locale from.
#pragma once

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/locale_error.h"
#include "grouping/style.h"

#if !defined(__STDC_ISO_10646__)
#error "locale texts are decoded through wchar_t, which must hold Unicode code points"
#endif

namespace grouping::posix_text {

// Makes `locale` the calling thread's for the scope: mbrtowc has no _l form.
class ThreadLocaleScope {
 public:
  explicit ThreadLocaleScope(locale_t locale) : previous_(uselocale(locale)) {}
  ~ThreadLocaleScope() { uselocale(previous_); }
  ThreadLocaleScope(const ThreadLocaleScope&) = delete;
  ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

 private:
  locale_t previous_;
};

inline std::string Quoted(std::string_view bytes) {
  std::string text = "\"";
  for (char raw : bytes) {
    const auto c = static_cast<unsigned char>(raw);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      text += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 0xF];
    }
  }
  return text + "\"";
}

inline std::string GroupingText(std::string_view grouping) {
  std::string text;
  for (char size : grouping) {
    if (!text.empty()) text += ';';
    // -1 for CHAR_MAX, as locale sources and `locale -k` write it.
    text += size == CHAR_MAX || size < 0 ? "-1" : std::to_string(static_cast<int>(size));
  }
  return text.empty() ? "(empty)" : text;
}

// The separator's code points, decoded as the locale's multibyte text: the
// whole string with one conversion state, up to and with its terminator.
// Some of the C library's decoders hold a character back until they see
// what follows it (TCVN5712-1 waits for a combining mark) and give it only
// then, at the terminator for the last one; some give two code points for
// one byte sequence (BIG5-HKSCS). A step of mbrtowc at a time would lose
// both.
inline std::u32string DecodeText(locale_t locale, const std::string& name, const char* bytes, const char* what) {
  ThreadLocaleScope scope(locale);
  std::mbstate_t state{};
  const char* in = bytes;
  const std::size_t count = std::mbsrtowcs(nullptr, &in, 0, &state);
  if (count == static_cast<std::size_t>(-1))
    throw LocaleError(
        LocaleErrorKind::Unsupported, name,
        std::string(what) + " " + Quoted(bytes) + " is not valid text in codeset " + nl_langinfo_l(CODESET, locale));
  std::vector<wchar_t> wide(count + 1);
  state = std::mbstate_t{};
  in = bytes;
  std::mbsrtowcs(wide.data(), &in, wide.size(), &state);
  std::u32string points;
  for (std::size_t i = 0; i < count; ++i) points += static_cast<char32_t>(wide[i]);
  return points;
}

inline std::string CodePointText(char32_t point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(point));
  return text;
}

// One code point of the locale's text (`what` names it in messages), or none
// when the text is empty.
inline std::optional<char32_t> DecodeOne(locale_t locale, const std::string& name, const char* bytes,
                                         const char* what) {
  const std::u32string points = DecodeText(locale, name, bytes, what);
  if (points.empty()) return std::nullopt;
  if (points.size() > 1)
    throw LocaleError(LocaleErrorKind::Unsupported, name,
                      std::string(what) + " " + Quoted(bytes) + " is " + std::to_string(points.size()) +
                          " code points; a style has one");
  // The C library's UTF-8 decoder takes sequences up to U+7FFFFFFF.
  if (!detail::IsScalarValue(points[0]))
    throw LocaleError(LocaleErrorKind::Unsupported, name,
                      std::string(what) + " " + Quoted(bytes) + " is " + CodePointText(points[0]) + " in codeset " +
                          nl_langinfo_l(CODESET, locale) + ", " +
                          (points[0] > 0x10FFFF ? "beyond U+10FFFF, the last Unicode code point"
                                                : "a surrogate code point, which is no character"));
  return points[0];
}

// C's grouping string: each byte a size, from the units outward; the string's
// end repeats the last size, and CHAR_MAX (or any size below 1) ends grouping.
inline Style WithGrouping(const Style& style, const std::string& name, std::string_view grouping) {
  std::vector<int> sizes;
  bool lastRepeats = true;
  for (char size : grouping) {
    if (size == CHAR_MAX || size <= 0) {
      lastRepeats = false;
      break;
    }
    sizes.push_back(size);
  }
  try {
    return style.WithGroupSizes(GroupSizes::FromList(sizes, lastRepeats));
  } catch (const StyleError& error) {
    throw LocaleError(LocaleErrorKind::Unsupported, name, "grouping " + GroupingText(grouping) + ": " + error.what());
  }
}

// Frees a locale this adapter opened.
class OwnedLocale {
 public:
  explicit OwnedLocale(locale_t locale) : locale_(locale) {}
  ~OwnedLocale() { freelocale(locale_); }
  OwnedLocale(const OwnedLocale&) = delete;
  OwnedLocale& operator=(const OwnedLocale&) = delete;

 private:
  locale_t locale_;
};

// A name the C library would read to its first NUL names another locale.
inline void CheckNoNul(std::string_view name) {
  if (name.find('\0') != std::string_view::npos)
    throw LocaleError(LocaleErrorKind::Unavailable, std::string(name),
                      "a NUL byte within the name, which no locale name has");
}

// Where the environment takes one category's locale from, as setlocale
// does: LC_ALL, else the category's own variable, else LANG, each only when
// set and not empty; "C" when none is.
struct CategoryChoice {
  std::string name;
  std::string variable;  // empty when no variable sets it
};

inline CategoryChoice ChoiceFor(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return {value, variable};
  }
  return {"C", ""};
}

// The thousands separator (none when empty) into a style.
inline Style WithSeparator(const Style& style, const std::string& name, const char* bytes, locale_t locale) {
  const std::optional<char32_t> separator = DecodeOne(locale, name, bytes, "thousands separator");
  if (!separator) return style.WithoutSeparator();
  try {
    return style.WithSeparator(*separator);
  } catch (const StyleError& error) {
    throw LocaleError(LocaleErrorKind::Unsupported, name, error.what());
  }
}

// The decimal point, which printf writes before every fraction: one code
// point, never empty.
inline Style WithDecimalPoint(const Style& style, const std::string& name, const char* bytes, locale_t locale) {
  const std::optional<char32_t> point = DecodeOne(locale, name, bytes, "decimal point");
  if (!point) throw LocaleError(LocaleErrorKind::Unsupported, name, "decimal point is empty");
  try {
    return style.WithDecimalSeparator(*point);
  } catch (const StyleError& error) {
    throw LocaleError(LocaleErrorKind::Unsupported, name, error.what());
  }
}

}  // namespace grouping::posix_text
