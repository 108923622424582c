// Every currency form of the C library's locales against strfmon: one
// locale for each distinct LC_MONETARY section glibc ships, and made-up
// ones for every placement of the symbol, the sign and the space (all
// compiled by make_glibc_locales.sh), in their four forms (%n, %i, %(n and
// %(i), on a table of amounts that round, carry and group; each text read
// back by the form's strict and lenient parsers.
#include <gtest/gtest.h>
#include <locale.h>
#include <monetary.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "grouping/money_formatter.h"
#include "grouping/money_parser.h"
#include "grouping/posix_locale.h"

#ifndef GROUPING_GLIBC_LOCALE_DIR
#error "GROUPING_GLIBC_LOCALE_DIR names the folder of the compiled locales"
#endif

namespace {

using grouping::PosixCurrencyForm;

// The compiled locales that stand for the distinct LC_MONETARY sections,
// and the made-up placements.
std::set<std::string> MonetaryLocales() {
  std::set<std::string> names;
  std::ifstream sections(std::string(GROUPING_GLIBC_LOCALE_DIR) + "/monetary_sections.txt");
  std::string locale;
  std::string standIn;
  while (sections >> locale >> standIn) names.insert(standIn);
  std::ifstream placements(std::string(GROUPING_GLIBC_LOCALE_DIR) + "/monetary_placements.txt");
  while (placements >> locale) names.insert(locale);
  return names;
}

struct Form {
  PosixCurrencyForm form;
  const char* format;
};
constexpr Form kForms[] = {{PosixCurrencyForm::Local, "%n"},
                           {PosixCurrencyForm::International, "%i"},
                           {PosixCurrencyForm::LocalAccounting, "%(n"},
                           {PosixCurrencyForm::InternationalAccounting, "%(i"}};

// Cents: zero, a cent, ties at whole units (for the forms without a
// fraction), carries into a new group, and amounts of 15 digits, each with
// its negative.
constexpr std::int64_t kCents[] = {0,
                                   1,
                                   5,
                                   50,
                                   99,
                                   100,
                                   150,
                                   250,
                                   99999,
                                   100000,
                                   12345,
                                   123456789,
                                   99999999,
                                   100000000,
                                   1234567890,
                                   99999999950,
                                   123456789012345};

std::string Strfmon(locale_t locale, const char* format, double value) {
  char text[512];
  const ssize_t length = strfmon_l(text, sizeof text, locale, format, value);
  return length < 0 ? std::string("(strfmon failed)") : std::string(text, static_cast<std::size_t>(length));
}

TEST(GlibcMoneyComparison, EveryMonetarySectionInEveryFormWritesWhatStrfmonWrites) {
  const std::set<std::string> standIns = MonetaryLocales();
  ASSERT_GT(standIns.size(), 160U) << "monetary_sections.txt and monetary_placements.txt list too few locales";
  int agree = 0;
  int differ = 0;
  std::map<std::string, int> refusals;
  for (const std::string& name : standIns) {
    const locale_t locale = newlocale(LC_MONETARY_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    ASSERT_NE(locale, static_cast<locale_t>(nullptr)) << name;
    for (const Form& form : kForms) {
      std::optional<grouping::Currency> currency;
      try {
        currency = grouping::CurrencyFromPosixLocale(locale, name, form.form);
      } catch (const grouping::LocaleError& error) {
        ++refusals[error.Problem()];
        continue;
      }
      const auto money = std::make_unique<grouping::MoneyFormatter<char>>(*currency);
      const grouping::MoneyParser<char> strict(*currency);
      const grouping::MoneyParser<char> lenient(*currency, grouping::ParseMode::Lenient);
      for (const std::int64_t cents : kCents) {
        for (const bool negative : {false, true}) {
          if (negative && cents == 0) continue;
          const std::int64_t amount = negative ? -cents : cents;
          const std::string expected = Strfmon(locale, form.format, static_cast<double>(amount) / 100);
          const std::string got = money->ToString(grouping::Scaled(amount, 2));
          // Read back as the amount rounded to the form's digits.
          const int digits = currency->FractionDigits();
          std::int64_t written = amount;
          if (digits < 2) {
            written = grouping::Scaled(amount, 2).RoundedTo(digits).Units();
            for (int i = digits; i < 2; ++i) written *= 10;
          }
          for (const auto* parser : {&strict, &lenient}) {
            grouping::Scaled<std::int64_t> read(0, 2);
            const auto [ptr, ec] = parser->Parse(got, read);
            if (ec != std::errc{} || read.Units() != written)
              ADD_FAILURE() << name << " " << form.format << ": [" << got << "] does not read back as " << written;
          }
          if (got == expected) {
            ++agree;
          } else if (++differ <= 40) {
            ADD_FAILURE() << name << " " << form.format << " " << amount << ": [" << got << "] against strfmon's ["
                          << expected << "]";
          }
        }
      }
    }
    freelocale(locale);
  }
  std::string refused;
  for (const auto& [problem, count] : refusals) refused += "\n  " + std::to_string(count) + " x " + problem;
  std::printf("%zu monetary sections and placements, 4 forms: %d texts agree, %d differ, %zu forms refused%s\n",
              standIns.size(), agree, differ, refusals.size(), refused.c_str());
  EXPECT_EQ(differ, 0);
  // Every locale glibc ships has a currency form in each of the four.
  EXPECT_TRUE(refusals.empty()) << refused;
}

}  // namespace
