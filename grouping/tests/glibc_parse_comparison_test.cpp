// Every distinct LC_NUMERIC section the build compiles, read back: the texts
// printf's ' flag writes for the value table, and the same numbers without
// the flag, given to scanf's ' flag (sscanf "%'lld%n") under the same locale
// and to a Parser of the POSIX adapter's style for it, strict and lenient;
// and a few mistyped texts made from the locale's own separator, where
// scanf's %n is checked against the unit ours points at. Where the two
// answer differently, the difference must be one this file explains,
// checked on the text itself; any other fails.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/detail/unicode.h"
#include "grouping/parse.h"
#include "grouping/posix_locale.h"
#include "support/cross_check_values.h"
#include "support/numeric_sections.h"
#include "support/parse_comparison.h"
#include "support/posix_text.h"

namespace {

using grouping::ParseMode;
using Parser = grouping::Parser<char>;
using testref::ModeName;
using testref::Reading;
using testref::Tally;

constexpr ParseMode kModes[] = {ParseMode::Strict, ParseMode::Lenient};

// The locales are compiled as UTF-8, which is what a Parser<char> reads.
std::string Utf8(char32_t c) {
  char units[4];
  return std::string(units, grouping::detail::EncodeScalar(c, units));
}

// scanf's ' flag under the locale: the value and where it stopped (%n), or
// refused when it converted nothing.
Reading ScanfReads(locale_t locale, const std::string& text) {
  const locale_t previous = uselocale(locale);
  long long value = 0;
  int end = 0;
// The ' flag is POSIX, not ISO C++, which the compiler checks formats by.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
  const int converted = std::sscanf(text.c_str(), "%'lld%n", &value, &end);
#pragma GCC diagnostic pop
  uselocale(previous);
  return {converted != 1, static_cast<std::size_t>(converted == 1 ? end : 0), static_cast<std::int64_t>(value)};
}

std::string PrintfPlain(std::int64_t value) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return std::string(text, static_cast<std::size_t>(length));
}

std::string Example(const std::string& locale, const std::string& text) { return locale + " \"" + text + "\""; }

// Without the ' flag printf writes no separators, which scanf reads as
// well; strict parsing reads only what the style writes.
constexpr const char* kUngrouped =
    "printf without the ' flag writes no separators and scanf reads them; strict parsing refuses a number the style "
    "groups and points at the digit in front of which the style writes its first separator";

TEST(GlibcParseComparison, EveryNumericSectionReadsWhatPrintfWritesAsScanfReadsIt) {
  int sources = 0;
  const auto localesOf = testref::NumericSections(sources);
  ASSERT_GT(localesOf.size(), 10u);
  const std::vector<std::int64_t> values = testref::CrossCheckValues();
  Tally tallies[2];
  for (const auto& [name, locales] : localesOf) {
    SCOPED_TRACE(name);
    const locale_t system = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    ASSERT_NE(system, static_cast<locale_t>(nullptr)) << "not compiled";
    try {
      const grouping::Style style = grouping::StyleFromPosixLocale(system, name);
      const std::string separator = Utf8(style.Separator());
      for (int m = 0; m < 2; ++m) {
        const Parser ours(style, kModes[m]);
        std::set<std::string> seen;
        int unexplained = 0;
        for (std::int64_t value : values) {
          const std::string grouped = testref::PrintfGroupedBytes(system, value);
          const std::string plain = PrintfPlain(value);
          for (const std::string* written : {&grouped, &plain}) {
            const std::string& text = *written;
            if (written == &plain && plain == grouped) continue;
            const Reading theirs = ScanfReads(system, text);
            const Reading mine = testref::OursReads(ours, std::string_view(text));
            const bool scanfReads = theirs.Whole(text.size()) && theirs.value == value;
            if (scanfReads && mine.Whole(text.size()) && mine.value == value) continue;
            if (scanfReads && written == &plain && kModes[m] == ParseMode::Strict && mine.refused &&
                grouped.find(separator) == mine.end) {
              tallies[m].Note(seen, kUngrouped, Example(name, text));
            } else if (++unexplained <= 3) {
              ADD_FAILURE() << ModeName(kModes[m]) << " \"" << text << "\" (" << value << "): scanf "
                            << (theirs.refused ? "refuses" : "reads") << " to " << theirs.end << " (" << theirs.value
                            << "), ours " << (mine.refused ? "refuses" : "reads") << " to " << mine.end << " ("
                            << mine.value << ")";
            }
          }
        }
        tallies[m].Close(seen, unexplained);
      }
    } catch (const grouping::LocaleError& error) {
      for (Tally& tally : tallies) ++tally.notExpressible;
      std::cout << "  not expressible: " << name << ": " << error.Problem() << '\n';
    }
    freelocale(system);
  }
  std::cout << sources << " locales, " << localesOf.size()
            << " distinct numeric sections, values each: " << values.size()
            << ", as printf writes them with the ' flag and without\n";
  tallies[0].Print("sscanf \"%'lld\" against strict");
  tallies[1].Print("sscanf \"%'lld\" against lenient");
  RecordProperty("strict_agree", tallies[0].agree);
  RecordProperty("lenient_agree", tallies[1].agree);
}

