// Currency forms from ICU locales: what the locale's currency format writes
// for a currency, put into a Currency.
//
// The patterns are read from what the format writes rather than from its
// pattern text (unum_toPattern), since ICU writes more than the pattern
// says: the symbol it chooses for the currency in this locale where the
// pattern has "¤" or "¤¤", and the U+00A0 of its currency spacing between a
// symbol that ends in a letter and the digits ("USD 1,234.56", "$1,234.56").
// The fields ICU marks in a written amount say exactly where the symbol and
// the digits are. An amount's text begins and ends with a digit whatever its
// value, and the spacing looks at nothing but the symbol and the digit next
// to it, so the text around the digits is the same for every amount of one
// sign: one amount of each sign gives both patterns.
#include <unicode/ucurr.h>
#include <unicode/ufieldpositer.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "grouping/currency.h"
#include "grouping/icu_locale.h"
#include "icu_reader.h"

namespace grouping {
namespace {

using icu_reader::CheckNoNul;
using icu_reader::CheckPlainInteger;
using icu_reader::Describe;
using icu_reader::Reader;
using icu_reader::WithDecimalSymbols;
using icu_reader::WithDigits;
using icu_reader::WithGroupSizes;
using icu_reader::WithSeparator;

struct FieldIteratorCloser {
  void operator()(UFieldPositionIterator* fields) const noexcept { ufieldpositer_close(fields); }
};

// A code as the messages show it: printable ASCII as it is, any other byte
// as \xNN.
std::string Shown(std::string_view code) {
  std::string shown = "\"";
  for (const char raw : code) {
    const auto c = static_cast<unsigned char>(raw);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      shown += raw;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
      shown += hex;
    }
  }
  return shown + "\"";
}

// The ISO 4217 code of the currency: the caller's, which ICU must know, or
// the locale's own.
std::string CurrencyCode(const char* localeId, const char* isoCode) {
  const auto fail = [&](LocaleErrorKind kind, const std::string& problem) {
    throw LocaleError(kind, localeId, problem);
  };
  if (isoCode != nullptr) {
    const std::string_view code(isoCode);
    bool capitals = code.size() == 3;
    for (const char c : code) capitals = capitals && c >= 'A' && c <= 'Z';
    if (!capitals)
      fail(LocaleErrorKind::Unavailable,
           "currency code " + Shown(code) + ": not three capital letters, as ISO 4217 codes are");
    UChar units[4];
    u_charsToUChars(isoCode, units, 4);
    UErrorCode status = U_ZERO_ERROR;
    if (!ucurr_isAvailable(units, U_DATE_MIN, U_DATE_MAX, &status) || U_FAILURE(status))
      fail(LocaleErrorKind::Unavailable, "currency code " + Shown(code) + ": ICU knows no such currency");
    return std::string(code);
  }
  UChar units[4] = {};
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = ucurr_forLocale(localeId, units, 4, &status);
  if (U_FAILURE(status) || length != 3)
    fail(LocaleErrorKind::Unsupported, std::string("no currency of its own (ICU's data gives none: ") +
                                           u_errorName(status) +
                                           "), as for a language without a country: name one by its ISO 4217 code");
  char code[4] = {};
  u_UCharsToChars(units, code, 3);
  // ISO 4217's "no currency", which ICU gives a region that has none.
  if (std::string_view(code) == "XXX")
    fail(LocaleErrorKind::Unsupported,
         "no currency of its own (ICU's data gives XXX, no currency, for its region): name one by its ISO 4217 "
         "code");
  return code;
}

// The id with the currency named in it ("de_CH@currency=USD"), as ICU takes
// a locale's currency: the format's symbols, its separators among them, are
// then the currency's in that locale. (Setting the currency on a format
// opened without it keeps the separators of the locale's own currency:
// pt_CV's escudo writes "1 234$56", and so would its dollars.)
std::string IdWithCurrency(const char* localeId, const std::string& code) {
  std::size_t capacity = std::strlen(localeId) + 64;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string buffer(localeId);
    buffer.resize(capacity, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        uloc_setKeywordValue("currency", code.c_str(), buffer.data(), static_cast<std::int32_t>(capacity), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) {
      capacity = static_cast<std::size_t>(length) + 1;
      continue;
    }
    if (U_FAILURE(status))
      throw LocaleError(LocaleErrorKind::Unavailable, localeId,
                        std::string("ICU cannot name the currency in the id: ") + u_errorName(status));
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
  }
  throw LocaleError(LocaleErrorKind::Unavailable, localeId, "ICU cannot name the currency in the id");
}

// What the format writes for a value, and where ICU says its parts are.
struct Written {
  std::u16string text;
  std::int32_t numberBegin = -1;  // the digits and the separators among them
  std::int32_t numberEnd = -1;
  std::int32_t symbolBegin = -1;  // the currency's symbol, where there is one
  std::int32_t symbolEnd = -1;
  bool grouped = false;
};

Written Write(const Reader& reader, double value) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UFieldPositionIterator, FieldIteratorCloser> fields(ufieldpositer_open(&status));
  if (U_FAILURE(status)) reader.Unsupported(std::string("ICU cannot mark a written amount: ") + u_errorName(status));
  Written written;
  written.text = reader.ReadText("written amount", [&](UChar* buffer, std::int32_t capacity, UErrorCode* error) {
    return unum_formatDoubleForFields(reader.Format(), value, buffer, capacity, fields.get(), error);
  });
  std::int32_t begin = 0;
  std::int32_t end = 0;
  for (std::int32_t field; (field = ufieldpositer_next(fields.get(), &begin, &end)) >= 0;) {
    switch (field) {
      case UNUM_INTEGER_FIELD:
      case UNUM_FRACTION_FIELD:
      case UNUM_DECIMAL_SEPARATOR_FIELD:
        if (written.numberBegin < 0 || begin < written.numberBegin) written.numberBegin = begin;
        if (end > written.numberEnd) written.numberEnd = end;
        break;
      case UNUM_GROUPING_SEPARATOR_FIELD: written.grouped = true; break;
      case UNUM_CURRENCY_FIELD:
        written.symbolBegin = begin;
        written.symbolEnd = end;
        break;
      default: break;
    }
  }
  if (written.numberBegin < 0)
    reader.Unsupported("written amount " + Describe(written.text) + ": ICU marks no digits in it");
  return written;
}

