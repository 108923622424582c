/*
 * Fills patterns through Format and compares the text for %s, %d, %f and %%, then checks that
 * mismatched arguments and malformed patterns throw. The %f cases write to the global
 * FormatSettings, so the fixture holds a guard during each test.
 */
#include "runtime/pattern_fill.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "format_settings_guard.h"
#include "runtime/format_settings.h"

namespace {

using rt::Format;
using rt::Text;

class FormatTest : public testing::Test {
 protected:
  std::u16string Formatted(std::u16string_view pattern, std::initializer_list<rt::FormatArgument> args) {
    Text result;
    Format(result, pattern, args);
    return std::u16string(result.View());
  }

 private:
  settings_guard::FormatSettingsGuard settings_;
};

TEST_F(FormatTest, StringDirectiveStopsAtTheFirstNul) {
  const Text plain = Text::FromUnits(u"-123,456");
  // The length 8 is passed because a view made from the pointer alone would end at the NUL. The
  // literal is split so that \0 and 456 do not merge into the octal escape \045 and a 6.
  const Text withNul =
      Text::FromUnits(std::u16string_view(u"-123\0"
                                          u"456",
                                          8));
  EXPECT_EQ(Formatted(u"%s, %d", {plain, plain.Length()}), u"-123,456, 8");
  EXPECT_EQ(Formatted(u"%s, %d", {withNul, withNul.Length()}), u"-123, 8");
  EXPECT_EQ(Formatted(u"[%s]", {Text()}), u"[]");
}

TEST_F(FormatTest, IntegerDirectiveIsPlainSignedDecimal) {
  EXPECT_EQ(Formatted(u"Last time = [%d]", {0}), u"Last time = [0]");
  EXPECT_EQ(Formatted(u"%d|%d|%d", {INT32_MAX, -1, INT32_MIN}), u"2147483647|-1|-2147483648");
  EXPECT_EQ(Formatted(u"%d", {static_cast<std::int32_t>(4294967295u)}), u"-1");
}

TEST_F(FormatTest, FixedDirectiveHasTwoDecimalsAndTheDecimalSeparator) {
  rt::FormatSettings.ThousandSeparator = u'.';
  rt::FormatSettings.DecimalSeparator = u',';
  EXPECT_EQ(Formatted(u"kompilator:%f", {23.0L}), u"kompilator:23,00");
  // The fraction .125 is exact in binary, so this is a true tie between ,12 and ,13.
  EXPECT_EQ(Formatted(u"%f", {1234567.125L}), u"1234567,12") << "no grouping, ties to even";
  rt::FormatSettings.DecimalSeparator = u'.';
  EXPECT_EQ(Formatted(u"%f", {12.2L}), u"12.20");
  EXPECT_EQ(Formatted(u"%f", {-0.5L}), u"-0.50");
}

TEST_F(FormatTest, PercentAndPlainTextPassThrough) { EXPECT_EQ(Formatted(u"100%% sure", {}), u"100% sure"); }

TEST_F(FormatTest, MismatchedArgumentsAreRejected) {
  Text result;
  // In order: a missing argument, a floating-point value for %d, an unaccepted directive, and a
  // percent sign ending the pattern.
  EXPECT_THROW(Format(result, u"%d", {}), std::invalid_argument);
  EXPECT_THROW(Format(result, u"%d", {1.0L}), std::invalid_argument);
  EXPECT_THROW(Format(result, u"%x", {1}), std::invalid_argument);
  EXPECT_THROW(Format(result, u"50%", {}), std::invalid_argument);
}

}  // namespace
