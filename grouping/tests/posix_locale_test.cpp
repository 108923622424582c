// Styles read from C locales compiled into the build tree (LOCPATH): real
// locales with each kind of separator and grouping, and small made-up ones
// for what a style cannot hold.
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/money_formatter.h"
#include "grouping/posix_locale.h"
#include "support/cross_check_values.h"
#include "support/posix_text.h"

namespace {

using grouping::LocaleError;
using grouping::LocaleErrorKind;
using grouping::Style;

TEST(PosixLocale, ReadsSeparatorAndGroupingAsTheLocaleDefinesThem) {
  struct Case {
    const char* locale;
    Style expected;
  };
  const Case cases[] = {
      {"en_US.UTF-8", Style()},
      {"en_IN.UTF-8", Style().WithGroupSizes(3, 2)},
      {"fr_FR.UTF-8", Style().WithSeparator(U'\u202F').WithDecimalSeparator(U',')},
      {"de_CH.UTF-8", Style().WithSeparator(U'\u2019')},
      {"pt_PT.UTF-8", Style().WithoutSeparator().WithDecimalSeparator(U',')},
      // A private-use decimal point, read as the locale's codeset has it.
      {"xx_PRIVATE_POINT.UTF-8", Style().WithDecimalSeparator(U'\uE000')},
      // One byte, A0, in Latin-1: decoded by the locale's codeset, not as UTF-8.
      {"xx_NBSP.ISO-8859-1", Style().WithSeparator(U'\u00A0').WithGroupSizes(3, 2)},
      {"xx_NBSP.UTF-8", Style().WithSeparator(U'\u00A0').WithGroupSizes(3, 2)},
      // Byte A0 again, which TCVN5712-1's decoder gives only at the end of
      // the text, once no combining mark can follow.
      {"xx_NBSP.TCVN5712-1", Style().WithSeparator(U'\u00A0').WithGroupSizes(3, 2)},
      {"xx_PRIVATE.UTF-8", Style().WithSeparator(U'\uE000')},
      // Sizes other than threes: fours throughout, and one group of three
      // that ends the grouping (CHAR_MAX after it).
      {"xx_FOURS.UTF-8", Style().WithGroupSizes(4, 4)},
      {"xx_ONCE.UTF-8", Style().WithGroupSizes(3, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(grouping::StyleFromPosixLocale(c.locale), c.expected);
  }
}

TEST(PosixLocale, RefusesWhatAStyleCannotHoldNamingTheLocale) {
  struct Case {
    const char* locale;
    LocaleErrorKind kind;
    const char* message;
  };
  const Case cases[] = {
      {"xx_TENS.UTF-8", LocaleErrorKind::Unsupported,
       "locale \"xx_TENS.UTF-8\": grouping 10;3: group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)"},
      {"xx_NOWHERE.UTF-8", LocaleErrorKind::Unavailable, "locale \"xx_NOWHERE.UTF-8\": not installed"},
      // One byte sequence that decodes to two code points, U+00CA U+0304.
      {"xx_TWO_POINTS.BIG5-HKSCS", LocaleErrorKind::Unsupported,
       R"(locale "xx_TWO_POINTS.BIG5-HKSCS": thousands separator "\x88b" is 2 code points; a style has one)"},
      {"xx_BEYOND_UNICODE.UTF-8", LocaleErrorKind::Unsupported,
       R"(locale "xx_BEYOND_UNICODE.UTF-8": thousands separator "\xF4\x90\x80\x80" is U+110000 in codeset UTF-8, )"
       "beyond U+10FFFF, the last Unicode code point"},
      {"xx_TWO_POINT_DECIMAL.BIG5-HKSCS", LocaleErrorKind::Unsupported,
       R"(locale "xx_TWO_POINT_DECIMAL.BIG5-HKSCS": decimal point "\x88b" is 2 code points; a style has one)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    try {
      grouping::StyleFromPosixLocale(c.locale);
      ADD_FAILURE() << "no error";
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), c.kind);
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// A name reaches what() quoted, its control characters, quotes and
// backslashes escaped, so that it cannot end the message's line or forge
// another; Locale() keeps it as it came. Other bytes are left as they are.
TEST(PosixLocale, NamesInMessagesAreEscapedButKeptAsGiven) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"xx_YY\n.UTF-8", R"("xx_YY\x0A.UTF-8")"},         // a line break
      {"\x1B[2Jxx_YY", R"("\x1B[2Jxx_YY")"},             // a terminal's escape sequence
      {"xx\r\t\x7F", R"("xx\x0D\x09\x7F")"},             // carriage return, tab, delete
      {"xx\": fine\\", R"("xx\": fine\\")"},             // a quote that would end the name early
      {"zz_\xC3\x89T.UTF-8", "\"zz_\xC3\x89T.UTF-8\""},  // UTF-8 is text, not control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    try {
      grouping::StyleFromPosixLocale(c.name);
      ADD_FAILURE() << "no error";
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
      EXPECT_EQ(error.Locale(), c.name);
      EXPECT_EQ(error.what(), "locale " + std::string(c.shown) + ": not installed");
    }
  }
}

// A name with a length is read to that length: a view need not be
// terminated, and a NUL inside a name, which the C library would stop at,
// makes it no locale's name rather than a shorter one's.
TEST(PosixLocale, NamesWithALengthAreReadToTheirLength) {
  const Style swiss = Style().WithSeparator(U'\u2019');
  const std::string_view swissAndMore = "de_CH.UTF-8, en_IN.UTF-8";
  EXPECT_EQ(grouping::StyleFromPosixLocale(swissAndMore.substr(0, 11)), swiss);
  EXPECT_EQ(grouping::StyleFromPosixLocale(std::string(swissAndMore.substr(0, 11))), swiss);
  EXPECT_EQ(grouping::StyleFromPosixLocale(swissAndMore.substr(13)), Style().WithGroupSizes(3, 2));
  for (const std::string& name : {std::string("de_CH.UTF-8\0", 12), std::string("de_CH.UTF-8\0en_IN", 17)}) {
    for (const bool asView : {false, true}) {
      SCOPED_TRACE(asView ? "std::string_view" : "std::string");
      try {
        asView ? grouping::StyleFromPosixLocale(std::string_view(name)) : grouping::StyleFromPosixLocale(name);
        ADD_FAILURE() << "no error";
      } catch (const LocaleError& error) {
        EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
        EXPECT_EQ(error.Locale(), name);
        EXPECT_EQ(error.Problem(), "a NUL byte within the name, which no locale name has");
      }
    }
  }
}

// No name and no locale_t are an error of their own, never a crash or a
// default locale.
TEST(PosixLocale, NullNameOrLocaleIsNoLocaleGiven) {
  const auto expectNoLocale = [](auto read, const char* problem) {
    try {
      read();
      ADD_FAILURE() << "no error";
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
      EXPECT_EQ(error.Problem(), problem);
    }
  };
  expectNoLocale([] { grouping::StyleFromPosixLocale(static_cast<const char*>(nullptr)); },
                 "no locale given (a null name)");
  expectNoLocale([] { grouping::StyleFromPosixLocale(static_cast<locale_t>(nullptr), "mine"); },
                 "no locale given (a null locale_t)");
}

// LC_GLOBAL_LOCALE, given directly or as what uselocale(0) returns in a
// thread that chose no locale, is whatever setlocale last made global. (The
// compiled locales have only the two categories read.)
TEST(PosixLocale, GlobalLocaleIsWhatSetlocaleChose) {
  const std::string savedNumeric = setlocale(LC_NUMERIC, nullptr);
  const std::string savedCtype = setlocale(LC_CTYPE, nullptr);
  const auto setGlobal = [](const char* name) {
    return setlocale(LC_NUMERIC, name) != nullptr && setlocale(LC_CTYPE, name) != nullptr;
  };
  ASSERT_TRUE(setGlobal("de_CH.UTF-8"));
  const Style direct = grouping::StyleFromPosixLocale(LC_GLOBAL_LOCALE, "global");
  Style threads;
  std::thread([&] {
    threads = grouping::StyleFromPosixLocale(uselocale(static_cast<locale_t>(nullptr)), "thread's");
  }).join();
  ASSERT_TRUE(setGlobal("xx_NBSP.ISO-8859-1"));
  const Style latin1 = grouping::StyleFromPosixLocale(LC_GLOBAL_LOCALE, "global");
  setlocale(LC_NUMERIC, savedNumeric.c_str());
  setlocale(LC_CTYPE, savedCtype.c_str());
  EXPECT_EQ(direct, Style().WithSeparator(U'\u2019'));
  EXPECT_EQ(threads, direct);
  EXPECT_EQ(latin1, Style().WithSeparator(U'\u00A0').WithGroupSizes(3, 2));
}

// The locale variables as a test sets them, restored at the end of its
// scope: null unsets one.
class LocaleVariables {
 public:
  LocaleVariables() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      const char* value = getenv(kNames[i]);
      saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(kNames[i]);
    }
  }
  ~LocaleVariables() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

  static void Set(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved_[std::size(kNames)];
};