// One sign's pattern: the text before and after the digits, "#" for them
// and "¤" where the symbol is.
std::u32string PatternOf(const Reader& reader, const Written& written, const char* which) {
  const std::string name = std::string(which) + " pattern";
  const bool hasSymbol = written.symbolBegin >= 0 && written.symbolEnd > written.symbolBegin;
  if (hasSymbol && written.symbolBegin < written.numberEnd && written.symbolEnd > written.numberBegin)
    reader.Unsupported(name + ": the symbol is written within the digits (" + Describe(written.text) + ")");
  std::u16string pattern;
  const auto size = static_cast<std::int32_t>(written.text.size());
  for (std::int32_t i = 0; i < size;) {
    if (i == written.numberBegin) {
      pattern += static_cast<char16_t>(Currency::kAmount);
      i = written.numberEnd;
    } else if (hasSymbol && i == written.symbolBegin) {
      pattern += static_cast<char16_t>(Currency::kSymbol);
      i = written.symbolEnd;
    } else {
      const char16_t unit = written.text[static_cast<std::size_t>(i++)];
      if (unit == Currency::kAmount || unit == Currency::kSymbol)
        reader.Unsupported(name + ": " + Describe(std::u16string_view(&unit, 1)) +
                           " written beside the amount, which a pattern reads as the " +
                           (unit == Currency::kAmount ? "amount" : "symbol") + " (" + Describe(written.text) + ")");
      pattern += unit;
    }
  }
  return reader.CodePoints(pattern, name.c_str());
}

std::u16string SymbolOf(const Written& written) {
  if (written.symbolBegin < 0 || written.symbolEnd <= written.symbolBegin) return u"";
  return written.text.substr(static_cast<std::size_t>(written.symbolBegin),
                             static_cast<std::size_t>(written.symbolEnd - written.symbolBegin));
}

