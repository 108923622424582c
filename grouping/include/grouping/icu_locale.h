// A style, or a currency form, from an ICU locale (built when the machine
// has ICU).
// Stable interface.
//
//   const grouping::Style hindi = grouping::StyleFromIcuLocale("hi@numbers=deva");
//   const grouping::Style user = grouping::StyleFromUserIcuLocale();
//
// Reads what the locale's decimal format writes for an integer: its grouping
// separator, primary and secondary group sizes, its minimum grouping digits as
// the locale's data gives them, the digits of its numbering system, the
// text before a negative number (with any direction marks), and its decimal
// separator and symbols of infinity and NaN. Throws LocaleError:
// Unavailable for a name ICU has no data for (it would otherwise use its
// default locale) or cannot open, Unsupported for a locale whose numbers a
// Style cannot write (naming what and its value). A name ICU knows only in
// part ("de_XX") gets the data ICU itself formats with for it ("de").
#pragma once

#include <string>
#include <string_view>

#include "grouping/currency.h"
#include "grouping/locale_error.h"
#include "grouping/style.h"

namespace grouping {

// The locale of an ICU locale id. "" is ICU's root locale, as ICU takes
// it, not the user's: that is StyleFromUserIcuLocale. A null id is no
// locale: LocaleError, Unavailable.
Style StyleFromIcuLocale(const char* localeId);

// The same for an id with a length. A std::string is read in place; a view,
// which need not be terminated, is copied. A NUL within the id, which would
// end it early for ICU, is refused: LocaleError, Unavailable.
Style StyleFromIcuLocale(const std::string& localeId);
Style StyleFromIcuLocale(std::string_view localeId);

// ICU's default locale (uloc_getDefault): the one ICU derives from the
// environment (LC_ALL, LC_MESSAGES, LANG) unless the program set another.
Style StyleFromUserIcuLocale();

// ---- Currency forms: what ICU's currency formats write.
//
//   const grouping::Currency euros = grouping::CurrencyFromIcuLocale("de_DE");         // -1.234,56 €
//   const grouping::Currency dollars = grouping::CurrencyFromIcuLocale("de_CH", "USD");  // $-1’234.56
//   const grouping::Currency accounting =
//       grouping::CurrencyFromIcuLocale("en_US", nullptr, grouping::IcuCurrencyForm::Accounting);  // ($1,234.56)
//
// Read from the locale's currency format of the form, for the currency
// named by its ISO 4217 code ("USD", "EUR", "JPY", "BHD") or, without one,
// the locale's own (the region's, or an "@currency=" keyword in the id):
// the symbol ICU writes for that currency in that locale, the text ICU
// writes around a positive and a negative amount, taken as the patterns
// (the U+00A0 ICU puts between a symbol that ends in a letter and the
// digits among it: "USD 1,234.56"), the currency's fraction digits and the
// format's rounding, and the number's style: the monetary grouping and
// decimal separators, group sizes, the minimum grouping digits of the
// locale's data (as StyleFromIcuLocale reads them), digits, infinity and
// NaN. Throws LocaleError: Unavailable for a locale as StyleFromIcuLocale
// does, and for a code that is not three capital letters or that ICU does
// not know; Unsupported for a locale with no currency of its own when no
// code is given ("en", "es_419": a language without a country, or "en_AQ",
// where there is none), and for a format a Currency cannot write (a
// rounding increment, significant digits, a symbol with a digit, a pattern
// longer than a Currency holds), naming what and its value.
enum class IcuCurrencyForm {
  Standard,    // UNUM_CURRENCY: "$1,234.56", "-$1,234.56"
  Accounting,  // UNUM_CURRENCY_ACCOUNTING: "($1,234.56)" where the locale's data has it
  Iso,         // UNUM_CURRENCY_ISO: the code for the symbol, "USD 1,234.56"
};

Currency CurrencyFromIcuLocale(const char* localeId, const char* isoCode = nullptr,
                               IcuCurrencyForm form = IcuCurrencyForm::Standard);
Currency CurrencyFromIcuLocale(const std::string& localeId, const char* isoCode = nullptr,
                               IcuCurrencyForm form = IcuCurrencyForm::Standard);
Currency CurrencyFromIcuLocale(std::string_view localeId, const char* isoCode = nullptr,
                               IcuCurrencyForm form = IcuCurrencyForm::Standard);

// ICU's default locale, as StyleFromUserIcuLocale takes it.
Currency CurrencyFromUserIcuLocale(const char* isoCode = nullptr, IcuCurrencyForm form = IcuCurrencyForm::Standard);

}  // namespace grouping
