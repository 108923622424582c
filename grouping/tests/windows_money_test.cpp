// The Windows adapter's currency forms against GetCurrencyFormatEx: every
// locale the system lists, in both forms, and the user's own currency
// settings in every pattern, on a table of amounts that round, carry and
// group, each given to the system as its exact decimal text.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grouping/money_formatter.h"
#include "grouping/windows_locale.h"
#include "support/windows_system.h"

namespace {

using grouping::Currency;
using grouping::LocaleError;
using grouping::LocaleErrorKind;
using grouping::WindowsCurrencyForm;
using testref::LocaleNumber;
using testref::LocaleString;
using testref::UnitsOf;
using testref::UserSetting;
using testref::Utf8;

// Cents, each also negative: zero and a cent; ties at whole units for the
// forms without a fraction, on both sides of an even unit (0.50, 1.50, 2.50)
// and just below them; carries into a new digit, with a separator and
// without (999.50, 9.50); and amounts of 9 to 19 digits, the extremes of
// int64_t among them.
constexpr std::int64_t kCents[] = {0,
                                   1,
                                   5,
                                   49,
                                   50,
                                   99,
                                   149,
                                   150,
                                   250,
                                   950,
                                   12345,
                                   99949,
                                   99950,
                                   100000,
                                   123456789,
                                   99999950,
                                   1234567890,
                                   123456789012345,
                                   999999999999999950,
                                   INT64_MAX};

std::vector<std::int64_t> Amounts() {
  std::vector<std::int64_t> amounts;
  for (const std::int64_t cents : kCents) {
    amounts.push_back(cents);
    if (cents != 0) amounts.push_back(-cents);
  }
  amounts.push_back(INT64_MIN);
  return amounts;
}

// "-12.34" for -1234 cents (`digits` 2): what GetCurrencyFormatEx is
// given, so that nothing is rounded on the way to it.
std::wstring DecimalText(std::int64_t units, std::size_t digits = 2) {
  std::wstring text = std::to_wstring(units);
  const std::size_t sign = text.front() == L'-' ? 1 : 0;
  while (text.size() - sign < digits + 1) text.insert(sign, 1, L'0');
  text.insert(text.size() - digits, 1, L'.');
  return text;
}

// GetCurrencyFormatEx under one locale: with no format, as the locale's own
// settings say, or with a CURRENCYFMTW filled from those settings item by
// item, as the documentation describes each (the international form has
// only the latter: its symbol and digits are no default of the system's).
class SystemCurrency {
 public:
  SystemCurrency(const wchar_t* locale, WindowsCurrencyForm form)
      : locale_(locale),
        international_(form == WindowsCurrencyForm::International),
        decimal_(LocaleString(locale, LOCALE_SMONDECIMALSEP)),
        thousand_(LocaleString(locale, LOCALE_SMONTHOUSANDSEP)),
        symbol_(LocaleString(locale, international_ ? LOCALE_SINTLSYMBOL : LOCALE_SCURRENCY)),
        grouping_(LocaleString(locale, LOCALE_SMONGROUPING)) {
    format_.NumDigits = LocaleNumber(locale, international_ ? LOCALE_IINTLCURRDIGITS : LOCALE_ICURRDIGITS);
    format_.LeadingZero = LocaleNumber(locale, LOCALE_ILZERO);
    format_.Grouping = testref::GroupingNumber(grouping_);
    format_.lpDecimalSep = decimal_.data();
    format_.lpThousandSep = thousand_.data();
    format_.NegativeOrder = LocaleNumber(locale, LOCALE_INEGCURR);
    format_.PositiveOrder = LocaleNumber(locale, LOCALE_ICURRENCY);
    format_.lpCurrencySymbol = symbol_.data();
    // The system writes ASCII digits whatever the locale; where it asks for
    // native ones (2), they are put in here as a display would.
    if (LocaleNumber(locale, LOCALE_IDIGITSUBSTITUTION) == 2) {
      nativeDigits_ = LocaleString(locale, LOCALE_SNATIVEDIGITS);
      EXPECT_EQ(nativeDigits_.size(), 10u) << "native digits of more than one unit each";
    }
  }

