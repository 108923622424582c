// A style from an ICU locale (built when the machine has ICU).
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

}  // namespace grouping
