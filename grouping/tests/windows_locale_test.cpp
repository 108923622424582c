// The Windows adapter against the system's own number formatting: styles
// read from real locales must write what GetNumberFormatEx writes for them.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/windows_locale.h"
#include "support/cross_check_values.h"
#include "support/windows_system.h"
#include "windows_notation.h"

namespace {

using grouping::LocaleError;
using grouping::LocaleErrorKind;
using grouping::Style;
using grouping::windows_detail::GroupSizeList;
using testref::CodePointsOf;
using testref::LocaleNumber;
using testref::LocaleString;
using testref::UnitsOf;
using testref::UserSetting;
using testref::Utf8;

TEST(WindowsNotation, GroupingListsReadAsSizesAndWhetherTheLastRepeats) {
  struct Case {
    const wchar_t* text;
    std::optional<GroupSizeList> list;
  };
  const Case cases[] = {
      {L"3;0", GroupSizeList{{3}, true}},
      {L"3;2;0", GroupSizeList{{3, 2}, true}},
      {L"3", GroupSizeList{{3}, false}},
      {L"3;2", GroupSizeList{{3, 2}, false}},
      {L"0", GroupSizeList{{}, true}},
      {L"12;0", GroupSizeList{{12}, true}},
      {L"", std::nullopt},
      {L"3;", std::nullopt},
      {L";3", std::nullopt},
      {L"3;;0", std::nullopt},
      {L"3,0", std::nullopt},
      {L"-3;0", std::nullopt},
      {L"123;0", std::nullopt},
      {L"\uFF13;0", std::nullopt},  // a fullwidth 3: a digit, but not an ASCII one
  };
  for (const Case& c : cases) EXPECT_EQ(grouping::windows_detail::ParseGroupingList(c.text), c.list) << c.text;
}

TEST(WindowsNotation, OnlyPatternsWithTheSignInFrontGiveAPrefix) {
  EXPECT_EQ(grouping::windows_detail::NegativePrefix(L"-", 1), L"-");
  EXPECT_EQ(grouping::windows_detail::NegativePrefix(L"\u200F-", 2), L"\u200F- ");
  for (unsigned pattern : {0u, 3u, 4u, 5u})
    EXPECT_EQ(grouping::windows_detail::NegativePrefix(L"-", pattern), std::nullopt);
}

// GetNumberFormatEx with the locale's own settings but no fraction digits.
// Passing no format at all would add the locale's usual fraction digits
// (".00"), so the format is filled from the locale item by item.
class SystemFormat {
 public:
  explicit SystemFormat(const wchar_t* locale)
      : locale_(locale),
        decimal_(LocaleString(locale, LOCALE_SDECIMAL)),
        thousand_(LocaleString(locale, LOCALE_STHOUSAND)) {
    format_.NumDigits = 0;
    format_.LeadingZero = LocaleNumber(locale, LOCALE_ILZERO);
    format_.Grouping = testref::GroupingNumber(LocaleString(locale, LOCALE_SGROUPING));
    format_.lpDecimalSep = decimal_.data();
    format_.lpThousandSep = thousand_.data();
    format_.NegativeOrder = LocaleNumber(locale, LOCALE_INEGNUMBER);
    // GetNumberFormatEx writes ASCII digits whatever the locale: the
    // substitution of native ones is left to whoever displays the text. A
    // style writes the digits themselves, so where the locale asks for
    // native digits (2) they are put in here as the display would. Digits
    // by context (0, as ar-SA has) stay ASCII in the style as here: which
    // ones are shown depends on the text around the number, not on it.
    if (LocaleNumber(locale, LOCALE_IDIGITSUBSTITUTION) == 2) {
      nativeDigits_ = LocaleString(locale, LOCALE_SNATIVEDIGITS);
      EXPECT_EQ(nativeDigits_.size(), 10u) << "native digits of more than one unit each";
    }
  }

  std::wstring Text(std::int64_t value) const { return Formatted(std::to_wstring(value), format_); }

  // `cents` as an amount with two fraction digits: "-12.34" given as the
  // value, which GetNumberFormatEx takes as decimal text, so nothing is
  // rounded on the way.
  std::wstring TextOfCents(std::int64_t cents) const {
    std::wstring digits = std::to_wstring(cents);
    const std::size_t sign = digits.front() == L'-' ? 1 : 0;
    while (digits.size() - sign < 3) digits.insert(sign, 1, L'0');
    digits.insert(digits.size() - 2, 1, L'.');
    NUMBERFMTW withCents = format_;
    withCents.NumDigits = 2;
    return Formatted(digits, withCents);
  }