  bool International() const { return international_; }
  const std::wstring& Grouping() const { return grouping_; }
  unsigned FractionDigits() const { return format_.NumDigits; }

  // The text with the locale's own settings: no format given.
  std::wstring Own(const std::wstring& decimal) const { return Formatted(decimal, nullptr); }

  // The text with the format filled from the settings.
  std::wstring Filled(const std::wstring& decimal) const { return Formatted(decimal, &format_); }

  // The text with the filled format, but the grouping list's digits taken
  // as its number as they stand: "3;0" as 30 (one group), "3" as 3 (groups
  // of three), "3;2;0" as 320.
  std::wstring FilledWithListDigits(const std::wstring& decimal) const {
    std::wstring list = grouping_;
    std::erase(list, L';');
    CURRENCYFMTW format = format_;
    format.Grouping = static_cast<UINT>(std::stoul(list));
    return Formatted(decimal, &format);
  }

 private:
  std::wstring Formatted(const std::wstring& decimal, const CURRENCYFMTW* format) const {
    wchar_t text[256] = {};
    const int length = GetCurrencyFormatEx(locale_, 0, decimal.c_str(), format, text, 256);
    EXPECT_GT(length, 0) << "GetCurrencyFormatEx failed for " << Utf8(decimal) << ": error " << GetLastError();
    return testref::WithNativeDigits(text, nativeDigits_);
  }

  const wchar_t* locale_;
  bool international_;
  std::wstring decimal_;
  std::wstring thousand_;
  std::wstring symbol_;
  std::wstring grouping_;
  std::wstring nativeDigits_;
  CURRENCYFMTW format_ = {};
};

// The differences between the formatter's text and the system's that are
// understood, each with the reason, checked case by case.
constexpr const char* kCarryWithoutSeparator =
    "rounding carries into a new leading digit where a separator belongs, and the system leaves that separator "
    "out: it places the separators by the digits before rounding (at no fraction digits 999.50 is 1000 and "
    "999,999.50 is 1000,000), where the formatter writes 1,000 and 1,000,000";
constexpr const char* kOwnGroupingAsListDigits =
    "with no format given, the system (Wine) takes LOCALE_SMONGROUPING's digits as CURRENCYFMTW's Grouping number "
    "as they stand, where that number leaves out a final 0 for a repeating last size and adds one for a last size "
    "that ends the grouping: \"3;0\" is read as 30 and groups once (1234,567.89), \"3;2;0\" as 320 "
    "(1234567,89,012.34); given the converted number (3, 32) in CURRENCYFMTW it repeats the last size, as the "
    "list says and the formatter writes";

// Whether `amount` cents rounds, at `digits` fraction digits (half away from
// zero), to a power of ten with more integer digits than it has.
bool CarriesIntoANewDigit(std::int64_t amount, unsigned digits) {
  if (digits >= 2) return false;
  const std::uint64_t magnitude =
      amount < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  const std::uint64_t step = digits == 1 ? 10 : 100;
  const std::uint64_t kept = magnitude / step + (magnitude % step >= step / 2 ? 1 : 0);
  const std::uint64_t whole = magnitude / 100;
  const std::uint64_t roundedWhole = digits == 1 ? kept / 10 : kept;
  return std::to_string(roundedWhole).size() > std::to_string(whole).size();
}

// The formatter's text with the separator after its first digit left out,
// or nothing where no separator is there.
std::optional<std::wstring> WithoutFirstSeparator(const std::wstring& text, const Currency& currency) {
  const grouping::Style& style = currency.NumberStyle();
  if (!style.HasSeparator() || style.Separator() > 0xFFFF) return std::nullopt;
  const auto isDigit = [&](wchar_t c) {
    return static_cast<char32_t>(c) >= style.ZeroDigit() && static_cast<char32_t>(c) <= style.ZeroDigit() + 9;
  };
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (!isDigit(text[i])) continue;
    if (text[i + 1] != static_cast<wchar_t>(style.Separator())) return std::nullopt;
    std::wstring without = text;
    without.erase(i + 1, 1);
    return without;
  }
  return std::nullopt;
}