TEST(PosixLocale, UserLocaleIsTheEnvironmentsAsIsTheEmptyName) {
  const LocaleVariables variables;
  LocaleVariables::Set("LC_ALL", "de_CH.UTF-8");
  EXPECT_EQ(grouping::StyleFromUserPosixLocale(), Style().WithSeparator(U'\u2019'));
  EXPECT_EQ(grouping::StyleFromPosixLocale(""), Style().WithSeparator(U'\u2019'));
  LocaleVariables::Set("LC_ALL", "xx_NOWHERE.UTF-8");
  EXPECT_THROW(grouping::StyleFromUserPosixLocale(), LocaleError);
  EXPECT_THROW(grouping::StyleFromPosixLocale(""), LocaleError);
}

// An error about the environment's locale names the locale it chose, and
// the variables that chose it, as setlocale reads them for the two
// categories.
TEST(PosixLocale, EnvironmentsLocaleErrorsNameTheLocaleAndItsVariables) {
  struct Variable {
    const char* name;
    const char* value;
  };
  struct Case {
    std::vector<Variable> variables;
    const char* locale;
    std::string problem;
  };
  const std::string tens = "grouping 10;3: group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)";
  const Case cases[] = {
      {{{"LC_ALL", "xx_NOWHERE.UTF-8"}, {"LC_NUMERIC", "de_CH.UTF-8"}, {"LANG", "de_CH.UTF-8"}},
       "xx_NOWHERE.UTF-8",
       "not installed (the environment's locale, from LC_ALL)"},
      {{{"LANG", "xx_NOWHERE.UTF-8"}}, "xx_NOWHERE.UTF-8", "not installed (the environment's locale, from LANG)"},
      // An empty variable counts as unset.
      {{{"LC_ALL", ""}, {"LC_NUMERIC", "xx_TENS.UTF-8"}, {"LC_CTYPE", "xx_TENS.UTF-8"}},
       "xx_TENS.UTF-8",
       tens + " (the environment's locale, LC_NUMERIC from LC_NUMERIC and LC_CTYPE from LC_CTYPE)"},
      {{{"LC_NUMERIC", "xx_TENS.UTF-8"}, {"LANG", "de_CH.UTF-8"}},
       "LC_NUMERIC=xx_TENS.UTF-8;LC_CTYPE=de_CH.UTF-8",
       tens + " (the environment's locale, LC_NUMERIC from LC_NUMERIC and LC_CTYPE from LANG)"},
      // The codeset's category is the one missing.
      {{{"LC_NUMERIC", "de_CH.UTF-8"}, {"LC_CTYPE", "xx_NOWHERE.UTF-8"}},
       "LC_NUMERIC=de_CH.UTF-8;LC_CTYPE=xx_NOWHERE.UTF-8",
       "not installed (the environment's locale, LC_NUMERIC from LC_NUMERIC and LC_CTYPE from LC_CTYPE)"},
      {{{"LC_NUMERIC", "xx_NOWHERE.UTF-8"}},
       "LC_NUMERIC=xx_NOWHERE.UTF-8;LC_CTYPE=C",
       "not installed (the environment's locale, LC_NUMERIC from LC_NUMERIC and LC_CTYPE by default)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const LocaleVariables variables;
    for (const Variable& variable : c.variables) LocaleVariables::Set(variable.name, variable.value);
    try {
      grouping::StyleFromUserPosixLocale();
      ADD_FAILURE() << "no error";
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Locale(), c.locale);
      EXPECT_EQ(error.Problem(), c.problem);
      EXPECT_EQ(error.what(), "locale \"" + std::string(c.locale) + "\": " + c.problem);
    }
  }
  // The environment's values are escaped in what() as any name is.
  const LocaleVariables variables;
  LocaleVariables::Set("LC_ALL", "xx\nYY");
  try {
    grouping::StyleFromPosixLocale("");
    ADD_FAILURE() << "no error";
  } catch (const LocaleError& error) {
    EXPECT_STREQ(error.what(), R"(locale "xx\x0AYY": not installed (the environment's locale, from LC_ALL))");
  }
}

