// Every locale ICU lists, read back by ICU's own parser (unum_parseInt64) and
// by a Parser of the style read from the locale, strict against strict and
// lenient against lenient: the texts ICU's decimal format writes for the
// value table, and a few mistyped ones made from each locale's own digits
// and separator. Where the two answer differently, the difference must be
// one this file explains, checked on the text itself; any other fails.
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/detail/unicode.h"
#include "grouping/formatter.h"
#include "grouping/icu_locale.h"
#include "grouping/parse.h"
#include "support/cross_check_values.h"
#include "support/parse_comparison.h"

namespace {

using grouping::ParseMode;
using Parser = grouping::Parser<char16_t>;
using testref::ModeName;
using testref::Reading;
using testref::Tally;

std::string Utf8(const std::u16string& text) {
  char buffer[512];
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(buffer, sizeof buffer, &length, text.data(), static_cast<std::int32_t>(text.size()), &status);
  return U_SUCCESS(status) ? std::string(buffer, static_cast<std::size_t>(length)) : std::string("?");
}

std::string Example(const char* locale, const std::u16string& text) {
  return std::string(locale) + " \"" + Utf8(text) + "\"";
}

std::u16string Utf16(char32_t c) {
  char16_t units[2];
  return std::u16string(units, grouping::detail::EncodeScalar(c, units));
}

struct FormatCloser {
  void operator()(UNumberFormat* format) const noexcept { unum_close(format); }
};
using IcuFormat = std::unique_ptr<UNumberFormat, FormatCloser>;

// The locale's decimal format, parsing in the mode: strict is lenient
// parsing off and every attribute that narrows what ICU reads on (integers
// only, no exponent, case sensitive); lenient is lenient parsing on and the
// rest as ICU has them. It writes with the locale's minimum grouping
// digits, as the style does, unless `icuDefault`.
IcuFormat OpenFormat(const char* locale, ParseMode mode, bool icuDefault = false) {
  UErrorCode status = U_ZERO_ERROR;
  IcuFormat format(unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status));
  EXPECT_TRUE(U_SUCCESS(status)) << locale << ": " << u_errorName(status);
  if (!icuDefault) unum_setAttribute(format.get(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
  const bool strict = mode == ParseMode::Strict;
  unum_setAttribute(format.get(), UNUM_LENIENT_PARSE, strict ? 0 : 1);
  if (strict) {
    unum_setAttribute(format.get(), UNUM_PARSE_INT_ONLY, 1);
    unum_setAttribute(format.get(), UNUM_PARSE_NO_EXPONENT, 1);
    unum_setAttribute(format.get(), UNUM_PARSE_CASE_SENSITIVE, 1);
  }
  return format;
}

std::u16string IcuText(const UNumberFormat* format, std::int64_t value) {
  UChar buffer[128];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = unum_formatInt64(format, value, buffer, 128, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return std::u16string(buffer, U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
}

Reading IcuReads(const UNumberFormat* format, const std::u16string& text) {
  std::int32_t position = 0;
  UErrorCode status = U_ZERO_ERROR;
  const std::int64_t value =
      unum_parseInt64(format, text.data(), static_cast<std::int32_t>(text.size()), &position, &status);
  return {U_FAILURE(status) != 0, static_cast<std::size_t>(position), value};
}

Reading OursReads(const Parser& parser, const std::u16string& text) {
  return testref::OursReads(parser, std::u16string_view(text));
}

constexpr ParseMode kModes[] = {ParseMode::Strict, ParseMode::Lenient};

// ICU's default format groups four digits unless asked to apply the
// locale's minimum grouping digits: the text of 1234 is 1.234 in "es",
// where the locale writes 1234.
constexpr const char* kGroupedWhereTheLocaleDoesNot =
    "ICU's default format groups digits the locale's minimum grouping digits leave whole; ICU's strict parse "
    "reads it, strict parsing refuses what the style never writes and points at the separator";

// The value table's first values, its extremes and every power of ten with
// its neighbours, and every fourth of its random ones: all of them would
// keep ICU's parser busy for tens of seconds.
std::vector<std::int64_t> ReadBackValues() {
  const std::vector<std::int64_t> table = testref::CrossCheckValues();
  constexpr std::size_t kEdges = 5 + 19 * 6;
  EXPECT_EQ(table[kEdges - 1], -1'000'000'000'000'000'001) << "the table no longer starts with its edges";
  std::vector<std::int64_t> values;
  for (std::size_t k = 0; k < table.size(); ++k)
    if (k < kEdges || k % 4 == 0) values.push_back(table[k]);
  return values;
}

// The locale's style, or nothing where the library cannot write it.
std::optional<grouping::Style> ExpressibleStyle(const char* locale) {
  try {
    return grouping::StyleFromIcuLocale(locale);
  } catch (const grouping::LocaleError&) {
    return std::nullopt;
  }
}

TEST(IcuParseComparison, EveryListedLocaleReadsWhatIcuWritesAsIcuReadsIt) {
  const std::vector<std::int64_t> values = ReadBackValues();
  const std::int32_t count = uloc_countAvailable();
  ASSERT_GT(count, 0);
  Tally tallies[2];
  for (std::int32_t i = 0; i < count; ++i) {
    const char* locale = uloc_getAvailable(i);
    const std::optional<grouping::Style> read = ExpressibleStyle(locale);
    if (!read) {
      for (Tally& tally : tallies) ++tally.notExpressible;
      continue;
    }
    const grouping::Style& style = *read;
    const grouping::Formatter<char16_t> formatter(style);
    const IcuFormat icuDefault = OpenFormat(locale, ParseMode::Strict, true);
    const IcuFormat icu[2] = {OpenFormat(locale, ParseMode::Strict), OpenFormat(locale, ParseMode::Lenient)};
    const Parser ours[2] = {Parser(style, ParseMode::Strict), Parser(style, ParseMode::Lenient)};
    const std::u16string separator = Utf16(style.Separator());
    std::set<std::string> seen[2];
    int unexplained[2] = {};
    const auto compare = [&](int m, const std::u16string& text, std::int64_t value) {
      const Reading theirs = IcuReads(icu[m].get(), text);
      const Reading mine = OursReads(ours[m], text);
      const bool icuReads = theirs.Whole(text.size()) && theirs.value == value;
      const bool oursReads = mine.Whole(text.size()) && mine.value == value;
      if (icuReads && oursReads) return;
      const ParseMode mode = kModes[m];
      const std::u16string written = formatter.ToString(value);
      if (!oursReads && text == written) {
        if (++unexplained[m] <= 3)
          ADD_FAILURE() << locale << " " << ModeName(mode) << ": refuses \"" << Utf8(text)
                        << "\", which its Formatter writes, at " << mine.end;
        return;
      }
      if (icuReads && mode == ParseMode::Strict && mine.refused &&
          text.compare(mine.end, separator.size(), separator) == 0 &&
          text.substr(0, mine.end) + text.substr(mine.end + separator.size()) == written) {
        tallies[m].Note(seen[m], kGroupedWhereTheLocaleDoesNot, Example(locale, text));
        return;
      }
      if (++unexplained[m] <= 3)
        ADD_FAILURE() << locale << " " << ModeName(mode) << " \"" << Utf8(text) << "\" (" << value << "): ICU "
                      << (theirs.refused ? "refuses" : "reads") << " to " << theirs.end << " (" << theirs.value
                      << "), ours " << (mine.refused ? "refuses" : "reads") << " to " << mine.end << " (" << mine.value
                      << ")";
    };
    for (std::int64_t value : values) {
      const std::u16string text = IcuText(icu[0].get(), value);
      std::u16string grouped;
      if ((value >= 1000 && value <= 99999) || (value >= -99999 && value <= -1000)) {
        grouped = IcuText(icuDefault.get(), value);
        if (grouped == text) grouped.clear();
      }
      for (int m = 0; m < 2; ++m) {
        compare(m, text, value);
        if (!grouped.empty()) compare(m, grouped, value);
      }
    }
    for (int m = 0; m < 2; ++m) tallies[m].Close(seen[m], unexplained[m]);
  }
  std::cout << "Locales ICU lists: " << count << ", values each: " << values.size() << "\n";
  tallies[0].Print("ICU strict parse (lenient parse off, integers only, no exponent, case sensitive) against strict");
  tallies[1].Print("ICU lenient parse against lenient");
  RecordProperty("strict_agree", tallies[0].agree);
  RecordProperty("lenient_agree", tallies[1].agree);
}

// The same number mistyped, from the locale's own text of 1234567890: a
// letter after it and, where the locale writes separators, its separator
// after every digit of 1234 ("1,2,3,4"), its first separator left out
// ("1234,567,890") and doubled ("1,,234,567,890"). Ours refuses each in
// both modes.
std::vector<std::u16string> MistypedTexts(const UNumberFormat* icu, const grouping::Style& style) {
  const std::u16string text = IcuText(icu, 1234567890);
  std::vector<std::u16string> texts = {text + u"x"};
  if (!style.WritesSeparators()) return texts;
  const std::u16string separator = Utf16(style.Separator());
  const grouping::Formatter<char16_t> digits(style.WithoutSeparator());
  texts.push_back(digits.ToString(1) + separator + digits.ToString(2) + separator + digits.ToString(3) + separator +
                  digits.ToString(4));
  const std::size_t first = text.find(separator);
  EXPECT_NE(first, std::u16string::npos) << Utf8(text);
  if (first == std::u16string::npos) return texts;
  texts.push_back(text.substr(0, first) + text.substr(first + separator.size()));
  texts.push_back(text.substr(0, first) + separator + text.substr(first));
  return texts;
}

// ICU reports success for a number at the start of the text and where it
// stopped; a caller that does not look at the position takes the prefix
// for the whole.
constexpr const char* kPrefixToOurs =
    "ICU reads the number in front of the unit ours points at and reports success, its position short of the end";
constexpr const char* kPrefixBeforeSeparator =
    "ICU reads the number in front of a separator it does not take (the first of two, or one out of place) and "
    "reports success there; ours points further on, at the unit that makes the text wrong";
constexpr const char* kSeparatorsDropped =
    "ICU reads separators out of place or doubled as though they were not there: the whole text, as its digits";

TEST(IcuParseComparison, MistypedTextsAreRefusedWhereIcuReadsSomeOfThem) {
  const std::int32_t count = uloc_countAvailable();
  Tally tallies[2];
  int refusedByBoth[2] = {};
  int texts = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* locale = uloc_getAvailable(i);
    const std::optional<grouping::Style> read = ExpressibleStyle(locale);
    if (!read) {
      for (Tally& tally : tallies) ++tally.notExpressible;
      continue;
    }
    const grouping::Style& style = *read;
    const std::u16string separator = Utf16(style.Separator());
    const Parser strict(style, ParseMode::Strict);
    const Parser lenient(style, ParseMode::Lenient);
    for (int m = 0; m < 2; ++m) {
      const ParseMode mode = kModes[m];
      const IcuFormat icu = OpenFormat(locale, mode);
      const Parser& ours = m == 0 ? strict : lenient;
      std::set<std::string> seen;
      int unexplained = 0;
      for (const std::u16string& text : MistypedTexts(icu.get(), style)) {
        texts += m == 0;
        const Reading theirs = IcuReads(icu.get(), text);
        const Reading mine = OursReads(ours, text);
        if (!mine.refused) {
          ADD_FAILURE() << locale << " " << ModeName(mode) << ": reads \"" << Utf8(text) << "\" as " << mine.value;
          continue;
        }
        if (theirs.refused) {
          ++refusedByBoth[m];
          continue;
        }
        const Reading front = OursReads(strict, text.substr(0, theirs.end));
        const bool frontRead = front.Whole(theirs.end) && front.value == theirs.value;
        const Reading asDigits = OursReads(lenient, testref::WithoutEvery(text, separator));
        if (theirs.end < text.size() && frontRead && theirs.end == mine.end) {
          tallies[m].Note(seen, kPrefixToOurs, Example(locale, text));
        } else if (theirs.end < mine.end && frontRead && text.compare(theirs.end, separator.size(), separator) == 0) {
          tallies[m].Note(seen, kPrefixBeforeSeparator, Example(locale, text));
        } else if (theirs.end == text.size() && !asDigits.refused && asDigits.value == theirs.value) {
          tallies[m].Note(seen, kSeparatorsDropped, Example(locale, text));
        } else if (++unexplained <= 3) {
          ADD_FAILURE() << locale << " " << ModeName(mode) << " \"" << Utf8(text) << "\": ICU reads to " << theirs.end
                        << " (" << theirs.value << "), ours points at " << mine.end;
        }
      }
      tallies[m].Close(seen, unexplained);
    }
  }
  std::cout << "Mistyped texts in " << count << " locales (" << tallies[0].notExpressible
            << " not expressible): " << texts
            << " (a letter after the number; a separator after every digit, the first one left out, doubled)\n";
  for (int m = 0; m < 2; ++m) {
    std::cout << "ICU " << ModeName(kModes[m]) << " parse against " << ModeName(kModes[m]) << ": both refuse "
              << refusedByBoth[m] << ", ICU reads " << texts - refusedByBoth[m] << " in part or whole\n";
    tallies[m].PrintKinds();
  }
}

}  // namespace
