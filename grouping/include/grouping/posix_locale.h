// Styles from C locales (POSIX locale_t): what printf's ' flag writes under
// the locale.
// Stable interface.
//
//   grouping::Style user = grouping::StyleFromUserPosixLocale();  // the environment's
//   grouping::Style swiss = grouping::StyleFromPosixLocale("de_CH.UTF-8");
//
// Read: LC_NUMERIC's thousands separator, decoded from LC_CTYPE's codeset
// into one code point (none when it is empty), and its grouping with the
// C meaning (sizes from the units outward, the last repeating unless
// CHAR_MAX ends the grouping, empty for none), and its decimal point,
// decoded the same way (one code point, never empty). Digits are ASCII, the
// minus sign is "-" and infinity and NaN are "inf" and "nan", as printf
// writes them in every locale. Throws LocaleError: Unavailable
// when the locale cannot be opened, Unsupported when its data is not a Style.
#pragma once

#include <locale.h>

#include <string>
#include <string_view>

#include "grouping/locale_error.h"
#include "grouping/style.h"

namespace grouping {

// The user's locale, as the environment sets it for a program that calls
// setlocale(LC_ALL, ""): LC_ALL, else LC_NUMERIC (LC_CTYPE for the
// codeset), else LANG, else "C". A LocaleError names the locale the
// environment chose ("LC_NUMERIC=...;LC_CTYPE=..." when the two categories
// differ) and says which variables chose it.
Style StyleFromUserPosixLocale();

// `name` as setlocale takes it; "" is the environment's locale, as
// StyleFromUserPosixLocale reads it. A null name is no locale: LocaleError,
// Unavailable.
Style StyleFromPosixLocale(const char* name);

// The same for a name with a length. A std::string is read in place; a view,
// which need not be terminated, is copied. A NUL within the name, which would
// end it early for the C library, is refused: LocaleError, Unavailable.
Style StyleFromPosixLocale(const std::string& name);
Style StyleFromPosixLocale(std::string_view name);

// A locale the caller has opened, with LC_NUMERIC and LC_CTYPE from the same
// locale; LC_GLOBAL_LOCALE stands for the process's global locale as
// setlocale last set it (and is what uselocale(0) returns in a thread that
// chose no locale of its own). A null locale_t is no locale: LocaleError,
// Unavailable. `name` is only used in error messages.
Style StyleFromPosixLocale(locale_t locale, const std::string& name);

}  // namespace grouping