  unsigned Grouping() const { return format_.Grouping; }
  bool SubstitutesDigits() const { return !nativeDigits_.empty(); }

 private:
  std::wstring Formatted(const std::wstring& digits, const NUMBERFMTW& format) const {
    wchar_t text[128] = {};
    const int length = GetNumberFormatEx(locale_, 0, digits.c_str(), &format, text, 128);
    EXPECT_GT(length, 0) << "GetNumberFormatEx failed for " << Utf8(digits) << ": error " << GetLastError();
    return testref::WithNativeDigits(text, nativeDigits_);
  }

  const wchar_t* locale_;
  std::wstring decimal_;
  std::wstring thousand_;
  std::wstring nativeDigits_;
  NUMBERFMTW format_ = {};
};

// The formatter's text against the system's for every value of the table,
// as an integer and as cents.
void ExpectSameTexts(const grouping::Formatter<wchar_t>& formatter, const SystemFormat& system) {
  for (std::int64_t v : testref::CrossCheckValues()) {
    const std::wstring expected = system.Text(v);
    const std::wstring actual = formatter.ToString(v);
    ASSERT_EQ(actual, expected) << v << ": " << UnitsOf(actual) << " against " << UnitsOf(expected);
    const std::wstring expectedCents = system.TextOfCents(v);
    const std::wstring cents = formatter.ToString(grouping::Scaled(v, 2));
    ASSERT_EQ(cents, expectedCents) << v << " cents: " << UnitsOf(cents) << " against " << UnitsOf(expectedCents);
    if (const auto narrow = testref::Narrow(v)) {
      const std::wstring narrowText = formatter.ToString(*narrow);
      ASSERT_EQ(narrowText, expected) << v << " as int32_t: " << UnitsOf(narrowText);
    }
  }
}

// The locale's settings as the system reports them, the style made of
// them, and both texts of one negative value.
std::string Describe(const wchar_t* locale, const Style& style, const SystemFormat& system) {
  const auto setting = [&](const char* name, LCTYPE item) {
    const std::wstring text = LocaleString(locale, item);
    return std::string(name) + " \"" + Utf8(text) + "\" (" + UnitsOf(text) + ")";
  };
  std::string text =
      Utf8(locale) + ":\n  " + setting("STHOUSAND", LOCALE_STHOUSAND) + ", " + setting("SGROUPING", LOCALE_SGROUPING) +
      " (NUMBERFMT " + std::to_string(system.Grouping()) + "), " + setting("SNEGATIVESIGN", LOCALE_SNEGATIVESIGN) +
      ", INEGNUMBER " + std::to_string(LocaleNumber(locale, LOCALE_INEGNUMBER)) + ", IDIGITSUBSTITUTION " +
      std::to_string(LocaleNumber(locale, LOCALE_IDIGITSUBSTITUTION)) + ", " +
      setting("SNATIVEDIGITS", LOCALE_SNATIVEDIGITS) + ", " + setting("SDECIMAL", LOCALE_SDECIMAL) + ", " +
      setting("SPOSINFINITY", LOCALE_SPOSINFINITY) + ", " + setting("SNEGINFINITY", LOCALE_SNEGINFINITY) + ", " +
      setting("SNAN", LOCALE_SNAN) + "\n  style: separator " +
      (style.HasSeparator() ? CodePointsOf(std::u32string(1, style.Separator())) : "none") + ", groups " +
      std::to_string(style.PrimaryGroupSize()) + "/" + std::to_string(style.SecondaryGroupSize()) +
      ", minimum grouping digits " + std::to_string(style.MinimumGroupingDigits()) + ", zero " +
      CodePointsOf(std::u32string(1, style.ZeroDigit())) + ", minus " + CodePointsOf(style.MinusSign());
  const std::wstring systemText = system.Text(-1234567);
  text += "\n  -1234567: GetNumberFormatEx \"" + Utf8(systemText) + "\" (" + UnitsOf(systemText) + ")" +
          (system.SubstitutesDigits() ? " with native digits put in" : "");
  return text;
}

class WindowsLocale : public testing::TestWithParam<const wchar_t*> {};

TEST_P(WindowsLocale, StyleWritesWhatGetNumberFormatExWrites) {
  const wchar_t* locale = GetParam();
  Style style;
  try {
    style = grouping::StyleFromWindowsLocale(locale);
  } catch (const LocaleError& error) {
    // A locale of this list that the adapter refuses is a finding to look
    // into, never a case to pass over.
    FAIL() << "no style: " << error.what();
  }
  const SystemFormat system(locale);
  const auto formatter = std::make_unique<grouping::Formatter<wchar_t>>(style);

  // What this system's data says, for the record.
  std::printf("%s\n", Describe(locale, style, system).c_str());

  ExpectSameTexts(*formatter, system);
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowsLocale, testing::Values(L"en-US", L"de-DE", L"fr-FR", L"hi-IN", L"ar-SA"),
                         [](const testing::TestParamInfo<const wchar_t*>& locale) {
                           std::string name = Utf8(locale.param);
                           std::erase(name, '-');
                           return name;
                         });

TEST(StyleFromWindowsLocale, UserLocaleIsTheUsersDefaultLocale) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
  EXPECT_EQ(grouping::StyleFromUserWindowsLocale(), grouping::StyleFromWindowsLocale(name)) << Utf8(name);
}

