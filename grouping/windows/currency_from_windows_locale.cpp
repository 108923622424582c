// Currency forms from Windows locales' currency settings, read through
// GetLocaleInfoEx and put into a Currency's patterns as GetCurrencyFormatEx
// writes them.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "grouping/currency.h"
#include "grouping/windows_locale.h"
#include "windows_notation.h"
#include "windows_settings.h"

namespace grouping {
namespace {

using windows_settings::CheckNoNul;
using windows_settings::CodePoints;
using windows_settings::LocaleSettings;
using windows_settings::Shown;

// The settings one form reads where the two differ.
struct FormItems {
  LCTYPE symbol;
  const char* symbolName;
  const char* symbolSetting;
  LCTYPE digits;
  const char* digitsName;
  const char* digitsSetting;
};

constexpr FormItems kLocalItems = {LOCALE_SCURRENCY,   "LOCALE_SCURRENCY",   "currency symbol",
                                   LOCALE_ICURRDIGITS, "LOCALE_ICURRDIGITS", "currency digits"};
constexpr FormItems kInternationalItems = {
    LOCALE_SINTLSYMBOL,     "LOCALE_SINTLSYMBOL",     "international currency symbol",
    LOCALE_IINTLCURRDIGITS, "LOCALE_IINTLCURRDIGITS", "international currency digits"};

std::u32string SymbolOf(const LocaleSettings& locale, const FormItems& items) {
  const std::wstring symbol = locale.String(items.symbol, items.symbolName);
  const std::optional<std::u32string> points = CodePoints(symbol);
  if (!points) locale.Unsupported(items.symbolSetting, Shown(symbol), "not UTF-16");
  try {
    (void)Currency().WithSymbol(*points);
  } catch (const CurrencyError& error) {
    locale.Unsupported(items.symbolSetting, Shown(symbol), error.what());
  }
  return *points;
}

int FractionDigitsOf(const LocaleSettings& locale, const FormItems& items) {
  const unsigned digits = locale.Number(items.digits, items.digitsName);
  if (digits > static_cast<unsigned>(Currency::kMaxFractionDigits))
    locale.Unsupported(items.digitsSetting, std::to_string(digits), "more than 18, the most a currency form has");
  return static_cast<int>(digits);
}

// The negative pattern with the sign put in, where it writes one. Empty,
// the sign would leave a negative amount unmarked; holding "#" or "¤", it
// would read as the amount or the symbol, and a digit as part of the
// amount.
std::u32string NegativePatternOf(const LocaleSettings& locale, unsigned order) {
  if (order >= std::size(windows_detail::kNegativeCurrencyPatterns))
    locale.Unsupported("negative currency pattern", std::to_string(order), "not 0 to 15");
  std::wstring sign;
  if (windows_detail::NegativeCurrencyPatternHasSign(order)) {
    sign = locale.String(LOCALE_SNEGATIVESIGN, "LOCALE_SNEGATIVESIGN");
    const std::optional<std::u32string> points = CodePoints(sign);
    if (!points) locale.Unsupported("negative sign", Shown(sign), "not UTF-16");
    if (points->empty())
      locale.Unsupported("negative sign", Shown(sign),
                         "empty, where negative currency pattern " + std::to_string(order) +
                             " marks a negative amount by the sign alone");
    for (const char32_t c : *points) {
      if (c == Currency::kAmount || c == Currency::kSymbol)
        locale.Unsupported("negative sign", Shown(sign),
                           "holds \"#\" or \"\u00A4\", which a currency pattern reads as the amount or the symbol");
      if (detail::IsDecimalDigit(c) || detail::IsControlOrLineBreak(c))
        locale.Unsupported("negative sign", Shown(sign),
                           "holds a decimal digit, a control character or a line break, which no text of an amount "
                           "holds");
    }
  }
  const std::optional<std::u32string> pattern = CodePoints(*windows_detail::NegativeCurrencyPattern(order, sign));
  return *pattern;
}

Currency ReadCurrency(const LocaleSettings& locale, WindowsCurrencyForm form) {
  const FormItems& items = form == WindowsCurrencyForm::International ? kInternationalItems : kLocalItems;
  const std::u32string symbol = SymbolOf(locale, items);
  const int fractionDigits = FractionDigitsOf(locale, items);

  const unsigned positiveOrder = locale.Number(LOCALE_ICURRENCY, "LOCALE_ICURRENCY");
  const std::optional<std::wstring> positiveText = windows_detail::PositiveCurrencyPattern(positiveOrder);
  if (!positiveText) locale.Unsupported("positive currency pattern", std::to_string(positiveOrder), "not 0 to 3");
  const std::u32string positive = *CodePoints(*positiveText);
  const unsigned negativeOrder = locale.Number(LOCALE_INEGCURR, "LOCALE_INEGCURR");
  const std::u32string negative = NegativePatternOf(locale, negativeOrder);

  // GetCurrencyFormatEx takes the leading zero from the number settings:
  // without it, 0.5 is ".50" and, at no fraction digits, 0.4 nothing at
  // all but the symbol.
  const unsigned leadingZero = locale.Number(LOCALE_ILZERO, "LOCALE_ILZERO");
  if (leadingZero == 0)
    locale.Unsupported("leading zero", "0",
                       "amounts below one written without the zero before the decimal separator, which a style "
                       "always writes");
  if (leadingZero != 1) locale.Unsupported("leading zero", std::to_string(leadingZero), "not 0 or 1");

  Style number;
  number = windows_settings::WithSeparatorOf(locale, number, LOCALE_SMONTHOUSANDSEP, "LOCALE_SMONTHOUSANDSEP",
                                             "monetary thousands separator");
  number =
      windows_settings::WithGroupingOf(locale, number, LOCALE_SMONGROUPING, "LOCALE_SMONGROUPING", "monetary grouping");
  // Without fraction digits no decimal separator is written, whatever it is.
  if (fractionDigits > 0)
    number = windows_settings::WithDecimalSeparatorOf(locale, number, LOCALE_SMONDECIMALSEP, "LOCALE_SMONDECIMALSEP",
                                                      "monetary decimal separator");
  number = windows_settings::WithSpecialTextsOf(locale, number);
  number = windows_settings::WithDigitsOf(locale, number);
  // Amounts of whole units have no decimal separator, but the parsers need
  // one that is not the thousands separator.
  if (fractionDigits == 0 && number.HasSeparator() && number.Separator() == number.DecimalSeparator())
    number = number.WithDecimalSeparator(number.Separator() == U'.' ? U',' : U'.');

  // The ISO 4217 code, which lenient parsing reads in place of the symbol.
  const std::wstring international = locale.String(LOCALE_SINTLSYMBOL, "LOCALE_SINTLSYMBOL");
  std::u32string code;
  if (international.size() == 3 &&
      std::all_of(international.begin(), international.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; }))
    code.assign(international.begin(), international.end());

