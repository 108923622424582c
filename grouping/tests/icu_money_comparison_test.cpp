// Every locale ICU lists, in its own currency and in USD, EUR, JPY and BHD
// (two, two, none and three fraction digits), in the three currency forms:
// amounts written by the currency form read from ICU and by ICU's own
// currency format, from the same exact decimal values (a Scaled here, its
// decimal text through unum_formatDecimal there): the same UTF-16 text,
// unit for unit.
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grouping/icu_locale.h"
#include "grouping/money_formatter.h"
#include "grouping/money_parser.h"
#include "support/decimal_reference.h"
#include "support/icu_format.h"

namespace {

using grouping::IcuCurrencyForm;
using grouping::LocaleError;
using grouping::LocaleErrorKind;

using testref::IcuFormat;
using testref::Units;

struct Form {
  IcuCurrencyForm form;
  UNumberFormatStyle style;
  const char* name;
};
constexpr Form kForms[] = {{IcuCurrencyForm::Standard, UNUM_CURRENCY, "standard"},
                           {IcuCurrencyForm::Accounting, UNUM_CURRENCY_ACCOUNTING, "accounting"},
                           {IcuCurrencyForm::Iso, UNUM_CURRENCY_ISO, "ISO"}};

// The locale's own currency (null), and four with every count of fraction
// digits the table's amounts round to or are extended to.
constexpr const char* kCurrencies[] = {nullptr, "USD", "EUR", "JPY", "BHD"};

// Amounts: units at a scale. Cents: zero, a cent, ties at whole units
// (for JPY), carries into a new group and into a new digit, amounts of 15
// and 19 digits; thousandths and ten-thousandths that tie at two and three
// digits (half even: 0.005 to 0.00, 0.015 to 0.02, 1.0005 to 1.000); each
// with its negative, whose rounding to zero keeps its sign in both.
struct Amount {
  std::int64_t units;
  int digits;
};
constexpr Amount kAmounts[] = {
    {0, 2},
    {1, 2},
    {50, 2},
    {150, 2},
    {250, 2},
    {99, 2},
    {12345, 2},
    {99999, 2},
    {123456789, 2},
    {99999999950, 2},
    {123456789012345, 2},
    {INT64_MAX, 2},
    {5, 3},
    {15, 3},
    {12345, 3},
    {10005, 4},
    {10015, 4},
    {25, 1},
    {35, 1},
};

// ICU's format of the form for the locale and currency, applying the
// locale's minimum grouping digits as the currency form does (ICU's
// default groups 1234 in every locale; see icu_comparison_test.cpp). A
// currency is named in the id, as the adapter names it; none is the
// locale's own.
IcuFormat OpenIcu(const char* locale, const char* isoCode, UNumberFormatStyle style) {
  std::string id = locale;
  if (isoCode != nullptr) id += std::string("@currency=") + isoCode;
  UErrorCode status = U_ZERO_ERROR;
  IcuFormat format(unum_open(style, nullptr, 0, id.c_str(), nullptr, &status));
  EXPECT_TRUE(U_SUCCESS(status)) << id << ": " << u_errorName(status);
  unum_setAttribute(format.get(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
  return format;
}

std::u16string IcuDecimal(UNumberFormat* format, const std::string& decimal) {
  UChar buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = unum_formatDecimal(format, decimal.c_str(), static_cast<std::int32_t>(decimal.size()),
                                                 buffer, 256, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return std::u16string(buffer, U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

// The ISO code of the currency the format writes.
std::u16string IcuCurrencyCode(UNumberFormat* format) {
  UChar code[8];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = unum_getTextAttribute(format, UNUM_CURRENCY_CODE, code, 8, &status);
  return U_SUCCESS(status) ? std::u16string(code, static_cast<std::size_t>(length)) : u"(none)";
}

std::string DecimalText(const Amount& amount) {
  char text[64];
  const bool negative = amount.units < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(amount.units) : static_cast<std::uint64_t>(amount.units);
  return std::string(text, testref::ScaledTextInto(magnitude, negative, amount.digits, text));
}

TEST(IcuMoneyComparison, EveryListedLocaleInEveryFormWritesWhatIcuWrites) {
  const std::int32_t count = uloc_countAvailable();
  ASSERT_GT(count, 0);
  std::vector<Amount> amounts;
  for (const Amount& amount : kAmounts) {
    amounts.push_back(amount);
    if (amount.units > 0) amounts.push_back({-amount.units, amount.digits});
  }
  std::vector<std::string> decimals(amounts.size());
  for (std::size_t k = 0; k < amounts.size(); ++k) decimals[k] = DecimalText(amounts[k]);

  int forms = 0;
  int agree = 0;
  int differ = 0;
  int texts = 0;
  // Refusals by problem, and the explained ones by their reason.
  std::map<std::string, std::vector<std::string>> notExpressible;
  int noCurrencyOfItsOwn = 0;
  std::vector<std::string> noCurrencyExamples;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* locale = uloc_getAvailable(i);
    for (const char* isoCode : kCurrencies) {
      for (const Form& form : kForms) {
        ++forms;
        const std::string name = std::string(locale) + " " + (isoCode != nullptr ? isoCode : "(own)") + " " + form.name;
        const IcuFormat icu = OpenIcu(locale, isoCode, form.style);
        std::unique_ptr<grouping::MoneyFormatter<char16_t>> money;
        std::unique_ptr<grouping::MoneyParser<char16_t>> strict;
        std::unique_ptr<grouping::MoneyParser<char16_t>> lenient;
        try {
          const grouping::Currency currency = grouping::CurrencyFromIcuLocale(locale, isoCode, form.form);
          money = std::make_unique<grouping::MoneyFormatter<char16_t>>(currency);
          strict = std::make_unique<grouping::MoneyParser<char16_t>>(currency);
          lenient = std::make_unique<grouping::MoneyParser<char16_t>>(currency, grouping::ParseMode::Lenient);
        } catch (const LocaleError& error) {
          if (error.Kind() != LocaleErrorKind::Unsupported) {
            ADD_FAILURE() << name << ": a locale ICU lists is unavailable: " << error.what();
            ++differ;
          } else if (isoCode == nullptr && error.Problem().starts_with("no currency of its own")) {
            // ICU's format has no currency for it either: it writes XXX,
            // ISO 4217's "no currency", or its sign U+00A4.
            if (IcuCurrencyCode(icu.get()) == u"XXX") {
              ++noCurrencyOfItsOwn;
              if (form.form == IcuCurrencyForm::Standard && noCurrencyExamples.size() < 5)
                noCurrencyExamples.push_back(locale);
            } else {
              ADD_FAILURE() << name << ": refused as having no currency, where ICU writes "
                            << Units(IcuDecimal(icu.get(), "1.00"));
              ++differ;
            }
          } else {
            notExpressible[error.Problem()].push_back(name);
          }
          continue;
        }
        int differences = 0;
        for (std::size_t k = 0; k < amounts.size(); ++k) {
          const std::u16string ours = money->ToString(grouping::Scaled(amounts[k].units, amounts[k].digits));
          const std::u16string theirs = IcuDecimal(icu.get(), decimals[k]);
          ++texts;
          if (ours != theirs && ++differences <= 3)
            ADD_FAILURE() << name << " " << decimals[k] << ": ours " << Units(ours) << "ICU's " << Units(theirs);
          // Read back, both ways, where the text holds the amount exactly.
          if (amounts[k].digits <= money->GetCurrency().FractionDigits()) {
            for (const auto* parser : {strict.get(), lenient.get()}) {
              grouping::Scaled<std::int64_t> read(0, amounts[k].digits);
              const auto result = parser->Parse(std::u16string_view(ours), read);
              if (!result || read.Units() != amounts[k].units)
                ADD_FAILURE() << name << " " << decimals[k] << ": " << Units(ours) << "does not read back";
            }
          }
        }
        if (differences > 0) {
          ++differ;
        } else {
          ++agree;
        }
      }
    }
  }

  int unsupported = noCurrencyOfItsOwn;
  std::cout << "Locales ICU lists: " << count << "; currency forms (own currency, USD, EUR, JPY, BHD; standard, "
            << "accounting, ISO): " << forms << ", amounts each: " << amounts.size() << "\n";
  std::cout << "Not expressible (" << noCurrencyOfItsOwn
            << "): no currency of its own, in the standard, accounting and ISO forms of the locale's own currency, "
               "where ICU writes XXX, no currency, or its sign U+00A4 (a language without a country, e.g.";
  for (const std::string& locale : noCurrencyExamples) std::cout << ' ' << locale;
  std::cout << ")\n";
  for (const auto& [problem, names] : notExpressible) {
    unsupported += static_cast<int>(names.size());
    std::cout << "Not expressible, unexplained (" << names.size() << "): " << problem << ":";
    for (const std::string& name : names) std::cout << " [" << name << "]";
    std::cout << "\n";
  }
  std::cout << "Agree: " << agree << " forms (" << texts << " texts compared), differ: " << differ
            << ", not expressible: " << unsupported << std::endl;
  RecordProperty("agree", agree);
  RecordProperty("differ", differ);
  RecordProperty("not_expressible", unsupported);
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(notExpressible.empty()) << "every refusal is explained above, or the adapter is wrong to refuse";
}

}  // namespace