// A null name is no locale, as in the other adapters, not the user's.
TEST(StyleFromWindowsLocale, NullIsNoLocaleGiven) {
  try {
    grouping::StyleFromWindowsLocale(nullptr);
    FAIL() << "no error";
  } catch (const LocaleError& error) {
    EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
    EXPECT_EQ(error.Problem(), "no locale given (a null name)");
  }
}

TEST(StyleFromWindowsLocale, UnknownLocaleIsUnavailableNamedInUtf8) {
  try {
    grouping::StyleFromWindowsLocale(L"zz-\u00C9T");
    FAIL() << "no error";
  } catch (const LocaleError& error) {
    EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
    EXPECT_EQ(error.Locale(), "zz-\xC3\x89T");
    EXPECT_STREQ(error.what(), "locale \"zz-\xC3\x89T\": not a locale this system knows");
  }
}

// A name with a length is read to that length; a NUL inside one, which
// Windows would stop at, makes it no locale's name rather than a shorter
// one's.
TEST(StyleFromWindowsLocale, NamesWithALengthAreReadToTheirLength) {
  const std::wstring_view germanAndMore = L"de-DE hi-IN";
  EXPECT_EQ(grouping::StyleFromWindowsLocale(germanAndMore.substr(0, 5)), grouping::StyleFromWindowsLocale(L"de-DE"));
  EXPECT_EQ(grouping::StyleFromWindowsLocale(std::wstring(germanAndMore.substr(6))),
            grouping::StyleFromWindowsLocale(L"hi-IN"));
  const std::wstring withNul(L"de-DE\0hi", 8);
  for (const bool asView : {false, true}) {
    try {
      asView ? grouping::StyleFromWindowsLocale(std::wstring_view(withNul)) : grouping::StyleFromWindowsLocale(withNul);
      ADD_FAILURE() << "no error";
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
      EXPECT_EQ(error.Locale(), std::string("de-DE\0hi", 8));
      EXPECT_EQ(error.Problem(), "a NUL within the name, which no locale name has");
    }
  }
}

// The forms a style cannot write, and native digits, occur in none of the
// locales above, so they are made here, in the user's own settings
// (UserSetting).
TEST(StyleFromWindowsLocale, UserSettingsAStyleCanWriteAreReadAsTheSystemWritesThem) {
  const UserSetting separator(LOCALE_STHOUSAND, L"\u2019");
  const UserSetting grouping(LOCALE_SGROUPING, L"3;2;0");
  const UserSetting sign(LOCALE_SNEGATIVESIGN, L"\u2212");
  const UserSetting pattern(LOCALE_INEGNUMBER, L"2");
  const UserSetting digits(LOCALE_SNATIVEDIGITS, L"\u0966\u0967\u0968\u0969\u096A\u096B\u096C\u096D\u096E\u096F");
  const UserSetting substitution(LOCALE_IDIGITSUBSTITUTION, L"2");
  const UserSetting decimal(LOCALE_SDECIMAL, L"\u066B");
  const Style style = grouping::StyleFromUserWindowsLocale();
  // The texts of infinity and NaN as the system has them for this locale.
  const auto symbol = [](LCTYPE item) {
    const std::wstring text = LocaleString(LOCALE_NAME_USER_DEFAULT, item);
    const std::u16string units(text.begin(), text.end());
    return *grouping::detail::DecodeUtf16(std::u16string_view(units));
  };
  EXPECT_EQ(style, Style()
                       .WithSeparator(U'\u2019')
                       .WithGroupSizes(3, 2)
                       .WithMinusSign(U"\u2212 ")
                       .WithZeroDigit(U'\u0966')
                       .WithDecimalSeparator(U'\u066B')
                       .WithInfinity(symbol(LOCALE_SPOSINFINITY))
                       .WithNegativeInfinity(symbol(LOCALE_SNEGINFINITY))
                       .WithNaN(symbol(LOCALE_SNAN)));
  const SystemFormat system(LOCALE_NAME_USER_DEFAULT);
  ASSERT_TRUE(system.SubstitutesDigits());
  ExpectSameTexts(grouping::Formatter<wchar_t>(style), system);
}