// What one comparison found: texts that agree, those that differ by class,
// and any difference left unexplained, spelled out.
struct Tally {
  int agree = 0;
  std::map<std::string, int> differ;
  std::map<std::string, std::string> firstOf;  // the first text of each class, for the record
  std::vector<std::string> unexplained;

  int Differ() const {
    int count = 0;
    for (const auto& [reason, n] : differ) count += n;
    return count;
  }

  std::string Summary() const {
    std::string text =
        std::to_string(agree) + " texts agree, " + std::to_string(Differ()) + " differ, each for a reason:";
    for (const auto& [reason, n] : differ)
      text += "\n    " + std::to_string(n) + " x " + reason + "\n      first: " + firstOf.at(reason);
    text += "\n  " + std::to_string(unexplained.size()) + " differ unexplained";
    for (std::size_t i = 0; i < unexplained.size() && i < 40; ++i) text += "\n    " + unexplained[i];
    return text;
  }
};

// The formatter's texts of every amount against the system's under
// `system`'s locale, into `tally`.
void Compare(const std::string& name, const grouping::MoneyFormatter<wchar_t>& money, const SystemCurrency& system,
             Tally& tally) {
  for (const std::int64_t amount : Amounts()) {
    const std::wstring decimal = DecimalText(amount);
    const std::wstring ours = money.ToString(grouping::Scaled(amount, 2));
    const std::wstring filled = system.Filled(decimal);
    const std::wstring own = system.International() ? filled : system.Own(decimal);
    const auto unexplained = [&](const char* what) {
      tally.unexplained.push_back(name + " " + Utf8(decimal) + ": " + what + ": formatter [" + Utf8(ours) + "] (" +
                                  UnitsOf(ours) + "), system's own [" + Utf8(own) + "] (" + UnitsOf(own) +
                                  "), with the filled format [" + Utf8(filled) + "] (" + UnitsOf(filled) + ")");
    };
    std::string reasons;
    if (ours != filled) {
      const std::optional<std::wstring> gap = WithoutFirstSeparator(ours, money.GetCurrency());
      if (!CarriesIntoANewDigit(amount, system.FractionDigits()) || gap != filled) {
        unexplained("the formatter against the filled format");
        continue;
      }
      reasons = kCarryWithoutSeparator;
    }
    if (own != filled) {
      if (own != system.FilledWithListDigits(decimal)) {
        unexplained("the system's own settings against the filled format");
        continue;
      }
      reasons += reasons.empty() ? "" : ", and ";
      reasons += kOwnGroupingAsListDigits;
    }
    if (ours == own && reasons.empty()) {
      ++tally.agree;
    } else if (ours == own) {
      unexplained("the formatter agrees with the system's own settings but not with the filled format");
    } else if (tally.differ[reasons]++ == 0) {
      tally.firstOf[reasons] = name + " " + Utf8(decimal) + ": formatter [" + Utf8(ours) + "], system's own [" +
                               Utf8(own) + "], with the filled format [" + Utf8(filled) + "]";
    }
  }
}

// A named callback: a lambda has no stdcall conversion, which 32-bit
// Windows' callbacks need.
BOOL CALLBACK AddLocale(LPWSTR name, DWORD, LPARAM list) {
  reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(name);
  return TRUE;
}