// Each thread reads under its own locale (uselocale), so threads reading
// different locales at once each get their own.
TEST(PosixLocale, ThreadsReadingAtOnceEachGetTheirLocalesStyle) {
  const char* names[] = {"en_IN.UTF-8", "fr_FR.UTF-8", "de_CH.UTF-8", "xx_NBSP.ISO-8859-1"};
  std::vector<Style> alone;
  for (const char* name : names) alone.push_back(grouping::StyleFromPosixLocale(name));
  std::vector<int> mismatches(std::size(names));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 200; ++round)
        if (grouping::StyleFromPosixLocale(names[i]) != alone[i]) ++mismatches[i];
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(std::size(names), 0));
}

// The made-up locales that a style can hold, against printf: the Latin-1 and
// TCVN5712-1 ones show that both sides decode the same byte to the same code
// point.
TEST(PosixLocale, MadeUpLocalesWriteWhatPrintfWrites) {
  for (const char* name : {"xx_NBSP.ISO-8859-1", "xx_NBSP.UTF-8", "xx_NBSP.TCVN5712-1"}) {
    SCOPED_TRACE(name);
    const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    ASSERT_NE(locale, static_cast<locale_t>(nullptr));
    const grouping::Formatter<char32_t> formatter(grouping::StyleFromPosixLocale(locale, name));
    for (std::int64_t value : testref::CrossCheckValues()) {
      const std::u32string theirs = testref::PrintfGrouped(locale, value);
      ASSERT_EQ(formatter.ToString(value), theirs) << value;
      if (const auto narrow = testref::Narrow(value)) {
        ASSERT_EQ(formatter.ToString(*narrow), theirs) << value;
      }
    }
    freelocale(locale);
  }
}

}  // namespace

