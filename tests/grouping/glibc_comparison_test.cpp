// Every C library locale the system's sources define, through the POSIX
// adapter, against printf's ' flag under the same locale. The locales are
// compiled one per distinct LC_NUMERIC section (numeric_sections.txt says
// which stands for which); each is checked on the whole value table.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/posix_locale.h"
#include "support/cross_check_values.h"
#include "support/posix_text.h"

namespace {

// Four units hold one scalar value, since UTF-8 needs at most four bytes for it. The text is for
// the failure messages; the comparison itself is made on code points.
std::string Utf8(const std::u32string& points) {
  std::string text;
  for (char32_t c : points) {
    char units[4];
    text.append(units, grouping::detail::EncodeScalar(c, units));
  }
  return text;
}

TEST(GlibcLocales, EveryNumericSectionWritesWhatPrintfWrites) {
  std::ifstream listing(GROUPING_GLIBC_LOCALE_DIR "/numeric_sections.txt");
  ASSERT_TRUE(listing) << "run the locale set-up test first";
  // Keyed by the compiled locale, so a section shared by several sources is checked once and its
  // whole list is printed at the end.
  std::map<std::string, std::vector<std::string>> localesOf;
  std::string locale;
  std::string compiled;
  int sources = 0;
  while (listing >> locale >> compiled) {
    localesOf[compiled].push_back(locale);
    ++sources;
  }
  // A listing that is cut short would leave few sections to check and the test would pass on them,
  // so more than ten are required.
  ASSERT_GT(localesOf.size(), 10u);

  const std::vector<std::int64_t> values = testref::CrossCheckValues();
  std::vector<std::string> agree, differ, notExpressible;
  for (const auto& [name, locales] : localesOf) {
    SCOPED_TRACE(name);
    // LC_CTYPE comes from the same locale as LC_NUMERIC, because a separator beyond ASCII is bytes
    // in that locale's charset. With a null base, the other categories are those of the "C"
    // locale.
    const locale_t system = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    ASSERT_NE(system, static_cast<locale_t>(nullptr)) << "not compiled";
    std::string standsFor = " (" + std::to_string(locales.size()) + " locales)";
    try {
      const grouping::Formatter<char32_t> formatter(grouping::StyleFromPosixLocale(system, name));
      // Stays empty while the texts agree, and so also decides below whether the locale goes to
      // agree or differ.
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
      // A locale the style cannot express is listed in the output and does not fail the test.
      notExpressible.push_back(name + standsFor + ": " + error.Problem());
    }
    // Reached after a LocaleError too, and after the formatter made from this locale has gone out
    // of scope.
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
  // Failures are raised after the loop, so one differing locale does not keep the others from
  // being checked or the summary from being printed.
  for (const std::string& line : differ) ADD_FAILURE() << "differs: " << line;
}

}  // namespace