std::vector<std::wstring> SystemLocales() {
  std::vector<std::wstring> names;
  EXPECT_TRUE(EnumSystemLocalesEx(AddLocale, LOCALE_ALL, reinterpret_cast<LPARAM>(&names), nullptr))
      << "error " << GetLastError();
  return names;
}

TEST(WindowsMoneyComparison, EveryLocaleInBothFormsWritesWhatGetCurrencyFormatExWrites) {
  const std::vector<std::wstring> locales = SystemLocales();
  ASSERT_GT(locales.size(), 100u) << "EnumSystemLocalesEx lists too few locales";
  Tally tally;
  std::map<std::string, int> refusals;
  for (const std::wstring& locale : locales) {
    // L"" is the invariant locale, and "(invariant)" in the messages.
    const std::string name = locale.empty() ? "(invariant)" : Utf8(locale);
    for (const WindowsCurrencyForm form : {WindowsCurrencyForm::Local, WindowsCurrencyForm::International}) {
      std::unique_ptr<grouping::MoneyFormatter<wchar_t>> money;
      try {
        money = std::make_unique<grouping::MoneyFormatter<wchar_t>>(grouping::CurrencyFromWindowsLocale(locale, form));
      } catch (const LocaleError& error) {
        EXPECT_EQ(error.Kind(), LocaleErrorKind::Unsupported) << name << ": " << error.what();
        ++refusals[error.Problem()];
        continue;
      }
      Compare(name + (form == WindowsCurrencyForm::International ? " international" : " local"), *money,
              SystemCurrency(locale.c_str(), form), tally);
    }
  }
  int refused = 0;
  std::string refusedText;
  for (const auto& [problem, count] : refusals) {
    refused += count;
    refusedText += "\n    " + std::to_string(count) + " x " + problem;
  }
  std::printf("%zu locales, 2 forms, %zu amounts each: %s\n  %d forms not expressible%s\n", locales.size(),
              Amounts().size(), tally.Summary().c_str(), refused, refusedText.c_str());
  EXPECT_TRUE(tally.unexplained.empty()) << tally.Summary();
  // Every locale this system lists has a currency form in both; one that
  // is refused is a finding to look into, never a case to pass over.
  EXPECT_TRUE(refusals.empty()) << refusedText;
}

// The user's own currency settings, changed together for one case.
struct Setting {
  LCTYPE item;
  const wchar_t* value;
};

std::vector<std::unique_ptr<UserSetting>> Apply(const std::vector<Setting>& settings) {
  std::vector<std::unique_ptr<UserSetting>> applied;
  for (const Setting& setting : settings) applied.push_back(std::make_unique<UserSetting>(setting.item, setting.value));
  return applied;
}

std::string ItemName(LCTYPE item) {
  switch (item) {
    case LOCALE_ICURRENCY: return "ICURRENCY";
    case LOCALE_INEGCURR: return "INEGCURR";
    case LOCALE_SNEGATIVESIGN: return "SNEGATIVESIGN";
    case LOCALE_SMONTHOUSANDSEP: return "SMONTHOUSANDSEP";
    case LOCALE_SMONDECIMALSEP: return "SMONDECIMALSEP";
    case LOCALE_SMONGROUPING: return "SMONGROUPING";
    case LOCALE_ICURRDIGITS: return "ICURRDIGITS";
    case LOCALE_SCURRENCY: return "SCURRENCY";
    case LOCALE_SNATIVEDIGITS: return "SNATIVEDIGITS";
    case LOCALE_IDIGITSUBSTITUTION: return "IDIGITSUBSTITUTION";
    default: return "item " + std::to_string(item);
  }
}

std::string Describe(const std::vector<Setting>& settings) {
  std::string text;
  for (const Setting& setting : settings)
    text += (text.empty() ? "" : ", ") + ItemName(setting.item) + " \"" + Utf8(setting.value) + "\"";
  return text;
}

