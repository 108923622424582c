// Every locale ICU lists, written by the style read from it and by ICU's own
// decimal format, for the same values: the same UTF-16 text, unit for unit.
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/icu_locale.h"
#include "support/cross_check_values.h"

namespace {

using grouping::LocaleError;
using grouping::LocaleErrorKind;

// Hexadecimal units make separators and direction marks that look alike, or do not show at all,
// distinct in a failure message. Four digits, a space and the terminator take six of the eight
// chars.
std::string Units(const std::u16string& text) {
  std::string shown;
  for (char16_t unit : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X ", static_cast<unsigned>(unit));
    shown += hex;
  }
  return shown;
}

// Lets unique_ptr close the ICU handle on every way out of a scope; it does not call the deleter
// for a null handle.
struct FormatCloser {
  void operator()(UNumberFormat* format) const noexcept { unum_close(format); }
};
using IcuFormat = std::unique_ptr<UNumberFormat, FormatCloser>;

IcuFormat OpenDecimal(const char* locale) {
  // ICU functions do nothing when handed a status that already holds a failure, so it must start
  // as U_ZERO_ERROR.
  UErrorCode status = U_ZERO_ERROR;
  IcuFormat format(unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status));
  EXPECT_TRUE(U_SUCCESS(status)) << locale << ": " << u_errorName(status);
  return format;
}

std::u16string IcuText(UNumberFormat* format, std::int64_t value) {
  UChar buffer[128];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = unum_formatInt64(format, value, buffer, 128, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // On overflow ICU returns the length it would have needed, which can exceed the 128 units of the
  // buffer. The length is therefore used only on success, and a failed call yields an empty text.
  return std::u16string(buffer, U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

// Each listed locale ends in exactly one of four groups: agreeing, agreeing with the locale's
// minimum grouping digits applied, differing, or not expressible. The four add up to the number of
// locales ICU lists.
TEST(IcuComparison, EveryListedLocaleWritesWhatIcuWrites) {
  const std::vector<std::int64_t> values = testref::CrossCheckValues();
  const std::int32_t count = uloc_countAvailable();
  ASSERT_GT(count, 0);

  int agree = 0;
  int differ = 0;
  std::vector<std::string> minimumGroupingLocales;
  std::map<std::string, std::vector<std::string>> notExpressible;  // by problem
  for (std::int32_t i = 0; i < count; ++i) {
    const char* locale = uloc_getAvailable(i);
    std::unique_ptr<grouping::Formatter<char16_t>> formatter;
    try {
      formatter = std::make_unique<grouping::Formatter<char16_t>>(grouping::StyleFromIcuLocale(locale));
    } catch (const LocaleError& error) {
      // Unsupported means the style has no way to write the locale, which is reported but allowed.
      // Any other kind of error counts as a difference, since ICU itself listed the locale.
      if (error.Kind() == LocaleErrorKind::Unsupported) {
        notExpressible[error.Problem()].push_back(locale);
      } else {
        ADD_FAILURE() << "a locale ICU lists is unavailable: " << error.what();
        ++differ;
      }
      continue;
    }
    // ICU's decimal format groups four digits unless it is asked to apply
    // the minimum grouping digits of the locale's data, which the style
    // carries (1234 but 12.345 in "es"; 10000 but 100,000 in "ee"). So
    // four- and five-digit values are compared with the format asked to
    // apply them, and every other value with the default; a locale where
    // the two write such a value differently is counted apart.
    const IcuFormat icu = OpenDecimal(locale);
    // A second handle is needed because the attribute changes the format it is set on, and the
    // default text is still wanted for comparison.
    const IcuFormat icuWithLocaleMinimum = OpenDecimal(locale);
    unum_setAttribute(icuWithLocaleMinimum.get(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
    int differences = 0;
    bool minimumGroupingMattered = false;
    for (std::int64_t v : values) {
      const std::u16string ours = formatter->ToString(v);
      // The 32-bit path must write the same text as the 64-bit one wherever the value fits both.
      if (const auto narrow = testref::Narrow(v); narrow && formatter->ToString(*narrow) != ours)
        ADD_FAILURE() << locale << " " << v << ": as int32_t " << Units(formatter->ToString(*narrow));
      std::u16string theirs = IcuText(icu.get(), v);
      // A minimum of 2 changes four-digit numbers, and one of 3 also five-digit ones: 12345 has
      // two digits before its separator, 100000 has three and is grouped either way. The range
      // therefore stops at 99999, on both sides of zero.
      if ((v >= 1000 && v <= 99999) || (v >= -99999 && v <= -1000)) {
        std::u16string withLocaleMinimum = IcuText(icuWithLocaleMinimum.get(), v);
        // Compared before the move below, which replaces the default text with the one the style
        // has to match.
        if (withLocaleMinimum != theirs) minimumGroupingMattered = true;
        theirs = std::move(withLocaleMinimum);
      }
      // Every difference is counted but the first five are printed, which keeps a locale that is
      // wrong throughout from flooding the log.
      if (ours != theirs && ++differences <= 5)
        ADD_FAILURE() << locale << " " << v << ": ours " << Units(ours) << "ICU's " << Units(theirs);
    }
    // A difference outranks the minimum grouping note, so a locale in minimumGroupingLocales has
    // matched on all the values.
    if (differences > 0)
      ++differ;
    else if (minimumGroupingMattered)
      minimumGroupingLocales.push_back(locale);
    else
      ++agree;
  }

  int unsupported = 0;
  std::cout << "Locales ICU lists: " << count << ", values each: " << values.size() << "\n";
  for (const auto& [problem, locales] : notExpressible) {
    // The map is keyed by problem, so the locales are summed over its entries.
    unsupported += static_cast<int>(locales.size());
    std::cout << "Not expressible (" << locales.size() << "): " << problem << ":";
    for (const std::string& locale : locales) std::cout << ' ' << locale;
    std::cout << "\n";
  }
  // These locales agree as well; they are added to agree in the totals and also shown on their
  // own.
  const auto agreeAfterMinimumGrouping = static_cast<int>(minimumGroupingLocales.size());
  std::cout << "Minimum grouping digits 2 or 3, four- and five-digit values compared with ICU applying them ("
            << agreeAfterMinimumGrouping << "):";
  for (const std::string& locale : minimumGroupingLocales) std::cout << ' ' << locale;
  std::cout << "\nAgree: " << agree + agreeAfterMinimumGrouping << " (" << agreeAfterMinimumGrouping
            << " of them with the locale's minimum grouping digits), differ: " << differ
            << ", not expressible: " << unsupported << std::endl;
  // Recorded as test properties, the totals reach the XML or JSON report as well as the console.
  RecordProperty("agree", agree + agreeAfterMinimumGrouping);
  RecordProperty("agree_with_locale_minimum_grouping", agreeAfterMinimumGrouping);
  RecordProperty("differ", differ);
  RecordProperty("not_expressible", unsupported);
  EXPECT_EQ(differ, 0);
}

}  // namespace
