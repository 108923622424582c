// Every locale ICU lists, written by the style read from it and by ICU's own
// decimal format, for the same values: the same UTF-16 text, unit for unit.
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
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
#include "support/decimal_reference.h"
#include "support/icu_format.h"

namespace {

using grouping::LocaleError;
using grouping::LocaleErrorKind;

using testref::IcuFormat;
using testref::Units;

IcuFormat OpenDecimal(const char* locale) {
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
  return std::u16string(buffer, U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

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
    const IcuFormat icuWithLocaleMinimum = OpenDecimal(locale);
    unum_setAttribute(icuWithLocaleMinimum.get(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
    int differences = 0;
    bool minimumGroupingMattered = false;
    for (std::int64_t v : values) {
      const std::u16string ours = formatter->ToString(v);
      if (const auto narrow = testref::Narrow(v); narrow && formatter->ToString(*narrow) != ours)
        ADD_FAILURE() << locale << " " << v << ": as int32_t " << Units(formatter->ToString(*narrow));
      std::u16string theirs = IcuText(icu.get(), v);
      if ((v >= 1000 && v <= 99999) || (v >= -99999 && v <= -1000)) {
        std::u16string withLocaleMinimum = IcuText(icuWithLocaleMinimum.get(), v);
        if (withLocaleMinimum != theirs) minimumGroupingMattered = true;
        theirs = std::move(withLocaleMinimum);
      }
      if (ours != theirs && ++differences <= 5)
        ADD_FAILURE() << locale << " " << v << ": ours " << Units(ours) << "ICU's " << Units(theirs);
    }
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
    unsupported += static_cast<int>(locales.size());
    std::cout << "Not expressible (" << locales.size() << "): " << problem << ":";
    for (const std::string& locale : locales) std::cout << ' ' << locale;
    std::cout << "\n";
  }
  const auto agreeAfterMinimumGrouping = static_cast<int>(minimumGroupingLocales.size());
  std::cout << "Minimum grouping digits 2 or 3, four- and five-digit values compared with ICU applying them ("
            << agreeAfterMinimumGrouping << "):";
  for (const std::string& locale : minimumGroupingLocales) std::cout << ' ' << locale;
  std::cout << "\nAgree: " << agree + agreeAfterMinimumGrouping << " (" << agreeAfterMinimumGrouping
            << " of them with the locale's minimum grouping digits), differ: " << differ
            << ", not expressible: " << unsupported << std::endl;
  RecordProperty("agree", agree + agreeAfterMinimumGrouping);
  RecordProperty("agree_with_locale_minimum_grouping", agreeAfterMinimumGrouping);
  RecordProperty("differ", differ);
  RecordProperty("not_expressible", unsupported);
  EXPECT_EQ(differ, 0);
}

// ICU's decimal format with its fraction digits fixed at `digits`.
IcuFormat OpenAmounts(const char* locale, int digits) {
  IcuFormat format = OpenDecimal(locale);
  unum_setAttribute(format.get(), UNUM_MIN_FRACTION_DIGITS, digits);
  unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, digits);
  unum_setAttribute(format.get(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
  return format;
}

std::u16string IcuDouble(UNumberFormat* format, double value) {
  UChar buffer[1024];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = unum_formatDouble(format, value, buffer, 1024, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return std::u16string(buffer, U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

std::u16string IcuDecimal(UNumberFormat* format, const std::string& decimal) {
  UChar buffer[256];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = unum_formatDecimal(format, decimal.c_str(), static_cast<std::int32_t>(decimal.size()),
                                                 buffer, 256, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return std::u16string(buffer, U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

// A positional decimal text rounded half to even at `digits` fraction
// digits ("0.165" at 2 is "0.16"), as ICU rounds the digits it starts from.
std::string RoundedHalfEven(const std::string& text, int digits) {
  const bool negative = text.front() == '-';
  std::string integer = text.substr(negative ? 1 : 0);
  std::string fraction;
  if (const std::size_t point = integer.find('.'); point != std::string::npos) {
    fraction = integer.substr(point + 1);
    integer.resize(point);
  }
  std::string kept = integer + fraction.substr(0, std::min(fraction.size(), static_cast<std::size_t>(digits)));
  kept.append(static_cast<std::size_t>(digits) - (kept.size() - integer.size()), '0');
  const auto keptDigits = static_cast<std::size_t>(digits);
  const std::string dropped = fraction.size() > keptDigits ? fraction.substr(keptDigits) : "";
  const bool above =
      !dropped.empty() &&
      (dropped[0] > '5' || (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos));
  const bool tie = !dropped.empty() && dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
  if (above || (tie && (kept.back() - '0') % 2 == 1)) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(digits);
  std::string out(negative ? 1 : 0, '-');
  out.append(kept, 0, integerDigits);
  if (digits > 0) {
    out.push_back('.');
    out.append(kept, integerDigits);
  }
  return out;
}

// Amounts at 2, 0 and 6 fraction digits, in every locale ICU lists: cents
// given to ICU as decimal text (unum_formatDecimal), which must agree
// exactly; and doubles (unum_formatDouble), where ICU starts from a double's
// shortest digits and this library, as printf, from its exact binary value.
// A double whose texts differ is counted as that difference only when
// ICU's text is exactly the shortest digits rounded half to even (written
// in the style); any other difference fails.
TEST(IcuComparison, EveryListedLocaleWritesAmountsAsIcuWrites) {
  const std::vector<std::int64_t> cents = testref::CrossCheckValues();
  const std::vector<double> doubles = testref::CrossCheckDoubles();
  const std::int32_t count = uloc_countAvailable();
  int agree = 0;
  int differ = 0;
  int notExpressible = 0;
  int shortestRounded = 0;
  std::vector<std::string> shortestRoundedLocales;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* locale = uloc_getAvailable(i);
    std::unique_ptr<grouping::Formatter<char16_t>> formatter;
    try {
      formatter = std::make_unique<grouping::Formatter<char16_t>>(grouping::StyleFromIcuLocale(locale));
    } catch (const LocaleError&) {
      ++notExpressible;
      continue;
    }
    int differences = 0;
    int explained = 0;
    for (int digits : {2, 0, 6}) {
      const IcuFormat icu = OpenAmounts(locale, digits);
      // Every value of the table as units at this scale, through ICU's
      // decimal-number entry.
      for (std::size_t k = 0; k < cents.size(); k += 3) {
        const grouping::Scaled<std::int64_t> amount(cents[k], digits);
        char text[64];
        const std::size_t length = testref::ScaledTextInto(
            cents[k] < 0 ? 0 - static_cast<std::uint64_t>(cents[k]) : static_cast<std::uint64_t>(cents[k]),
            cents[k] < 0, digits, text);
        const std::u16string theirs = IcuDecimal(icu.get(), std::string(text, length));
        const std::u16string ours = formatter->ToString(amount);
        if (ours != theirs && ++differences <= 3)
          ADD_FAILURE() << locale << " " << std::string(text, length) << ": ours " << Units(ours) << "ICU's "
                        << Units(theirs);
      }
      for (double value : doubles) {
        const std::u16string theirs = IcuDouble(icu.get(), value);
        const std::u16string ours = formatter->ToString(grouping::Fixed(value, digits));
        if (ours == theirs) continue;
        char shortest[64];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific).ptr;
        const std::string rounded = RoundedHalfEven(
            testref::Positional(std::string_view(shortest, static_cast<std::size_t>(end - shortest))), digits);
        if (theirs == testref::EncodedDecimalReference<char16_t>(formatter->GetStyle(), rounded)) {
          ++explained;
        } else if (++differences <= 3) {
          ADD_FAILURE() << locale << " " << rounded << " at " << digits << ": ours " << Units(ours) << "ICU's "
                        << Units(theirs);
        }
      }
    }
    if (differences > 0) {
      ++differ;
    } else {
      ++agree;
      if (explained > 0) {
        shortestRounded += explained;
        if (shortestRoundedLocales.size() < 5) shortestRoundedLocales.push_back(locale);
      }
    }
  }
  std::cout << "Amounts at 2, 0 and 6 digits in " << count << " locales: agree " << agree << ", differ " << differ
            << ", not expressible " << notExpressible << "\nDoubles ICU rounds from their shortest digits instead of "
            << "their exact value, in every agreeing locale: " << shortestRounded / std::max(agree, 1) << " of "
            << doubles.size() * 3 << " (e.g.";
  for (const std::string& locale : shortestRoundedLocales) std::cout << ' ' << locale;
  std::cout << ")" << std::endl;
  RecordProperty("agree", agree);
  RecordProperty("differ", differ);
  EXPECT_EQ(differ, 0);
}

}  // namespace