// Every positive and negative pattern, each with a sign of two units where
// it writes one; then separators, group sizes, symbols and fraction digits
// that no locale here has, native digits, and an empty sign where the
// pattern writes none.
std::vector<std::vector<Setting>> UserCases() {
  static constexpr const wchar_t* kOrders[] = {L"0", L"1", L"2",  L"3",  L"4",  L"5",  L"6",  L"7",
                                               L"8", L"9", L"10", L"11", L"12", L"13", L"14", L"15"};
  std::vector<std::vector<Setting>> cases;
  for (unsigned positive = 0; positive < 4; ++positive)
    for (unsigned negative = 0; negative < 16; ++negative)
      cases.push_back({{LOCALE_ICURRENCY, kOrders[positive]}, {LOCALE_INEGCURR, kOrders[negative]}});
  for (unsigned negative = 0; negative < 16; ++negative)
    cases.push_back({{LOCALE_INEGCURR, kOrders[negative]}, {LOCALE_SNEGATIVESIGN, L"\u200F\u2212"}});
  const std::vector<std::vector<Setting>> others = {
      {{LOCALE_SMONTHOUSANDSEP, L"\u2019"}, {LOCALE_SMONDECIMALSEP, L"\u066B"}},
      {{LOCALE_SMONTHOUSANDSEP, L""}},
      {{LOCALE_SMONTHOUSANDSEP, L"\u00A0"}, {LOCALE_SMONDECIMALSEP, L","}, {LOCALE_ICURRENCY, L"3"}},
      {{LOCALE_SMONGROUPING, L"3;2;0"}},
      {{LOCALE_SMONGROUPING, L"3"}},
      {{LOCALE_SMONGROUPING, L"3;2"}},
      {{LOCALE_SMONGROUPING, L"4;0"}},
      {{LOCALE_SMONGROUPING, L"0"}},
      {{LOCALE_ICURRDIGITS, L"0"}},
      {{LOCALE_ICURRDIGITS, L"0"}, {LOCALE_SMONGROUPING, L"3;2;0"}, {LOCALE_INEGCURR, L"8"}},
      {{LOCALE_ICURRDIGITS, L"3"}},
      {{LOCALE_ICURRDIGITS, L"0"}, {LOCALE_SMONDECIMALSEP, L""}},
      {{LOCALE_SCURRENCY, L""}, {LOCALE_ICURRENCY, L"2"}, {LOCALE_INEGCURR, L"9"}},
      {{LOCALE_SCURRENCY, L"CHF"}, {LOCALE_ICURRENCY, L"2"}, {LOCALE_INEGCURR, L"12"}},
      {{LOCALE_SCURRENCY, L"#"}, {LOCALE_INEGCURR, L"1"}},
      {{LOCALE_SCURRENCY, L"\u00A4"}, {LOCALE_INEGCURR, L"5"}},
      {{LOCALE_SNEGATIVESIGN, L""}, {LOCALE_INEGCURR, L"0"}},
      {{LOCALE_SNEGATIVESIGN, L""}, {LOCALE_INEGCURR, L"15"}},
      {{LOCALE_SNATIVEDIGITS, L"\u0966\u0967\u0968\u0969\u096A\u096B\u096C\u096D\u096E\u096F"},
       {LOCALE_IDIGITSUBSTITUTION, L"2"},
       {LOCALE_SMONGROUPING, L"3;2;0"}},
  };
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}

TEST(CurrencyFromWindowsLocale, UserSettingsInEveryPatternWriteWhatGetCurrencyFormatExWrites) {
  Tally tally;
  int cases = 0;
  for (const std::vector<Setting>& settings : UserCases()) {
    const auto applied = Apply(settings);
    const std::string described = Describe(settings);
    ++cases;
    std::unique_ptr<grouping::MoneyFormatter<wchar_t>> money;
    try {
      money = std::make_unique<grouping::MoneyFormatter<wchar_t>>(grouping::CurrencyFromUserWindowsLocale());
    } catch (const LocaleError& error) {
      ADD_FAILURE() << described << ": " << error.what();
      continue;
    }
    Compare(described, *money, SystemCurrency(LOCALE_NAME_USER_DEFAULT, WindowsCurrencyForm::Local), tally);
  }
  std::printf("%d sets of the user's settings, %zu amounts each: %s\n", cases, Amounts().size(),
              tally.Summary().c_str());
  EXPECT_TRUE(tally.unexplained.empty()) << tally.Summary();
}

