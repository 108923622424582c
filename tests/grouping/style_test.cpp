/*
 * Pins down the style as an immutable value built by chained calls: what a default one holds, what
 * it keeps, and what it refuses. Accepted values are read back through the getters, after several
 * fields have been set in a row. Refused ones must throw a StyleError, whose field and exact
 * message are both compared, so a change of wording in the style has to be made here too.
 */
#include "grouping/style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using grouping::Style;
using grouping::StyleError;
using grouping::StyleField;

TEST(Style, DefaultIsCommaInThreesWithAsciiDigitsAndHyphenMinus) {
  // With a constexpr style and static_assert, the defaults are checked while compiling, which also
  // proves that a default style can be built and read in a constant expression. A wrong default
  // stops the build instead of failing at run time.
  constexpr Style style;
  static_assert(style.WritesSeparators() && style.Separator() == U',' && style.PrimaryGroupSize() == 3 &&
                style.SecondaryGroupSize() == 3 && style.MinimumGroupingDigits() == 1 && style.ZeroDigit() == U'0' &&
                style.MinusSign() == U"-");
}

TEST(Style, KeepsEveryFieldItIsGiven) {
  // Several values sit at a limit: U+10FFFF is the last Unicode code point, 2 the largest minimum
  // accepted, and four code points the longest minus sign. Each call returns a style that must
  // still carry the fields set before it.
  const Style style = Style()
                          .WithSeparator(U'\U0010FFFF')
                          .WithGroupSizes(3, 2)
                          .WithMinimumGroupingDigits(2)
                          .WithZeroDigit(U'\uFF10')
                          .WithMinusSign(U"\u200F\u061C\u2212-");
  EXPECT_EQ(style.Separator(), U'\U0010FFFF');
  EXPECT_EQ(style.PrimaryGroupSize(), 3);
  EXPECT_EQ(style.SecondaryGroupSize(), 2);
  EXPECT_EQ(style.MinimumGroupingDigits(), 2);
  EXPECT_EQ(style.ZeroDigit(), U'\uFF10');
  EXPECT_EQ(style.MinusSign(), U"\u200F\u061C\u2212-");
  // Separators are off when either the separator is taken away or the group sizes are 0 and 0,
  // even though the default comma was never removed in the second case.
  EXPECT_FALSE(Style().WithoutSeparator().WritesSeparators());
  EXPECT_FALSE(Style().WithGroupSizes(0, 0).WritesSeparators());
  // Giving a separator again turns writing back on, so the order of these two calls decides the
  // outcome.
  EXPECT_TRUE(Style().WithoutSeparator().WithSeparator(U' ').WritesSeparators());
}

TEST(Style, RefusesWhatCannotBeWrittenNamingTheFieldAndWhy) {
  struct Case {
    const char* what;
    // A function rather than a Style, because building the value is what throws: it has to happen
    // inside the try below, not while the table is being filled.
    std::function<Style()> make;
    StyleField field;
    const char* message;
  };
  // The refusals lie right beside what is allowed: 0xD800 and 0xDFFF are the first and last
  // surrogates, 0x110000 follows the last code point, and 0 and 3 enclose the minimums 1 and 2.
  // U+0967 is the Devanagari one, directly after its zero, and U+1D7CE is a true decimal zero but
  // outside the Basic Multilingual Plane. The lone surrogate in the minus sign is built from a
  // number, as a literal may not name one.
  const Case cases[] = {
      {"high surrogate", [] { return Style().WithSeparator(0xD800); }, StyleField::Separator,
       "separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
      {"low surrogate", [] { return Style().WithSeparator(0xDFFF); }, StyleField::Separator,
       "separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
      {"beyond U+10FFFF", [] { return Style().WithSeparator(0x110000); }, StyleField::Separator,
       "separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
      {"secondary without primary", [] { return Style().WithGroupSizes(0, 3); }, StyleField::GroupSizes,
       "group sizes: supported are threes, a three then twos, or none (3 and 3, 3 and 2, or 0 and 0)"},
      {"unsupported sizes", [] { return Style().WithGroupSizes(4, 4); }, StyleField::GroupSizes,
       "group sizes: supported are threes, a three then twos, or none (3 and 3, 3 and 2, or 0 and 0)"},
      {"primary without secondary", [] { return Style().WithGroupSizes(3, 0); }, StyleField::GroupSizes,
       "group sizes: supported are threes, a three then twos, or none (3 and 3, 3 and 2, or 0 and 0)"},
      {"minimum 0", [] { return Style().WithMinimumGroupingDigits(0); }, StyleField::MinimumGroupingDigits,
       "minimum grouping digits: must be 1 or 2"},
      {"minimum 3", [] { return Style().WithMinimumGroupingDigits(3); }, StyleField::MinimumGroupingDigits,
       "minimum grouping digits: must be 1 or 2"},
      {"one, not zero", [] { return Style().WithZeroDigit(U'\u0967'); }, StyleField::ZeroDigit,
       "zero digit: not the first of ten decimal digits in the Basic Multilingual Plane"},
      {"a letter", [] { return Style().WithZeroDigit(U'O'); }, StyleField::ZeroDigit,
       "zero digit: not the first of ten decimal digits in the Basic Multilingual Plane"},
      {"outside the plane", [] { return Style().WithZeroDigit(U'\U0001D7CE'); }, StyleField::ZeroDigit,
       "zero digit: not the first of ten decimal digits in the Basic Multilingual Plane"},
      {"empty minus", [] { return Style().WithMinusSign(U""); }, StyleField::MinusSign, "minus sign: empty"},
      {"five code points", [] { return Style().WithMinusSign(U"\u200F\u200F\u200F\u200F-"); }, StyleField::MinusSign,
       "minus sign: longer than 4 code points"},
      {"surrogate in the minus", [] { return Style().WithMinusSign(std::u32string(1, char32_t{0xDC00})); },
       StyleField::MinusSign, "minus sign: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // The result is dropped, since the call is made for its exception; going on to the next line
      // means the value was accepted.
      c.make();
      ADD_FAILURE() << "accepted";
    } catch (const StyleError& error) {
      EXPECT_EQ(error.Field(), c.field);
      // Compares the characters, where EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
