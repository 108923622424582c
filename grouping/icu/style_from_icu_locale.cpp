// Styles from ICU locales: what the locale's decimal format writes.
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <cstdint>
#include <string>
#include <string_view>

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

// The decimal format's own attribute is unset (-1) for every locale, which
// groups four digits; the locale's data (2 in "es" or "pl": 1234 but
// 12 345) is applied only when asked for, and ICU has no call that returns
// it. So it is read from what the format writes once asked to apply it: the
// first value that gets a separator.
Style WithMinimumGroupingDigits(const Reader& reader, const Style& style, std::u16string_view separator) {
  unum_setAttribute(reader.Format(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
  const auto grouped = [&](std::int64_t value) {
    return reader.FormatValue(value).find(separator) != std::u16string::npos;
  };
  if (grouped(1000)) return style.WithMinimumGroupingDigits(1);
  if (grouped(10000)) return style.WithMinimumGroupingDigits(2);
  if (grouped(100000)) return style.WithMinimumGroupingDigits(3);
  reader.Unsupported("minimum grouping digits: more than 3 (100000 is written without a separator)");
}

// The sign must be all the text before a negative number and nothing else:
// no text after it, none around a positive one.
Style WithMinusSign(const Reader& reader, const Style& style) {
  const struct {
    UNumberFormatTextAttribute attribute;
    const char* what;
  } kMustBeEmpty[] = {
      {UNUM_NEGATIVE_SUFFIX, "negative suffix"},
      {UNUM_POSITIVE_PREFIX, "positive prefix"},
      {UNUM_POSITIVE_SUFFIX, "positive suffix"},
  };
  for (const auto& affix : kMustBeEmpty) {
    const std::u16string text = reader.TextAttribute(affix.attribute, affix.what);
    if (!text.empty())
      reader.Unsupported(std::string(affix.what) + " " + Describe(text) + ": the sign is not only a prefix");
  }
  const std::u32string sign =
      reader.CodePoints(reader.TextAttribute(UNUM_NEGATIVE_PREFIX, "negative prefix"), "negative prefix");
  if (sign.empty() || sign.size() > Style::kMaxMinusSignLength)
    reader.Unsupported("negative prefix " + Describe(sign) + ": not 1 to 4 code points");
  return style.WithMinusSign(sign);
}

}  // namespace

Style StyleFromIcuLocale(const std::string& localeId) {
  CheckNoNul(localeId);
  return StyleFromIcuLocale(localeId.c_str());
}

Style StyleFromIcuLocale(std::string_view localeId) {
  CheckNoNul(localeId);
  return StyleFromIcuLocale(std::string(localeId).c_str());
}

Style StyleFromUserIcuLocale() {
  try {
    return StyleFromIcuLocale(uloc_getDefault());
  } catch (const LocaleError& error) {
    throw LocaleError(error.Kind(), error.Locale(), error.Problem() + " (ICU's default locale)");
  }
}

Style StyleFromIcuLocale(const char* localeId) {
  const Reader reader(localeId, UNUM_DECIMAL, "decimal format");
  try {
    // The digits first: a numbering system of other than ten digits opens
    // a format that has no pattern to check.
    Style style = WithDigits(reader, Style());
    CheckPlainInteger(reader);
    style = WithMinusSign(reader, style);
    style = WithDecimalSymbols(reader, style, UNUM_DECIMAL_SEPARATOR_SYMBOL, "decimal separator");
    if (!reader.Attribute(UNUM_GROUPING_USED) || reader.Attribute(UNUM_GROUPING_SIZE) <= 0)
      return style.WithoutSeparator().WithGroupSizes(0, 0);
    style = WithGroupSizes(reader, WithSeparator(reader, style, UNUM_GROUPING_SEPARATOR_SYMBOL, "grouping separator"));
    return WithMinimumGroupingDigits(reader, style,
                                     reader.Symbol(UNUM_GROUPING_SEPARATOR_SYMBOL, "grouping separator"));
  } catch (const StyleError& error) {
    // The checks above name what the style would refuse; this keeps any
    // refusal they miss a LocaleError too.
    reader.Unsupported(error.what());
  }
}

}  // namespace grouping