TEST(CurrencyFromWindowsLocale, UserSettingsACurrencyFormCannotWriteAreUnsupportedNamingSettingAndValue) {
  struct Case {
    std::vector<Setting> settings;
    const char* problem;
  };
  const Case cases[] = {
      {{{LOCALE_ICURRENCY, L"4"}}, "positive currency pattern 4: not 0 to 3"},
      {{{LOCALE_INEGCURR, L"16"}}, "negative currency pattern 16: not 0 to 15"},
      {{{LOCALE_ICURRDIGITS, L"19"}}, "currency digits 19: more than 18, the most a currency form has"},
      {{{LOCALE_SCURRENCY, L"US1"}},
       "currency symbol \"US1\": symbol: a decimal digit, which would read as part of the amount"},
      {{{LOCALE_SCURRENCY, L"\u0661\u0662"}},
       "currency symbol \"\u0661\u0662\" (U+0661 U+0662): symbol: a decimal digit, which would read as part of the "
       "amount"},
      {{{LOCALE_SNEGATIVESIGN, L""}, {LOCALE_INEGCURR, L"1"}},
       "negative sign \"\": empty, where negative currency pattern 1 marks a negative amount by the sign alone"},
      {{{LOCALE_SNEGATIVESIGN, L"#"}, {LOCALE_INEGCURR, L"5"}},
       "negative sign \"#\": holds \"#\" or \"\u00A4\", which a currency pattern reads as the amount or the symbol"},
      {{{LOCALE_SNEGATIVESIGN, L"\u00A4"}, {LOCALE_INEGCURR, L"13"}},
       "negative sign \"\u00A4\" (U+00A4): holds \"#\" or \"\u00A4\", which a currency pattern reads as the amount "
       "or the symbol"},
      {{{LOCALE_SNEGATIVESIGN, L"\u0661"}, {LOCALE_INEGCURR, L"1"}},
       "negative sign \"\u0661\" (U+0661): holds a decimal digit, a control character or a line break, which no "
       "text of an amount holds"},
      {{{LOCALE_SMONTHOUSANDSEP, L"''"}},
       "monetary thousands separator \"''\": two or more code points, where a style has one"},
      {{{LOCALE_SMONTHOUSANDSEP, L"1"}},
       "monetary thousands separator \"1\": separator: a decimal digit, which would read as part of the number"},
      {{{LOCALE_SMONDECIMALSEP, L""}}, "monetary decimal separator \"\": not one code point, where a style has one"},
      {{{LOCALE_SMONDECIMALSEP, L"::"}},
       "monetary decimal separator \"::\": not one code point, where a style has one"},
      {{{LOCALE_SMONGROUPING, L"12;0"}},
       "monetary grouping \"12;0\": group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)"},
      {{{LOCALE_SMONGROUPING, L"3;x"}}, "monetary grouping \"3;x\": not a list of group sizes"},
      {{{LOCALE_ILZERO, L"0"}},
       "leading zero 0: amounts below one written without the zero before the decimal separator, which a style "
       "always writes"},
      {{{LOCALE_SNATIVEDIGITS, L"0123456780"}, {LOCALE_IDIGITSUBSTITUTION, L"2"}},
       "native digits \"0123456780\": not the ten consecutive decimal digits of one script"},
  };
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
  for (const Case& c : cases) {
    const auto applied = Apply(c.settings);
    try {
      grouping::CurrencyFromUserWindowsLocale();
      ADD_FAILURE() << "no error: " << c.problem;
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), LocaleErrorKind::Unsupported) << c.problem;
      EXPECT_EQ(error.Locale(), Utf8(name));
      EXPECT_EQ(error.Problem(), c.problem);
    }
  }
}

