// Currency forms from C locales' LC_MONETARY: the fields strfmon reads,
// put into a Currency's patterns.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "grouping/currency.h"
#include "grouping/posix_locale.h"
#include "posix_text.h"

namespace grouping {
namespace {

using posix_text::CategoryChoice;
using posix_text::ChoiceFor;
using posix_text::DecodeText;
using posix_text::OwnedLocale;
using posix_text::WithDecimalPoint;
using posix_text::WithGrouping;
using posix_text::WithSeparator;

// The langinfo items of one form's fields.
struct FieldItems {
  nl_item symbol;
  nl_item fractionDigits;
  nl_item positiveCsPrecedes;
  nl_item positiveSepBySpace;
  nl_item positiveSignPosn;
  nl_item negativeCsPrecedes;
  nl_item negativeSepBySpace;
  nl_item negativeSignPosn;
};

constexpr FieldItems kLocalItems = {CURRENCY_SYMBOL, FRAC_DIGITS,   P_CS_PRECEDES,  P_SEP_BY_SPACE,
                                    P_SIGN_POSN,     N_CS_PRECEDES, N_SEP_BY_SPACE, N_SIGN_POSN};
constexpr FieldItems kInternationalItems = {INT_CURR_SYMBOL, INT_FRAC_DIGITS,   INT_P_CS_PRECEDES,  INT_P_SEP_BY_SPACE,
                                            INT_P_SIGN_POSN, INT_N_CS_PRECEDES, INT_N_SEP_BY_SPACE, INT_N_SIGN_POSN};

// A one-byte field: its value, or a LocaleError naming it where C leaves it
// unspecified (CHAR_MAX) or where it is out of its range.
int SmallField(locale_t locale, const std::string& name, nl_item item, const char* field, int most) {
  // Unspecified is CHAR_MAX in localeconv's lconv, and the byte 0xFF in
  // what nl_langinfo gives.
  const auto value = static_cast<unsigned char>(*nl_langinfo_l(item, locale));
  if (value == CHAR_MAX || value == 0xFF)
    throw LocaleError(LocaleErrorKind::Unsupported, name,
                      std::string("LC_MONETARY leaves ") + field + " unspecified: it describes no currency");
  if (value > most)
    throw LocaleError(LocaleErrorKind::Unsupported, name,
                      std::string(field) + " is " + std::to_string(static_cast<int>(value)) + ", not within 0 to " +
                          std::to_string(most));
  return value;
}

// One sign's pattern, placing the symbol ("¤"), the amount ("#"), the
// sign's text and one space as strfmon does: sign_posn 0 puts parentheses
// around the amount and the symbol, 1 the sign before both, 2 after both, 3
// just before the symbol, 4 just after it; sep_by_space 1 puts the space
// between the symbol and the amount (with the sign, where it stands between
// them), 2 between the sign and the symbol where they are next to each
// other. (Where they are not, C's words put the space between the sign and
// the amount; glibc writes none, and neither does this.) Positive amounts
// are never in parentheses, and the accounting forms' positive amounts are
// written as for sign_posn 0, as strfmon's "(" flag writes them.
std::u32string Pattern(bool csPrecedes, int sepBySpace, int signPosn, const std::u32string& sign,
                       const std::u32string& space, bool parentheses) {
  const std::u32string symbol(1, Currency::kSymbol);
  const std::u32string amount(1, Currency::kAmount);
  const auto sep = [&](int which) { return sepBySpace == which ? space : std::u32string(); };
  if (signPosn == 0) {
    const std::u32string inner = csPrecedes ? symbol + sep(1) + amount : amount + sep(1) + symbol;
    return parentheses ? U"(" + inner + U")" : inner;
  }
  if (csPrecedes) {
    switch (signPosn) {
      case 1:
      case 3: return sign + sep(2) + symbol + sep(1) + amount;
      case 2: return symbol + sep(1) + amount + sign;
      default: return symbol + sep(2) + sign + sep(1) + amount;  // 4
    }
  }
  switch (signPosn) {
    case 1: return sign + amount + sep(1) + symbol;
    case 3: return amount + sep(1) + sign + sep(2) + symbol;
    default: return amount + sep(1) + symbol + sep(2) + sign;  // 2 and 4
  }
}

Currency ReadCurrency(locale_t locale, const std::string& name, PosixCurrencyForm form) {
  const bool international =
      form == PosixCurrencyForm::International || form == PosixCurrencyForm::InternationalAccounting;
  const bool accounting =
      form == PosixCurrencyForm::LocalAccounting || form == PosixCurrencyForm::InternationalAccounting;
  const FieldItems& items = international ? kInternationalItems : kLocalItems;
  const char* const prefix = international ? "int_" : "";
  const auto field = [&](const char* base) { return std::string(prefix) + base; };

  const int fractionDigits =
      SmallField(locale, name, items.fractionDigits, international ? "int_frac_digits" : "frac_digits", 18);
  const bool positiveCsPrecedes =
      SmallField(locale, name, items.positiveCsPrecedes, field("p_cs_precedes").c_str(), 1) != 0;
  const int positiveSep = SmallField(locale, name, items.positiveSepBySpace, field("p_sep_by_space").c_str(), 2);
  const bool negativeCsPrecedes =
      SmallField(locale, name, items.negativeCsPrecedes, field("n_cs_precedes").c_str(), 1) != 0;
  const int negativeSep = SmallField(locale, name, items.negativeSepBySpace, field("n_sep_by_space").c_str(), 2);
  const int positivePosnRead = SmallField(locale, name, items.positiveSignPosn, field("p_sign_posn").c_str(), 4);
  const int negativePosnRead = SmallField(locale, name, items.negativeSignPosn, field("n_sign_posn").c_str(), 4);
  const int positivePosn = accounting ? 0 : positivePosnRead;
  const int negativePosn = accounting ? 0 : negativePosnRead;

  std::u32string symbol = DecodeText(locale, name, nl_langinfo_l(items.symbol, locale), "currency symbol");
  // int_curr_symbol is the ISO 4217 code and the character that C
  // separates it from the amount with; the space here is sep_by_space's.
  std::u32string code = DecodeText(locale, name, nl_langinfo_l(INT_CURR_SYMBOL, locale), "int_curr_symbol");
  if (code.size() == 4) code.resize(3);
  if (international) symbol = code;
  const bool isCode =
      code.size() == 3 && std::all_of(code.begin(), code.end(), [](char32_t c) { return c >= U'A' && c <= U'Z'; });
  const std::u32string positiveSign = DecodeText(locale, name, nl_langinfo_l(POSITIVE_SIGN, locale), "positive sign");
  const std::u32string negativeSign = DecodeText(locale, name, nl_langinfo_l(NEGATIVE_SIGN, locale), "negative sign");

  Style number = WithSeparator(Style(), name, nl_langinfo_l(MON_THOUSANDS_SEP, locale), locale);
  if (number.HasSeparator()) number = WithGrouping(number, name, nl_langinfo_l(MON_GROUPING, locale));
  // An amount of whole units has no decimal point, which its locale may
  // leave empty; the parsers still need one that is not the separator.
  const char* decimalPoint = nl_langinfo_l(MON_DECIMAL_POINT, locale);
  if (fractionDigits > 0 || *decimalPoint != '\0') {
    number = WithDecimalPoint(number, name, decimalPoint, locale);
  } else if (number.HasSeparator() && number.Separator() == U'.') {
    number = number.WithDecimalSeparator(U',');
  }

  const std::u32string space = U" ";
  // Parentheses mark a negative amount: strfmon writes none around a
  // positive one, whatever p_sign_posn says.
  const std::u32string positive = Pattern(positiveCsPrecedes, positiveSep, positivePosn, positiveSign, space, false);
  const std::u32string negative = Pattern(negativeCsPrecedes, negativeSep, negativePosn, negativeSign, space, true);
  try {
    return Currency()
        .WithNumberStyle(number)
        .WithFractionDigits(fractionDigits)
        .WithSymbol(symbol)
        .WithIsoCode(isCode ? code : std::u32string())
        .WithPatterns(positive, negative);
  } catch (const CurrencyError& error) {
    throw LocaleError(LocaleErrorKind::Unsupported, name, error.what());
  }
}

Currency OpenAndReadCurrency(const char* name, const std::string& shownName, PosixCurrencyForm form) {
  const locale_t locale = newlocale(LC_MONETARY_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    const int error = errno;
    throw LocaleError(
        LocaleErrorKind::Unavailable, shownName,
        error == ENOENT ? std::string("not installed") : std::string("cannot be opened: ") + std::strerror(error));
  }
  const OwnedLocale owned(locale);
  return ReadCurrency(locale, shownName, form);
}

}  // namespace

Currency CurrencyFromPosixLocale(locale_t locale, const std::string& name, PosixCurrencyForm form) {
  if (locale == static_cast<locale_t>(nullptr))
    throw LocaleError(LocaleErrorKind::Unavailable, name, "no locale given (a null locale_t)");
  if (locale != LC_GLOBAL_LOCALE) return ReadCurrency(locale, name, form);
  const locale_t global = duplocale(LC_GLOBAL_LOCALE);
  if (global == static_cast<locale_t>(nullptr)) {
    const int error = errno;
    throw LocaleError(LocaleErrorKind::Unavailable, name,
                      std::string("the process's global locale cannot be copied: ") + std::strerror(error));
  }
  const OwnedLocale owned(global);
  return ReadCurrency(global, name, form);
}

Currency CurrencyFromPosixLocale(const char* name, PosixCurrencyForm form) {
  if (name == nullptr) throw LocaleError(LocaleErrorKind::Unavailable, "", "no locale given (a null name)");
  if (*name == '\0') return CurrencyFromUserPosixLocale(form);
  return OpenAndReadCurrency(name, name, form);
}

Currency CurrencyFromPosixLocale(const std::string& name, PosixCurrencyForm form) {
  posix_text::CheckNoNul(name);
  return CurrencyFromPosixLocale(name.c_str(), form);
}

Currency CurrencyFromUserPosixLocale(PosixCurrencyForm form) {
  const CategoryChoice monetary = ChoiceFor("LC_MONETARY");
  const CategoryChoice ctype = ChoiceFor("LC_CTYPE");
  const std::string name =
      monetary.name == ctype.name ? monetary.name : "LC_MONETARY=" + monetary.name + ";LC_CTYPE=" + ctype.name;
  try {
    return OpenAndReadCurrency("", name, form);
  } catch (const LocaleError& error) {
    const std::string origin = monetary.variable.empty() && ctype.variable.empty()
                                   ? "no variable sets one"
                                   : "LC_MONETARY from " + (monetary.variable.empty() ? "none" : monetary.variable) +
                                         ", LC_CTYPE from " + (ctype.variable.empty() ? "none" : ctype.variable);
    throw LocaleError(error.Kind(), error.Locale(), error.Problem() + " (the environment's locale, " + origin + ")");
  }
}

}  // namespace grouping
