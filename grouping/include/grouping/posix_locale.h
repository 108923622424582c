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

#include "grouping/currency.h"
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

// ---- Currency forms: what strfmon writes under the locale.
//
//   grouping::Currency dollars = grouping::CurrencyFromPosixLocale("en_US.UTF-8");  // -$1,234.56
//   grouping::Currency accounting = grouping::CurrencyFromPosixLocale(
//       "de_DE.UTF-8", grouping::PosixCurrencyForm::LocalAccounting);                  // (1.234,56 €)
//
// Read from LC_MONETARY (LC_CTYPE for the codeset): the currency symbol
// (local) or the first three letters of int_curr_symbol (international),
// the monetary separators and grouping, frac_digits or int_frac_digits,
// positive_sign and negative_sign, and where the symbol, the sign and the
// space between them go (*_cs_precedes, *_sep_by_space, *_sign_posn, the
// int_ ones for the international form), put into the patterns of a
// Currency as POSIX describes them and strfmon writes them. The accounting
// forms write negative amounts in parentheses, as strfmon's "(" flag does.
// Throws LocaleError: Unavailable when the locale cannot be opened,
// Unsupported when its monetary data is not a currency form (the C locale,
// whose fields are unspecified, among them).
enum class PosixCurrencyForm {
  Local,                    // strfmon's %n
  International,            // %i
  LocalAccounting,          // %(n
  InternationalAccounting,  // %(i
};

// The environment's LC_MONETARY, as setlocale(LC_ALL, "") sets it.
Currency CurrencyFromUserPosixLocale(PosixCurrencyForm form = PosixCurrencyForm::Local);

// `name` as setlocale takes it ("" is the environment's); null is no locale.
Currency CurrencyFromPosixLocale(const char* name, PosixCurrencyForm form = PosixCurrencyForm::Local);
Currency CurrencyFromPosixLocale(const std::string& name, PosixCurrencyForm form = PosixCurrencyForm::Local);

// A locale the caller opened with LC_MONETARY and LC_CTYPE, or
// LC_GLOBAL_LOCALE; `name` is only used in error messages.
Currency CurrencyFromPosixLocale(locale_t locale, const std::string& name,
                                 PosixCurrencyForm form = PosixCurrencyForm::Local);

}  // namespace grouping