// Settings that round or write an amount otherwise than at a fixed number
// of fraction digits, besides those of any number (CheckPlainInteger).
int FractionDigits(const Reader& reader) {
  if (reader.Attribute(UNUM_SIGNIFICANT_DIGITS_USED))
    reader.Unsupported("significant digits " + std::to_string(reader.Attribute(UNUM_MIN_SIGNIFICANT_DIGITS)) + " to " +
                       std::to_string(reader.Attribute(UNUM_MAX_SIGNIFICANT_DIGITS)) +
                       ": the format rounds to significant digits, not to fraction digits");
  if (const double increment = unum_getDoubleAttribute(reader.Format(), UNUM_ROUNDING_INCREMENT); increment > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", increment);
    reader.Unsupported(std::string("rounding increment ") + text + ": the format rounds to multiples of it");
  }
  if (const std::int32_t scale = reader.Attribute(UNUM_SCALE); scale != 0)
    reader.Unsupported("scale " + std::to_string(scale) + ": the format multiplies amounts by a power of ten");
  if (reader.Attribute(UNUM_DECIMAL_ALWAYS_SHOWN))
    reader.Unsupported("decimal separator always shown: the format writes it after an amount without a fraction");
  // The digits a Scaled of 64 bits can hold, all of which must be written.
  if (const std::int32_t most = reader.Attribute(UNUM_MAX_INTEGER_DIGITS); most < 20)
    reader.Unsupported("maximum integer digits " + std::to_string(most) + ": the format drops the digits above them");
  const std::int32_t least = reader.Attribute(UNUM_MIN_FRACTION_DIGITS);
  const std::int32_t most = reader.Attribute(UNUM_MAX_FRACTION_DIGITS);
  if (least != most)
    reader.Unsupported("fraction digits " + std::to_string(least) + " to " + std::to_string(most) +
                       ": the format writes as few of them as an amount needs");
  if (least < 0 || least > Currency::kMaxFractionDigits)
    reader.Unsupported("fraction digits " + std::to_string(least) + ": not within 0 to 18");
  return least;
}

Rounding RoundingOf(const Reader& reader) {
  const std::int32_t mode = reader.Attribute(UNUM_ROUNDING_MODE);
  switch (mode) {
    case UNUM_ROUND_HALFEVEN: return Rounding::HalfEven;
    case UNUM_ROUND_HALFUP: return Rounding::HalfUp;
    case UNUM_ROUND_HALFDOWN: return Rounding::HalfDown;
    case UNUM_ROUND_HALF_CEILING: return Rounding::HalfCeiling;
    case UNUM_ROUND_HALF_FLOOR: return Rounding::HalfFloor;
    case UNUM_ROUND_UP: return Rounding::Up;
    case UNUM_ROUND_DOWN: return Rounding::Down;
    case UNUM_ROUND_CEILING: return Rounding::Ceiling;
    case UNUM_ROUND_FLOOR: return Rounding::Floor;
    default:
      reader.Unsupported("rounding mode " + std::to_string(mode) +
                         ": none of the modes a Currency rounds in (half odd, or unnecessary)");
  }
}

