#include "grouping/icu_locale.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <string>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/formatter.h"
#include "grouping/money_formatter.h"

namespace {

using grouping::LocaleError;
using grouping::LocaleErrorKind;
using grouping::Style;
using grouping::StyleFromIcuLocale;

TEST(IcuLocale, ReadsEachFieldOfTheStyle) {
  struct Case {
    const char* locale;
    Style style;
  };
  // ICU's symbols of infinity and NaN, which most locales share.
  const Style icu = Style().WithInfinity(U"\u221E").WithNaN(U"NaN");
  const Style comma = icu.WithDecimalSeparator(U',');
  const Style arabic = icu.WithDecimalSeparator(U'\u066B');
  const Case cases[] = {
      {"en_US", icu},
      {"de", comma.WithSeparator(U'.')},
      {"fr", comma.WithSeparator(U'\u202F')},
      {"de_CH", icu.WithSeparator(U'\u2019')},
      // Threes then twos, and Devanagari digits when the name asks for them.
      {"hi_IN", icu.WithGroupSizes(3, 2)},
      {"hi@numbers=deva", icu.WithGroupSizes(3, 2).WithZeroDigit(U'\u0966')},
      // The locale's data asks for two digits before the first separator.
      {"es", comma.WithSeparator(U'.').WithMinimumGroupingDigits(2)},
      {"pl", comma.WithSeparator(U'\u00A0').WithMinimumGroupingDigits(2)},
      // Native digits by default, direction marks in the sign, the Arabic
      // decimal separator and NaN in words.
      {"ar_EG", arabic.WithSeparator(U'\u066C')
                    .WithZeroDigit(U'\u0660')
                    .WithMinusSign(U"\u061C-")
                    .WithNaN(U"\u0644\u064A\u0633\u00A0\u0631\u0642\u0645")},
      {"fa", arabic.WithSeparator(U'\u066C')
                 .WithZeroDigit(U'\u06F0')
                 .WithMinusSign(U"\u200E\u2212")
                 .WithNaN(U"\u0646\u0627\u0639\u062F\u062F")},
      {"ps", arabic.WithSeparator(U'\u066C').WithZeroDigit(U'\u06F0').WithMinusSign(U"\u200E-\u200E")},
      {"sv", comma.WithSeparator(U'\u00A0').WithMinusSign(U"\u2212")},
      // Ewe's data: 1000 and 10000 ungrouped, then 100,000.
      {"ee", icu.WithMinimumGroupingDigits(3).WithNaN(U"mnn")},
      // Digits beyond the BMP, read from their surrogate pairs.
      {"ccp", icu.WithGroupSizes(3, 2).WithZeroDigit(U'\U00011136')},
      {"ff_Adlm", icu.WithSeparator(U'\u2E41').WithZeroDigit(U'\U0001E950')},
      // A pattern without grouping.
      {"en_US_POSIX", icu.WithoutSeparator().WithGroupSizes(0, 0).WithInfinity(U"INF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(StyleFromIcuLocale(c.locale), c.style);
  }
  // What the style writes, for one case that has every field.
  const grouping::Formatter<char16_t> egyptian(StyleFromIcuLocale("ar_EG"));
  EXPECT_EQ(egyptian.ToString(-1234567), u"\u061C-\u0661\u066C\u0662\u0663\u0664\u066C\u0665\u0666\u0667");
  EXPECT_EQ(egyptian.ToString(grouping::Scaled(-123456, 2)),
            u"\u061C-\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u0666");
}

// A name ICU knows only in part gets what ICU formats with for it.
TEST(IcuLocale, RegionIcuDoesNotListTakesTheLanguage) {
  EXPECT_EQ(StyleFromIcuLocale("de_XX"), StyleFromIcuLocale("de"));
}

template <typename Read>
LocaleError ErrorOf(Read read) {
  try {
    read();
  } catch (const LocaleError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return LocaleError(LocaleErrorKind::Unavailable, "", "");
}

LocaleError ErrorFrom(const char* locale) {
  SCOPED_TRACE(locale ? locale : "(null)");
  return ErrorOf([&] { StyleFromIcuLocale(locale); });
}

TEST(IcuLocale, ReportsNamesItHasNoDataForInsteadOfItsDefault) {
  // ICU would format these with the process's default locale.
  for (const char* locale : {"xx_YY", "qqq", "123"}) {
    SCOPED_TRACE(locale);
    const LocaleError error = ErrorFrom(locale);
    EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
    EXPECT_EQ(error.Locale(), locale);
    EXPECT_EQ(error.Problem(), "ICU has no data for it");
  }
  const LocaleError unknownDigits = ErrorFrom("en_US@numbers=zzzz");
  EXPECT_EQ(unknownDigits.Kind(), LocaleErrorKind::Unavailable);
  EXPECT_EQ(unknownDigits.Problem(), "ICU cannot open its decimal format: U_UNSUPPORTED_ERROR");
  const LocaleError null = ErrorFrom(nullptr);
  EXPECT_EQ(null.Kind(), LocaleErrorKind::Unavailable);
  EXPECT_EQ(null.Problem(), "no locale given (a null name)");
}

// An id with a length is read to that length; a NUL inside one, which ICU
// would stop at, makes it no locale's id rather than a shorter one's.
TEST(IcuLocale, IdsWithALengthAreReadToTheirLength) {
  const std::string_view swissAndMore = "de_CH hi_IN";
  EXPECT_EQ(StyleFromIcuLocale(swissAndMore.substr(0, 5)), StyleFromIcuLocale("de_CH"));
  EXPECT_EQ(StyleFromIcuLocale(std::string(swissAndMore.substr(6))), StyleFromIcuLocale("hi_IN"));
  const std::string withNul("de_CH\0hi", 8);
  for (const LocaleError& error : {ErrorOf([&] { StyleFromIcuLocale(withNul); }),
                                   ErrorOf([&] { StyleFromIcuLocale(std::string_view(withNul)); })}) {
    EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
    EXPECT_EQ(error.Locale(), withNul);
    EXPECT_EQ(error.Problem(), "a NUL byte within the id, which no locale id has");
  }
}

// ICU's default locale is the user's; "" is ICU's root whatever the default,
// and a default ICU has no data for is reported as such.
TEST(IcuLocale, UserLocaleIsIcusDefaultAndTheEmptyIdIsRoot) {
  const std::string saved = uloc_getDefault();
  const auto setDefault = [](const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(locale, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << locale;
  };
  setDefault("de_CH");
  const Style user = grouping::StyleFromUserIcuLocale();
  const Style empty = StyleFromIcuLocale("");
  setDefault("xx_YY");
  const LocaleError unknown = ErrorOf([] { grouping::StyleFromUserIcuLocale(); });
  setDefault(saved.c_str());

  EXPECT_EQ(user, StyleFromIcuLocale("de_CH"));
  EXPECT_EQ(empty, StyleFromIcuLocale("root"));
  EXPECT_NE(empty, user);
  EXPECT_EQ(unknown.Kind(), LocaleErrorKind::Unavailable);
  EXPECT_EQ(unknown.Locale(), "xx_YY");
  EXPECT_EQ(unknown.Problem(), "ICU has no data for it (ICU's default locale)");
}

TEST(IcuLocale, ReportsWhatTheStyleCannotWriteWithItsValue) {
  struct Case {
    const char* locale;
    const char* problem;
  };
  const Case cases[] = {
      {"en@numbers=roman", "numbering system roman: not ten decimal digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const LocaleError error = ErrorFrom(c.locale);
    EXPECT_EQ(error.Kind(), LocaleErrorKind::Unsupported);
    EXPECT_EQ(error.Problem(), c.problem);
    EXPECT_EQ(error.what(), "locale \"" + std::string(c.locale) + "\": " + c.problem);
  }
}

// Currency forms: each field as ICU writes it, and the text of a negative
// amount of seven digits and a positive one of four, which the number's
// style shows in (separators, groups, digits, the minimum grouping digits).
TEST(IcuCurrency, ReadsEachFieldOfTheCurrencyForm) {
  using Form = grouping::IcuCurrencyForm;
  struct Case {
    const char* locale;
    const char* isoCode;
    Form form;
    std::u32string_view symbol;
    std::u32string_view positive;
    std::u32string_view negative;
    int fractionDigits;
    std::u16string_view negativeText;  // -1234567.89
    std::u16string_view positiveText;  // 1234.56
  };
  const Case cases[] = {
      {"en_US", nullptr, Form::Standard, U"$", U"¤#", U"-¤#", 2, u"-$1,234,567.89", u"$1,234.56"},
      {"de_DE", nullptr, Form::Standard, U"€", U"#\u00A0¤", U"-#\u00A0¤", 2, u"-1.234.567,89\u00A0€",
       u"1.234,56\u00A0€"},
      // The sign between the symbol and the digits, and the monetary
      // separators (the decimal format's are the same here).
      {"de_CH", nullptr, Form::Standard, U"CHF", U"¤\u00A0#", U"¤-#", 2, u"CHF-1’234’567.89", u"CHF\u00A01’234.56"},
      {"de_CH", "USD", Form::Standard, U"$", U"¤\u00A0#", U"¤-#", 2, u"$-1’234’567.89", u"$\u00A01’234.56"},
      // Threes then twos in the standard form, threes in the accounting one.
      {"en_IN", nullptr, Form::Standard, U"₹", U"¤#", U"-¤#", 2, u"-₹12,34,567.89", u"₹1,234.56"},
      {"en_IN", nullptr, Form::Accounting, U"₹", U"¤#", U"(¤#)", 2, u"(₹1,234,567.89)", u"₹1,234.56"},
      {"en_US", nullptr, Form::Accounting, U"$", U"¤#", U"(¤#)", 2, u"($1,234,567.89)", u"$1,234.56"},
      {"fr_FR", nullptr, Form::Accounting, U"€", U"#\u00A0¤", U"(#\u00A0¤)", 2, u"(1\u202F234\u202F567,89\u00A0€)",
       u"1\u202F234,56\u00A0€"},
      // No fraction digits: rounded half to even.
      {"ja_JP", nullptr, Form::Standard, U"\uFFE5", U"¤#", U"-¤#", 0, u"-\uFFE51,234,568", u"\uFFE51,235"},
      {"ja_JP", "USD", Form::Standard, U"$", U"¤#", U"-¤#", 2, u"-$1,234,567.89", u"$1,234.56"},
      // The code for the symbol, and ICU's currency spacing after it.
      {"en_US", "BHD", Form::Iso, U"BHD", U"¤\u00A0#", U"-¤\u00A0#", 3, u"-BHD\u00A01,234,567.890",
       u"BHD\u00A01,234.560"},
      {"de_DE", "JPY", Form::Iso, U"JPY", U"#\u00A0¤", U"-#\u00A0¤", 0, u"-1.234.568\u00A0JPY", u"1.235\u00A0JPY"},
      // Direction marks, native digits, and the spacing ICU puts after a
      // symbol that ends in a letter where the pattern has none.
      {"fa_IR", nullptr, Form::Standard, U"ریال", U"\u200E¤\u00A0#", U"\u200E\u2212\u200E¤\u00A0#", 0,
       u"\u200E\u2212\u200Eریال\u00A0۱٬۲۳۴٬۵۶۸", u"\u200Eریال\u00A0۱٬۲۳۵"},
      // The right-to-left mark after the symbol is the pattern's, not the
      // symbol's.
      {"ar_EG", nullptr, Form::Standard, U"ج.م.", U"\u200F#\u00A0¤\u200F", U"\u061C-\u200F#\u00A0¤\u200F", 2,
       u"\u061C-\u200F١٬٢٣٤٬٥٦٧٫٨٩\u00A0ج.م.\u200F", u"\u200F١٬٢٣٤٫٥٦\u00A0ج.م.\u200F"},
      // The locale's data asks for two digits before the first separator.
      {"es_ES", nullptr, Form::Standard, U"€", U"#\u00A0¤", U"-#\u00A0¤", 2, u"-1.234.567,89\u00A0€",
       u"1234,56\u00A0€"},
      // The escudo's separators are its own: dollars in Cape Verde get the
      // locale's.
      {"pt_CV", nullptr, Form::Standard, U"\u200B", U"#\u00A0¤", U"-#\u00A0¤", 2,
       u"-1\u00A0234\u00A0567$89\u00A0\u200B", u"1234$56\u00A0\u200B"},
      {"pt_CV", "USD", Form::Standard, U"US$", U"#\u00A0¤", U"-#\u00A0¤", 2, u"-1\u00A0234\u00A0567,89\u00A0US$",
       u"1234,56\u00A0US$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + (c.isoCode != nullptr ? c.isoCode : "(own)") + " " +
                 std::to_string(static_cast<int>(c.form)));
    const grouping::Currency currency = grouping::CurrencyFromIcuLocale(c.locale, c.isoCode, c.form);
    EXPECT_EQ(currency.Symbol(), c.symbol);
    EXPECT_EQ(currency.PositivePattern(), c.positive);
    EXPECT_EQ(currency.NegativePattern(), c.negative);
    EXPECT_EQ(currency.FractionDigits(), c.fractionDigits);
    EXPECT_EQ(currency.GetRounding(), grouping::Rounding::HalfEven);
    const grouping::MoneyFormatter<char16_t> money(currency);
    EXPECT_EQ(money.ToString(grouping::Scaled(-123456789, 2)), c.negativeText);
    EXPECT_EQ(money.ToString(grouping::Scaled(123456, 2)), c.positiveText);
  }
}

// The number's style is the monetary one, read as StyleFromIcuLocale reads
// the decimal one: the same where the locale's two agree (its minus sign
// aside, which the patterns hold), numbering systems named in the id among
// them.
TEST(IcuCurrency, NumberStyleIsTheLocalesWhereItsSeparatorsAreTheSame) {
  for (const char* locale : {"en_US", "de_DE", "hi@numbers=deva", "es", "ar_EG"}) {
    SCOPED_TRACE(locale);
    const Style money = grouping::CurrencyFromIcuLocale(locale, "EUR").NumberStyle();
    const Style number = StyleFromIcuLocale(locale);
    EXPECT_EQ(money.WithMinusSign(number.MinusSign()), number);
  }
}

LocaleError CurrencyErrorFrom(const char* locale, const char* isoCode) {
  SCOPED_TRACE(std::string(locale != nullptr ? locale : "(null)") + " " + (isoCode != nullptr ? isoCode : "(own)"));
  return ErrorOf([&] { grouping::CurrencyFromIcuLocale(locale, isoCode); });
}

TEST(IcuCurrency, ReportsWhatItCannotReadWithTheLocaleAndTheValue) {
  struct Case {
    const char* locale;
    const char* isoCode;
    LocaleErrorKind kind;
    const char* problem;
  };
  const Case cases[] = {
      {nullptr, "USD", LocaleErrorKind::Unavailable, "no locale given (a null name)"},
      // Before its currency is looked for, which ICU would find none of.
      {"xx_YY", nullptr, LocaleErrorKind::Unavailable, "ICU has no data for it"},
      {"xx_YY", "USD", LocaleErrorKind::Unavailable, "ICU has no data for it"},
      {"en_US", "usd", LocaleErrorKind::Unavailable,
       "currency code \"usd\": not three capital letters, as ISO 4217 codes are"},
      {"en_US", "US", LocaleErrorKind::Unavailable,
       "currency code \"US\": not three capital letters, as ISO 4217 codes are"},
      {"en_US", "QQQ", LocaleErrorKind::Unavailable, "currency code \"QQQ\": ICU knows no such currency"},
      // A language without a country, root among them, and a region
      // without a currency: ICU would write its sign of none, "¤".
      {"en", nullptr, LocaleErrorKind::Unsupported,
       "no currency of its own (ICU's data gives none: U_MISSING_RESOURCE_ERROR), as for a language without a "
       "country: name one by its ISO 4217 code"},
      {"", nullptr, LocaleErrorKind::Unsupported,
       "no currency of its own (ICU's data gives none: U_MISSING_RESOURCE_ERROR), as for a language without a "
       "country: name one by its ISO 4217 code"},
      {"en_AQ", nullptr, LocaleErrorKind::Unsupported,
       "no currency of its own (ICU's data gives XXX, no currency, for its region): name one by its ISO 4217 code"},
      {"en@numbers=roman", "USD", LocaleErrorKind::Unsupported, "numbering system roman: not ten decimal digits"},
  };
  for (const Case& c : cases) {
    const LocaleError error = CurrencyErrorFrom(c.locale, c.isoCode);
    EXPECT_EQ(error.Kind(), c.kind) << c.problem;
    EXPECT_EQ(error.Locale(), c.locale != nullptr ? c.locale : "");
    EXPECT_EQ(error.Problem(), c.problem);
  }
  // A currency named in the id is the locale's own.
  EXPECT_EQ(grouping::CurrencyFromIcuLocale("en@currency=EUR"), grouping::CurrencyFromIcuLocale("en", "EUR"));
}

TEST(IcuCurrency, IdsWithALengthAndTheUsersLocaleAreTakenAsForStyles) {
  const std::string_view swissAndMore = "de_CH hi_IN";
  EXPECT_EQ(grouping::CurrencyFromIcuLocale(swissAndMore.substr(0, 5)), grouping::CurrencyFromIcuLocale("de_CH"));
  EXPECT_EQ(grouping::CurrencyFromIcuLocale(std::string(swissAndMore.substr(6)), "USD"),
            grouping::CurrencyFromIcuLocale("hi_IN", "USD"));
  const std::string withNul("de_CH\0hi", 8);
  for (const LocaleError& error : {ErrorOf([&] { grouping::CurrencyFromIcuLocale(withNul); }),
                                   ErrorOf([&] { grouping::CurrencyFromIcuLocale(std::string_view(withNul)); })}) {
    EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
    EXPECT_EQ(error.Locale(), withNul);
    EXPECT_EQ(error.Problem(), "a NUL byte within the id, which no locale id has");
  }

  const std::string saved = uloc_getDefault();
  UErrorCode status = U_ZERO_ERROR;
  uloc_setDefault("de_CH", &status);
  const grouping::Currency user = grouping::CurrencyFromUserIcuLocale("EUR", grouping::IcuCurrencyForm::Accounting);
  uloc_setDefault("en", &status);
  const LocaleError none = ErrorOf([] { grouping::CurrencyFromUserIcuLocale(); });
  uloc_setDefault(saved.c_str(), &status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(user, grouping::CurrencyFromIcuLocale("de_CH", "EUR", grouping::IcuCurrencyForm::Accounting));
  EXPECT_EQ(none.Kind(), LocaleErrorKind::Unsupported);
  EXPECT_EQ(none.Locale(), "en");
  EXPECT_TRUE(none.Problem().ends_with(" (ICU's default locale)")) << none.Problem();
}

}  // namespace

// The library's own table of decimal digits against ICU's character data,
// over every code point: a separator or sign that is a digit is refused by
// that table, and the style's digits are drawn from it.
TEST(IcuUnicodeData, DecimalDigitsAreExactlyTheCodePointsIcuCallsNd) {
  int differ = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const bool icuDigit = u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
    const bool ours = grouping::detail::IsDecimalDigit(static_cast<char32_t>(c));
    if (icuDigit != ours && ++differ <= 10) ADD_FAILURE() << "U+" << std::hex << c << ": ICU says Nd " << icuDigit;
    // A BMP zero we list is the first of ten consecutive Nd digits.
    if (c <= 0xFFFF && grouping::detail::IsDecimalZero(static_cast<char32_t>(c))) {
      EXPECT_EQ(u_charDigitValue(c), 0);
    }
  }
  EXPECT_EQ(differ, 0);
}