namespace {

// Currency forms: the four forms of a locale as strfmon writes them (the
// comparison over every section is in glibc_money_comparison_test.cpp),
// and what no form can be made of.
TEST(PosixCurrency, ReadsTheFourFormsAndRefusesWhatDescribesNoCurrency) {
  using grouping::PosixCurrencyForm;
  struct Case {
    const char* locale;
    PosixCurrencyForm form;
    const char* negative;  // -1234567.89
  };
  const Case cases[] = {
      {"de_CH.UTF-8", PosixCurrencyForm::Local, "CHF- 1’234’567.89"},
      {"de_CH.UTF-8", PosixCurrencyForm::International, "CHF- 1’234’567.89"},
      {"de_CH.UTF-8", PosixCurrencyForm::LocalAccounting, "(CHF 1’234’567.89)"},
      {"en_IN.UTF-8", PosixCurrencyForm::Local, "-₹12,34,567.89"},
      {"en_IN.UTF-8", PosixCurrencyForm::International, "-INR12,34,567.89"},
      {"fr_FR.UTF-8", PosixCurrencyForm::InternationalAccounting, "(1\u202F234\u202F567,89 EUR)"},
  };
  for (const Case& c : cases) {
    const auto money =
        std::make_unique<grouping::MoneyFormatter<char>>(grouping::CurrencyFromPosixLocale(c.locale, c.form));
    EXPECT_EQ(money->ToString(grouping::Scaled(-123456789, 2)), c.negative) << c.locale;
  }
  const LocaleVariables variables;
  LocaleVariables::Set("LC_ALL", "de_CH.UTF-8");
  EXPECT_EQ(grouping::CurrencyFromUserPosixLocale(), grouping::CurrencyFromPosixLocale("de_CH.UTF-8"));
  EXPECT_EQ(grouping::CurrencyFromPosixLocale(""), grouping::CurrencyFromPosixLocale("de_CH.UTF-8"));
  const auto expectError = [](auto read, LocaleErrorKind kind, const std::string& problem) {
    try {
      read();
      ADD_FAILURE() << "no error: " << problem;
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), kind);
      EXPECT_EQ(error.Problem(), problem);
    }
  };
  expectError([] { grouping::CurrencyFromPosixLocale("C"); }, LocaleErrorKind::Unsupported,
              "LC_MONETARY leaves frac_digits unspecified: it describes no currency");
  expectError([] { grouping::CurrencyFromPosixLocale("xx_NOWHERE.UTF-8"); }, LocaleErrorKind::Unavailable,
              "not installed");
  expectError([] { grouping::CurrencyFromPosixLocale(static_cast<const char*>(nullptr)); },
              LocaleErrorKind::Unavailable, "no locale given (a null name)");
  expectError([] { grouping::CurrencyFromPosixLocale(std::string("de_CH\0x", 7)); }, LocaleErrorKind::Unavailable,
              "a NUL byte within the name, which no locale name has");
  LocaleVariables::Set("LC_ALL", "C");
  expectError([] { grouping::CurrencyFromUserPosixLocale(); }, LocaleErrorKind::Unsupported,
              "LC_MONETARY leaves frac_digits unspecified: it describes no currency (the environment's locale, "
              "LC_MONETARY from LC_ALL, LC_CTYPE from LC_ALL)");
}

}  // namespace