// The monetary separators, the groups and the digits of the amount, and
// its minimum grouping digits as the locale's data gives them: ICU applies
// them when asked to, as StyleFromIcuLocale reads them, and the first
// amount that gets a separator says what they are.
Style NumberStyle(const Reader& reader) {
  Style style = WithDigits(reader, Style());
  CheckPlainInteger(reader);
  style = WithDecimalSymbols(reader, style, UNUM_MONETARY_SEPARATOR_SYMBOL, "monetary decimal separator");
  if (!reader.Attribute(UNUM_GROUPING_USED) || reader.Attribute(UNUM_GROUPING_SIZE) <= 0)
    return style.WithoutSeparator().WithGroupSizes(0, 0);
  style = WithGroupSizes(
      reader, WithSeparator(reader, style, UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL, "monetary grouping separator"));
  unum_setAttribute(reader.Format(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
  if (Write(reader, 1000).grouped) return style.WithMinimumGroupingDigits(1);
  if (Write(reader, 10000).grouped) return style.WithMinimumGroupingDigits(2);
  if (Write(reader, 100000).grouped) return style.WithMinimumGroupingDigits(3);
  reader.Unsupported("minimum grouping digits: more than 3 (100000 is written without a separator)");
}

struct FormOf {
  UNumberFormatStyle style;
  const char* name;
};

FormOf Form(IcuCurrencyForm form) {
  switch (form) {
    case IcuCurrencyForm::Accounting: return {UNUM_CURRENCY_ACCOUNTING, "accounting currency format"};
    case IcuCurrencyForm::Iso: return {UNUM_CURRENCY_ISO, "ISO currency format"};
    case IcuCurrencyForm::Standard: break;
  }
  return {UNUM_CURRENCY, "currency format"};
}

Currency ReadCurrency(const Reader& reader, const std::string& code) {
  const Style number = NumberStyle(reader);
  const int fractionDigits = FractionDigits(reader);
  const Rounding rounding = RoundingOf(reader);
  // Whole amounts of seven digits, which every grouping separates.
  const Written positive = Write(reader, 1234567);
  const Written negative = Write(reader, -1234567);
  const std::u16string symbol = SymbolOf(positive);
  if (SymbolOf(negative) != symbol)
    reader.Unsupported("symbol: " + Describe(symbol) + " in positive amounts, " + Describe(SymbolOf(negative)) +
                       " in negative ones");
  const std::u32string symbolText = reader.CodePoints(symbol, "symbol");
  const std::u32string positivePattern = PatternOf(reader, positive, "positive");
  const std::u32string negativePattern = PatternOf(reader, negative, "negative");
  try {
    return Currency()
        .WithNumberStyle(number)
        .WithFractionDigits(fractionDigits)
        .WithRounding(rounding)
        .WithSymbol(symbolText)
        .WithIsoCode(std::u32string(code.begin(), code.end()))
        .WithPatterns(positivePattern, negativePattern);
  } catch (const CurrencyError& error) {
    std::string value;
    switch (error.Field()) {
      case CurrencyField::Symbol: value = Describe(symbolText); break;
      case CurrencyField::IsoCode: value = code; break;
      case CurrencyField::PositivePattern: value = Describe(positivePattern); break;
      case CurrencyField::NegativePattern: value = Describe(negativePattern); break;
      case CurrencyField::FractionDigits: value = std::to_string(fractionDigits); break;
    }
    reader.Unsupported(std::string(error.what()) + " (" + value + ")");
  }
}

}  // namespace

Currency CurrencyFromIcuLocale(const char* localeId, const char* isoCode, IcuCurrencyForm form) {
  Reader::CheckKnown(localeId);
  const std::string code = CurrencyCode(localeId, isoCode);
  const std::string id = IdWithCurrency(localeId, code);
  const FormOf format = Form(form);
  const Reader reader(localeId, format.style, format.name, id.c_str());
  try {
    return ReadCurrency(reader, code);
  } catch (const StyleError& error) {
    // The checks name what the style would refuse; this keeps any refusal
    // they miss a LocaleError too.
    reader.Unsupported(error.what());
  }
}

Currency CurrencyFromIcuLocale(const std::string& localeId, const char* isoCode, IcuCurrencyForm form) {
  CheckNoNul(localeId);
  return CurrencyFromIcuLocale(localeId.c_str(), isoCode, form);
}

Currency CurrencyFromIcuLocale(std::string_view localeId, const char* isoCode, IcuCurrencyForm form) {
  CheckNoNul(localeId);
  return CurrencyFromIcuLocale(std::string(localeId).c_str(), isoCode, form);
}

Currency CurrencyFromUserIcuLocale(const char* isoCode, IcuCurrencyForm form) {
  try {
    return CurrencyFromIcuLocale(uloc_getDefault(), isoCode, form);
  } catch (const LocaleError& error) {
    throw LocaleError(error.Kind(), error.Locale(), error.Problem() + " (ICU's default locale)");
  }
}

}  // namespace grouping