// The names are taken as the styles take them: a null one is no locale, a
// name with a length is read to its length, a NUL within one makes it no
// locale's name, and the user's locale is the user's default one.
TEST(CurrencyFromWindowsLocale, NamesAreTakenAsTheStylesTakeThem) {
  for (const WindowsCurrencyForm form : {WindowsCurrencyForm::Local, WindowsCurrencyForm::International}) {
    try {
      grouping::CurrencyFromWindowsLocale(static_cast<const wchar_t*>(nullptr), form);
      ADD_FAILURE() << "no error for a null name";
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
      EXPECT_EQ(error.Problem(), "no locale given (a null name)");
    }
    try {
      grouping::CurrencyFromWindowsLocale(L"zz-\u00C9T", form);
      ADD_FAILURE() << "no error for an unknown name";
    } catch (const LocaleError& error) {
      EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
      EXPECT_EQ(error.Locale(), "zz-\xC3\x89T");
      EXPECT_EQ(error.Problem(), "not a locale this system knows");
    }
    const std::wstring withNul(L"de-DE\0hi", 8);
    for (const bool asView : {false, true}) {
      try {
        asView ? grouping::CurrencyFromWindowsLocale(std::wstring_view(withNul), form)
               : grouping::CurrencyFromWindowsLocale(withNul, form);
        ADD_FAILURE() << "no error for a name with a NUL";
      } catch (const LocaleError& error) {
        EXPECT_EQ(error.Kind(), LocaleErrorKind::Unavailable);
        EXPECT_EQ(error.Problem(), "a NUL within the name, which no locale name has");
      }
    }
    const std::wstring_view germanAndMore = L"de-DE hi-IN";
    EXPECT_EQ(grouping::CurrencyFromWindowsLocale(germanAndMore.substr(0, 5), form),
              grouping::CurrencyFromWindowsLocale(L"de-DE", form));
    EXPECT_EQ(grouping::CurrencyFromWindowsLocale(std::wstring(germanAndMore.substr(6)), form),
              grouping::CurrencyFromWindowsLocale(L"hi-IN", form));
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
    EXPECT_EQ(grouping::CurrencyFromUserWindowsLocale(form), grouping::CurrencyFromWindowsLocale(name, form));
  }
}

// The two forms of one locale differ in the symbol and the fraction digits
// alone, and amounts given with more digits than the form's are rounded
// half away from zero, as the system rounds the decimal text it is given.
TEST(CurrencyFromWindowsLocale, FormsDifferInSymbolAndDigitsAndRoundHalfAwayFromZero) {
  const Currency local = grouping::CurrencyFromWindowsLocale(L"en-US");
  const Currency international = grouping::CurrencyFromWindowsLocale(L"en-US", WindowsCurrencyForm::International);
  EXPECT_EQ(international, local.WithSymbol(U"USD").WithFractionDigits(
                               static_cast<int>(LocaleNumber(L"en-US", LOCALE_IINTLCURRDIGITS))));
  EXPECT_EQ(local.GetRounding(), grouping::Rounding::HalfUp);
  const grouping::MoneyFormatter<wchar_t> money(local);
  const SystemCurrency system(L"en-US", WindowsCurrencyForm::Local);
  // 0.005 and the like: ties at two digits, and two that are not.
  for (const std::int64_t thousandths : {5, 15, 25, -5, -15, -25, 4, -4, 99995}) {
    const std::wstring decimal = DecimalText(thousandths, 3);
    EXPECT_EQ(money.ToString(grouping::Scaled(thousandths, 3)), system.Own(decimal)) << Utf8(decimal);
  }
}

}  // namespace