  try {
    return Currency()
        .WithNumberStyle(number)
        .WithFractionDigits(fractionDigits)
        .WithRounding(Rounding::HalfUp)
        .WithSymbol(symbol)
        .WithIsoCode(code)
        .WithPatterns(positive, negative);
  } catch (const CurrencyError& error) {
    // The checks above leave nothing a currency form refuses; should one be
    // missed, the caller still learns which locale and which patterns.
    locale.Unsupported("currency patterns", std::to_string(positiveOrder) + " and " + std::to_string(negativeOrder),
                       error.what());
  }
}

Currency ReadCurrencyOrFail(const LocaleSettings& locale, WindowsCurrencyForm form) {
  try {
    return ReadCurrency(locale, form);
  } catch (const StyleError& error) {
    locale.Fail(LocaleErrorKind::Unsupported, error.what());
  }
}

}  // namespace

Currency CurrencyFromWindowsLocale(const std::wstring& localeName, WindowsCurrencyForm form) {
  CheckNoNul(localeName);
  return CurrencyFromWindowsLocale(localeName.c_str(), form);
}

Currency CurrencyFromWindowsLocale(std::wstring_view localeName, WindowsCurrencyForm form) {
  CheckNoNul(localeName);
  return CurrencyFromWindowsLocale(std::wstring(localeName).c_str(), form);
}

Currency CurrencyFromWindowsLocale(const wchar_t* localeName, WindowsCurrencyForm form) {
  return ReadCurrencyOrFail(LocaleSettings(localeName), form);
}

Currency CurrencyFromUserWindowsLocale(WindowsCurrencyForm form) {
  return ReadCurrencyOrFail(LocaleSettings::UserDefault(), form);
}

}  // namespace grouping
