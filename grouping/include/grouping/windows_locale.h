// A grouping style from a Windows locale's number settings, and a currency
// form from its currency settings.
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

#include "grouping/currency.h"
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

// ---- Currency forms: what GetCurrencyFormatEx writes under the locale.
//
//   grouping::Currency euros = grouping::CurrencyFromWindowsLocale(L"de-DE");  // -1.234,56 €
//   grouping::Currency code = grouping::CurrencyFromWindowsLocale(
//       L"de-DE", grouping::WindowsCurrencyForm::International);               // -1.234,56 EUR
//
// Reads the symbol (LOCALE_SCURRENCY), the positive and negative patterns
// (LOCALE_ICURRENCY, 4 of them, and LOCALE_INEGCURR, 16, with
// LOCALE_SNEGATIVESIGN where they write a sign), the fraction digits
// (LOCALE_ICURRDIGITS), the monetary decimal and thousands separators and
// group sizes (LOCALE_SMONDECIMALSEP, LOCALE_SMONTHOUSANDSEP,
// LOCALE_SMONGROUPING), the native digits as the style above does, and
// the texts of infinity and NaN for doubles. Amounts given with more
// fraction digits are rounded half away from zero, as GetCurrencyFormatEx
// rounds the decimal text it is given (Rounding::HalfUp).
//
// What a currency form cannot write throws LocaleError, Unsupported, naming
// the setting and its value: a pattern number beyond the system's, more
// than 18 fraction digits, a symbol of more than 16 code points or with a
// digit in it, a separator of two or more code points, a sign that is
// empty where the pattern writes one or holds a digit, "#" or "¤" (which a
// pattern reads as the amount and the symbol), and LOCALE_ILZERO 0 (".5",
// where a style always writes the zero before the decimal separator).

// The local form, with the symbol people write ("$", "€"), or the
// international one: the same patterns with the ISO 4217 code
// (LOCALE_SINTLSYMBOL: "USD1,234.56", since GetCurrencyFormatEx puts no
// space of its own) and LOCALE_IINTLCURRDIGITS fraction digits.
enum class WindowsCurrencyForm {
  Local,
  International,
};

// The names as the styles above take them: a null name is no locale
// (LocaleError, Unavailable), L"" the invariant locale.
Currency CurrencyFromWindowsLocale(const wchar_t* localeName, WindowsCurrencyForm form = WindowsCurrencyForm::Local);
Currency CurrencyFromWindowsLocale(const std::wstring& localeName,
                                   WindowsCurrencyForm form = WindowsCurrencyForm::Local);
Currency CurrencyFromWindowsLocale(std::wstring_view localeName, WindowsCurrencyForm form = WindowsCurrencyForm::Local);

// The user's default locale, with any settings the user changed.
Currency CurrencyFromUserWindowsLocale(WindowsCurrencyForm form = WindowsCurrencyForm::Local);

}  // namespace grouping