// Every form of grouping list: a size that groups once and stops ("3"),
// two that stop ("3;2", no final 0), and sizes other than three.
TEST(StyleFromWindowsLocale, UserGroupingsOfEveryFormAreReadAsTheSystemWritesThem) {
  struct Case {
    const wchar_t* grouping;
    grouping::GroupSizes sizes;
  };
  const int threeThenTwo[] = {3, 2};
  const Case cases[] = {
      {L"3", grouping::GroupSizes(3, 0)},   {L"3;2", grouping::GroupSizes::FromList(threeThenTwo, false)},
      {L"4;0", grouping::GroupSizes(4, 4)}, {L"4", grouping::GroupSizes(4, 0)},
      {L"2;0", grouping::GroupSizes(2, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.grouping));
    const UserSetting grouping(LOCALE_SGROUPING, c.grouping);
    const Style style = grouping::StyleFromUserWindowsLocale();
    EXPECT_EQ(style.Grouping(), c.sizes);
    ExpectSameTexts(grouping::Formatter<wchar_t>(style), SystemFormat(LOCALE_NAME_USER_DEFAULT));
  }
}

TEST(StyleFromWindowsLocale, UserSettingsAStyleCannotWriteAreUnsupportedNamingSettingAndValue) {
  struct Setting {
    LCTYPE item;
    const wchar_t* value;
  };
  struct Case {
    std::vector<Setting> settings;
    const char* problem;
  };
  const Case cases[] = {
      {{{LOCALE_STHOUSAND, L"''"}}, "thousands separator \"''\": two or more code points, where a style has one"},
      {{{LOCALE_STHOUSAND, L"\u00A0\u00A0"}},
       "thousands separator \"\u00A0\u00A0\" (U+00A0 U+00A0): two or more code points, where a style has one"},
      {{{LOCALE_SGROUPING, L"12;0"}},
       "grouping \"12;0\": group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)"},
      {{{LOCALE_INEGNUMBER, L"0"}}, "negative number pattern 0: the sign is not written just before the digits"},
      {{{LOCALE_INEGNUMBER, L"3"}}, "negative number pattern 3: the sign is not written just before the digits"},
      {{{LOCALE_INEGNUMBER, L"4"}}, "negative number pattern 4: the sign is not written just before the digits"},
      {{{LOCALE_SNEGATIVESIGN, L"\u200F\u061C\u2212-"}, {LOCALE_INEGNUMBER, L"2"}},
       "negative sign with its pattern \"\u200F\u061C\u2212- \" (U+200F U+061C U+2212 U+002D U+0020): longer than 4 "
       "code points, the most a style has"},
      {{{LOCALE_SNATIVEDIGITS, L"0123456780"}, {LOCALE_IDIGITSUBSTITUTION, L"2"}},
       "native digits \"0123456780\": not the ten consecutive decimal digits of one script"},
      {{{LOCALE_SDECIMAL, L"\u066B\u066B"}},
       "decimal separator \"\u066B\u066B\" (U+066B U+066B): not one code point, where a style has one"},
  };
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<UserSetting>> settings;
    for (const Setting& setting : c.settings)
      settings.push_back(std::make_unique<UserSetting>(setting.item, setting.value));
    try {
      grouping::StyleFromUserWindowsLocale();
      ADD_FAILURE() << "no error: " << c.problem;
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), LocaleErrorKind::Unsupported) << c.problem;
      EXPECT_EQ(error.Locale(), Utf8(name));
      EXPECT_EQ(error.Problem(), c.problem);
    }
  }
}

}  // namespace
