#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/posix_locale.h"

#if !defined(__STDC_ISO_10646__)
#error "the separator is decoded through wchar_t, which must hold Unicode code points"
#endif

namespace grouping {
namespace {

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

std::string Quoted(std::string_view bytes) {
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

std::string GroupingText(std::string_view grouping) {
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
std::u32string DecodeText(locale_t locale, const std::string& name, const char* bytes, const char* what) {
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

std::string CodePointText(char32_t point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(point));
  return text;
}

// One code point of the locale's text (`what` names it in messages), or none
// when the text is empty.
std::optional<char32_t> DecodeOne(locale_t locale, const std::string& name, const char* bytes, const char* what) {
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

Style WithSeparator(const Style& style, const std::string& name, const char* bytes, locale_t locale) {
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
Style WithDecimalPoint(const Style& style, const std::string& name, const char* bytes, locale_t locale) {
  const std::optional<char32_t> point = DecodeOne(locale, name, bytes, "decimal point");
  if (!point) throw LocaleError(LocaleErrorKind::Unsupported, name, "decimal point is empty");
  try {
    return style.WithDecimalSeparator(*point);
  } catch (const StyleError& error) {
    throw LocaleError(LocaleErrorKind::Unsupported, name, error.what());
  }
}

// C's grouping string: each byte a size, from the units outward; the string's
// end repeats the last size, and CHAR_MAX (or any size below 1) ends grouping.
Style WithGrouping(const Style& style, const std::string& name, std::string_view grouping) {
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
void CheckNoNul(std::string_view name) {
  if (name.find('\0') != std::string_view::npos)
    throw LocaleError(LocaleErrorKind::Unavailable, std::string(name),
                      "a NUL byte within the name, which no locale name has");
}

Style ReadStyle(locale_t locale, const std::string& name) {
  const char* separator = nl_langinfo_l(THOUSEP, locale);
  const std::string_view grouping = nl_langinfo_l(GROUPING, locale);
  const Style separated = WithSeparator(Style(), name, separator, locale);
  const Style style = WithDecimalPoint(separated, name, nl_langinfo_l(RADIXCHAR, locale), locale);
  // Without a separator the sizes change nothing in the text.
  if (!style.HasSeparator()) return style;
  return WithGrouping(style, name, grouping);
}

// `name` opened for the two categories read; `shownName` is what messages
// call it.
Style OpenAndRead(const char* name, const std::string& shownName) {
  const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    const int error = errno;
    throw LocaleError(
        LocaleErrorKind::Unavailable, shownName,
        error == ENOENT ? std::string("not installed") : std::string("cannot be opened: ") + std::strerror(error));
  }
  const OwnedLocale owned(locale);
  return ReadStyle(locale, shownName);
}

// Where the environment takes one category's locale from, as setlocale
// does: LC_ALL, else the category's own variable, else LANG, each only when
// set and not empty; "C" when none is.
struct CategoryChoice {
  std::string name;
  std::string variable;  // empty when no variable sets it
};

CategoryChoice ChoiceFor(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return {value, variable};
  }
  return {"C", ""};
}

// The environment's locale for the messages: the name it resolves to (a
// composite "LC_NUMERIC=...;LC_CTYPE=..." when the two categories differ),
// and which variables it came from.
struct EnvironmentLocale {
  std::string name;
  std::string origin;
};

EnvironmentLocale EnvironmentLocaleNow() {
  const CategoryChoice numeric = ChoiceFor("LC_NUMERIC");
  const CategoryChoice ctype = ChoiceFor("LC_CTYPE");
  const auto from = [](const CategoryChoice& choice) {
    return choice.variable.empty() ? std::string("by default") : "from " + choice.variable;
  };
  if (numeric.variable.empty() && ctype.variable.empty())
    return {"C", "the environment's locale: no variable sets one"};
  const std::string name =
      numeric.name == ctype.name ? numeric.name : "LC_NUMERIC=" + numeric.name + ";LC_CTYPE=" + ctype.name;
  if (numeric.variable == ctype.variable) return {name, "the environment's locale, " + from(numeric)};
  return {name, "the environment's locale, LC_NUMERIC " + from(numeric) + " and LC_CTYPE " + from(ctype)};
}

}  // namespace

Style StyleFromPosixLocale(locale_t locale, const std::string& name) {
  if (locale == static_cast<locale_t>(nullptr))
    throw LocaleError(LocaleErrorKind::Unavailable, name, "no locale given (a null locale_t)");
  if (locale != LC_GLOBAL_LOCALE) return ReadStyle(locale, name);
  // The _l functions take no LC_GLOBAL_LOCALE: a copy of the global locale,
  // as it is now, is read instead.
  const locale_t global = duplocale(LC_GLOBAL_LOCALE);
  if (global == static_cast<locale_t>(nullptr)) {
    const int error = errno;
    throw LocaleError(LocaleErrorKind::Unavailable, name,
                      std::string("the process's global locale cannot be copied: ") + std::strerror(error));
  }
  const OwnedLocale owned(global);
  return ReadStyle(global, name);
}

Style StyleFromPosixLocale(const char* name) {
  if (name == nullptr) throw LocaleError(LocaleErrorKind::Unavailable, "", "no locale given (a null name)");
  if (*name == '\0') return StyleFromUserPosixLocale();
  return OpenAndRead(name, name);
}

Style StyleFromPosixLocale(const std::string& name) {
  CheckNoNul(name);
  return StyleFromPosixLocale(name.c_str());
}

Style StyleFromPosixLocale(std::string_view name) {
  CheckNoNul(name);
  return StyleFromPosixLocale(std::string(name).c_str());
}

Style StyleFromUserPosixLocale() {
  const EnvironmentLocale environment = EnvironmentLocaleNow();
  try {
    return OpenAndRead("", environment.name);
  } catch (const LocaleError& error) {
    throw LocaleError(error.Kind(), error.Locale(), error.Problem() + " (" + environment.origin + ")");
  }
}

}  // namespace grouping
