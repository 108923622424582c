#include "grouping/icu_locale.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <string>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/formatter.h"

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
