// Every C library locale the system's sources define, through the POSIX
// adapter, against printf's ' flag under the same locale. The locales are
// compiled one per distinct LC_NUMERIC section (numeric_sections.txt says
// which stands for which); each is checked on the whole value table.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/posix_locale.h"
#include "support/cross_check_values.h"
#include "support/numeric_sections.h"
#include "support/posix_text.h"

namespace {

std::string Utf8(const std::u32string& points) {
  std::string text;
  for (char32_t c : points) {
    char units[4];
    text.append(units, grouping::detail::EncodeScalar(c, units));
  }
  return text;
}

using testref::NumericSections;

TEST(GlibcLocales, EveryNumericSectionWritesWhatPrintfWrites) {
  int sources = 0;
  const std::map<std::string, std::vector<std::string>> localesOf = NumericSections(sources);
  ASSERT_GT(localesOf.size(), 10u);

  const std::vector<std::int64_t> values = testref::CrossCheckValues();
  std::vector<std::string> agree, differ, notExpressible;
  for (const auto& [name, locales] : localesOf) {
    SCOPED_TRACE(name);
    const locale_t system = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    ASSERT_NE(system, static_cast<locale_t>(nullptr)) << "not compiled";
    std::string standsFor = " (" + std::to_string(locales.size()) + " locales)";
    try {
      const grouping::Formatter<char32_t> formatter(grouping::StyleFromPosixLocale(system, name));
      std::string firstDifference;
      for (std::int64_t value : values) {
        const std::u32string theirs = testref::PrintfGrouped(system, value);
        // The int32_t text is looked at only once the int64_t one agrees.
        std::u32string ours = formatter.ToString(value);
        const auto narrow = testref::Narrow(value);
        if (ours == theirs && narrow) ours = formatter.ToString(*narrow);
        if (ours != theirs) {
          firstDifference = std::to_string(value);
          firstDifference += ": \"" + Utf8(ours);
          firstDifference += "\" against printf's \"" + Utf8(theirs) + "\"";
          break;
        }
      }
      std::string line = name + standsFor;
      line += firstDifference;
      (firstDifference.empty() ? agree : differ).push_back(line);
    } catch (const grouping::LocaleError& error) {
      notExpressible.push_back(name + standsFor + ": " + error.Problem());
    }
    freelocale(system);
  }

  std::cout << sources << " locales, " << localesOf.size() << " distinct numeric sections: " << agree.size()
            << " agree, " << differ.size() << " differ, " << notExpressible.size() << " not expressible\n";
  for (const std::string& line : notExpressible) std::cout << "  not expressible: " << line << '\n';
  for (const auto& [name, locales] : localesOf) {
    std::cout << "  " << name << " stands for";
    for (const std::string& member : locales) std::cout << ' ' << member;
    std::cout << '\n';
  }
  for (const std::string& line : differ) ADD_FAILURE() << "differs: " << line;
}

// Amounts: printf's "%'.2f", "%'.0f" and "%'.6f" under each section's
// locale against Fixed at the same digits, on the doubles of the value
// table. Infinities and NaN are printf's "inf", "-inf" and "nan" in every
// locale, as the adapter's style writes them; a negative NaN is the one
// difference, which printf writes "-nan" and a style "nan" (a NaN's sign
// is not written).
TEST(GlibcLocales, EveryNumericSectionWritesAmountsAsPrintfWrites) {
  int sources = 0;
  const std::map<std::string, std::vector<std::string>> localesOf = NumericSections(sources);
  ASSERT_GT(localesOf.size(), 10u);
  const std::vector<double> values = testref::CrossCheckDoubles();
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::string> agree, differ, notExpressible;
  for (const auto& [name, locales] : localesOf) {
    SCOPED_TRACE(name);
    const locale_t system = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    ASSERT_NE(system, static_cast<locale_t>(nullptr)) << "not compiled";
    try {
      const grouping::Formatter<char32_t> formatter(grouping::StyleFromPosixLocale(system, name));
      std::string firstDifference;
      for (int digits : {2, 0, 6}) {
        for (double value : values) {
          const std::u32string theirs = testref::PrintfGroupedFixed(system, value, digits);
          const std::u32string ours = formatter.ToString(grouping::Fixed(value, digits));
          if (ours != theirs && firstDifference.empty())
            firstDifference = ": " + std::to_string(value) + " at " + std::to_string(digits) + ": \"" + Utf8(ours) +
                              "\" against printf's \"" + Utf8(theirs) + "\"";
        }
        for (double value : {infinity, -infinity, nan}) {
          const std::u32string theirs = testref::PrintfGroupedFixed(system, value, digits);
          if (formatter.ToString(grouping::Fixed(value, digits)) != theirs && firstDifference.empty())
            firstDifference = ": " + Utf8(theirs) + " written otherwise";
        }
        EXPECT_EQ(testref::PrintfGroupedFixed(system, -nan, digits), U"-nan");
        EXPECT_EQ(formatter.ToString(grouping::Fixed(-nan, digits)), U"nan");
      }
      (firstDifference.empty() ? agree : differ).push_back(name + firstDifference);
    } catch (const grouping::LocaleError& error) {
      notExpressible.push_back(name + ": " + error.Problem());
    }
    freelocale(system);
  }
  std::cout << localesOf.size() << " distinct numeric sections, amounts at 2, 0 and 6 digits: " << agree.size()
            << " agree, " << differ.size() << " differ, " << notExpressible.size() << " not expressible\n";
  for (const std::string& line : notExpressible) std::cout << "  not expressible: " << line << '\n';
  RecordProperty("agree", static_cast<int>(agree.size()));
  for (const std::string& line : differ) ADD_FAILURE() << "differs: " << line;
}

}  // namespace
