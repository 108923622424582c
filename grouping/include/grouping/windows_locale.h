// A grouping style from a Windows locale's number settings.
// Stable interface.
//
//   const grouping::Style style = grouping::StyleFromWindowsLocale(L"hi-IN");
//   const grouping::Formatter<wchar_t> formatter(style);
//
// Reads, through GetLocaleInfoEx, the thousands separator, the group sizes,
// the negative sign with the negative number pattern, the native digits
// when the locale substitutes them, the decimal separator, and the texts of
// infinity, negative infinity and NaN. A locale the system does not know, or
// whose settings a Style cannot write (a separator of two or more code
// points, a grouping other than threes or Indian twos, a sign after the
// digits or parentheses), throws LocaleError naming the locale and the
// setting: nothing is replaced by a default.
//
// Windows only: the library grouping::windows (target grouping_windows).
#pragma once

#include <string>
#include <string_view>

#include "grouping/locale_error.h"
#include "grouping/style.h"

namespace grouping {

// The style of `localeName` ("de-DE"), as GetLocaleInfoEx takes the name.
// L"" is not the user's locale (Windows takes it for the invariant one):
// that is StyleFromUserWindowsLocale. A null name is no locale:
// LocaleError, Unavailable.
Style StyleFromWindowsLocale(const wchar_t* localeName);

// The same for a name with a length. A std::wstring is read in place; a
// view, which need not be terminated, is copied. A NUL within the name,
// which would end it early for Windows, is refused: LocaleError,
// Unavailable.
Style StyleFromWindowsLocale(const std::wstring& localeName);
Style StyleFromWindowsLocale(std::wstring_view localeName);

// The user's default locale (LOCALE_NAME_USER_DEFAULT), with any settings
// the user changed.
Style StyleFromUserWindowsLocale();

}  // namespace grouping
