/*
 * Builds a Style from a C locale's numeric texts, decoded in that locale's own codeset. A locale
 * given by name is opened with newlocale, one given as a handle is read directly or, for the
 * global locale, through a copy, and all of them end in ReadStyle. Locales opened or copied here
 * are freed on return or exception; a caller's handle stays the caller's. Failures leave as
 * LocaleError with the name to show, and the environment's path catches that error to add which
 * variables chose the locale.
 */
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
#include "posix_text.h"

namespace grouping {
namespace {

using posix_text::CategoryChoice;
using posix_text::CheckNoNul;
using posix_text::ChoiceFor;
using posix_text::OwnedLocale;
using posix_text::WithDecimalPoint;
using posix_text::WithGrouping;
using posix_text::WithSeparator;

Style ReadStyle(locale_t locale, const std::string& name) {
  const char* separator = nl_langinfo_l(THOUSEP, locale);
  // The view ends at the terminating NUL, where C repeats the last size: bytes 3, 2 write 1234567
  // as 12,34,567, while 3, CHAR_MAX write 1234,567.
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
  // LC_CTYPE is opened along with LC_NUMERIC because it sets the codeset the separator and decimal
  // point are decoded in.
  const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    // Saved first, since building the message may change errno.
    const int error = errno;
    throw LocaleError(
        LocaleErrorKind::Unavailable, shownName,
        error == ENOENT ? std::string("not installed") : std::string("cannot be opened: ") + std::strerror(error));
  }
  // Owned before the read, which may throw.
  const OwnedLocale owned(locale);
  return ReadStyle(locale, shownName);
}

// The environment's locale for the messages: the name it resolves to (a
// composite "LC_NUMERIC=...;LC_CTYPE=..." when the two categories differ),
// and which variables it came from.
struct EnvironmentLocale {
  std::string name;
  std::string origin;
};

// Serves messages only; newlocale resolves "" by itself. With LC_ALL unset, LC_NUMERIC=de_DE and
// LANG=en_US, the name is "LC_NUMERIC=de_DE;LC_CTYPE=en_US" and the origin names LC_NUMERIC and
// LANG.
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
  // One shared variable means one shared name, so it is mentioned once.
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

// Copied because a view need not be terminated; the temporary string lives until the call returns.
Style StyleFromPosixLocale(std::string_view name) {
  CheckNoNul(name);
  return StyleFromPosixLocale(std::string(name).c_str());
}

Style StyleFromUserPosixLocale() {
  const EnvironmentLocale environment = EnvironmentLocaleNow();
  try {
    return OpenAndRead("", environment.name);
  } catch (const LocaleError& error) {
    // Kind and locale are kept, so callers can still branch on them; only the problem's text
    // grows.
    throw LocaleError(error.Kind(), error.Locale(), error.Problem() + " (" + environment.origin + ")");
  }
}

}  // namespace grouping