// The same number mistyped, from printf's text of 1234567890 under the
// locale: a letter after it and, where the locale writes separators, its
// separator after every digit of 1234 ("1,2,3,4"), its first separator
// left out ("1234,567,890") and doubled ("1,,234,567,890"). Ours refuses
// each in both modes.
std::vector<std::string> MistypedTexts(locale_t system, const grouping::Style& style) {
  const std::string text = testref::PrintfGroupedBytes(system, 1234567890);
  std::vector<std::string> texts = {text + "x"};
  if (!style.WritesSeparators()) return texts;
  const std::string separator = Utf8(style.Separator());
  texts.push_back("1" + separator + "2" + separator + "3" + separator + "4");
  const std::size_t first = text.find(separator);
  EXPECT_NE(first, std::string::npos) << text;
  if (first == std::string::npos) return texts;
  texts.push_back(text.substr(0, first) + text.substr(first + separator.size()));
  texts.push_back(text.substr(0, first) + separator + text.substr(first));
  return texts;
}

// scanf converts what it can at the start and says so; only %n tells a
// caller that the text went on.
constexpr const char* kPrefixToOurs =
    "scanf reads the number in front of the unit ours points at and reports success, %n short of the end";
// With the ' flag, scanf takes the locale's separator anywhere among the
// digits, any number of them in a row, and %n counts the whole run. What
// it makes of them depends on the separator's width.
constexpr const char* kSeparatorsDropped =
    "a separator of more than one byte: scanf reads separators out of place or doubled as though they were not "
    "there, the whole text as its digits, %n at the end";
constexpr const char* kShortValue =
    "a one-byte separator: scanf takes the whole run of digits and separators, %n at the end, but its value is "
    "that of the first few digits alone (1,2,3,4 is 1): success, a position past everything, "
    "and a smaller number";

TEST(GlibcParseComparison, MistypedTextsAreRefusedWhereScanfReadsSomeOfThem) {
  int sources = 0;
  const auto localesOf = testref::NumericSections(sources);
  ASSERT_GT(localesOf.size(), 10u);
  Tally tallies[2];
  int refusedByBoth[2] = {};
  int texts = 0;
  for (const auto& [name, locales] : localesOf) {
    SCOPED_TRACE(name);
    const locale_t system = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    ASSERT_NE(system, static_cast<locale_t>(nullptr)) << "not compiled";
    try {
      const grouping::Style style = grouping::StyleFromPosixLocale(system, name);
      const std::string separator = Utf8(style.Separator());
      const Parser strict(style, ParseMode::Strict);
      for (int m = 0; m < 2; ++m) {
        const Parser ours(style, kModes[m]);
        std::set<std::string> seen;
        int unexplained = 0;
        for (const std::string& text : MistypedTexts(system, style)) {
          texts += m == 0;
          const Reading theirs = ScanfReads(system, text);
          const Reading mine = testref::OursReads(ours, std::string_view(text));
          if (!mine.refused) {
            ADD_FAILURE() << ModeName(kModes[m]) << ": reads \"" << text << "\" as " << mine.value;
            continue;
          }
          if (theirs.refused) {
            ++refusedByBoth[m];
            continue;
          }
          const std::string front = text.substr(0, theirs.end);
          const Reading frontRead = testref::OursReads(strict, std::string_view(front));
          const std::string digits = testref::WithoutEvery(text, separator);
          const std::string value = std::to_string(theirs.value);
          if (theirs.end < text.size() && theirs.end == mine.end && frontRead.Whole(front.size()) &&
              frontRead.value == theirs.value) {
            tallies[m].Note(seen, kPrefixToOurs, Example(name, text));
          } else if (theirs.end == text.size() && separator.size() > 1 && value == digits) {
            tallies[m].Note(seen, kSeparatorsDropped, Example(name, text));
          } else if (theirs.end == text.size() && separator.size() == 1 && value.size() < digits.size() &&
                     digits.compare(0, value.size(), value) == 0) {
            tallies[m].Note(seen, kShortValue, Example(name, text));
          } else if (++unexplained <= 3) {
            ADD_FAILURE() << ModeName(kModes[m]) << " \"" << text << "\": scanf reads to " << theirs.end << " ("
                          << theirs.value << "), ours points at " << mine.end;
          }
        }
        tallies[m].Close(seen, unexplained);
      }
    } catch (const grouping::LocaleError&) {
      for (Tally& tally : tallies) ++tally.notExpressible;
    }
    freelocale(system);
  }
  std::cout << "Mistyped texts in " << localesOf.size() << " numeric sections (" << tallies[0].notExpressible
            << " not expressible): " << texts
            << " (a letter after the number; a separator after every digit, the first one left out, doubled)\n";
  for (int m = 0; m < 2; ++m) {
    std::cout << "sscanf \"%'lld%n\" against " << ModeName(kModes[m]) << ": both refuse " << refusedByBoth[m]
              << ", scanf reads " << texts - refusedByBoth[m] << " in part or whole\n";
    tallies[m].PrintKinds();
  }
}

}  // namespace
