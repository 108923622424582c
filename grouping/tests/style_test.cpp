/*
 * Checks the style value that number formatting is configured with: what a default one holds, what
 * its With calls keep and what they refuse. Each With call returns a style, so calls chain and a
 * later one works on the result of those before it. Accepted values are read back through the
 * getters. Refused ones must throw a StyleError from the call itself, carrying the field at fault
 * and a message that begins with that field's name. The accepting and refusing tests meet at the
 * limits, so a change to a limit has to be made in both.
 */
#include "grouping/style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace {

using grouping::Style;
using grouping::StyleError;
using grouping::StyleField;

// Checked wholly by static_assert: a changed default stops the build rather than failing a run,
// and so does a constructor or getter that no longer works in a constant expression.
TEST(Style, DefaultIsCommaInThreesWithAsciiDigitsAndHyphenMinus) {
  constexpr Style style;
  static_assert(style.WritesSeparators() && style.Separator() == U',' && style.PrimaryGroupSize() == 3 &&
                style.SecondaryGroupSize() == 3 && style.MinimumGroupingDigits() == 1 && style.ZeroDigit() == U'0' &&
                style.MinusSign() == U"-");
  // Decimals as C's printf writes them.
  static_assert(style.DecimalSeparator() == U'.' && style.Infinity() == U"inf" && style.NaN() == U"nan" &&
                style.NegativeInfinity().empty());
}

TEST(Style, KeepsEveryFieldItIsGiven) {
  // Apart from the primary size of 3, these values differ from the defaults, so a setter that
  // dropped its argument would show. Two lie at a limit: U+10FFFF is the last Unicode scalar
  // value, and the minus sign has four code points, the most allowed.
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
  // Built on from the style above, which is const and stays as it was; the comparison below relies
  // on the two being separate values.
  const Style decimals = style.WithDecimalSeparator(U'\u066B')
                             .WithInfinity(U"\u221E")
                             .WithNegativeInfinity(U"-Infinity")
                             .WithNaN(U"\u0644\u064A\u0633\u00A0\u0631\u0642\u0645\u064B\u0627");
  EXPECT_EQ(decimals.DecimalSeparator(), U'\u066B');
  EXPECT_EQ(decimals.Infinity(), U"\u221E");
  EXPECT_EQ(decimals.NegativeInfinity(), U"-Infinity");
  EXPECT_EQ(decimals.NaN(), U"\u0644\u064A\u0633\u00A0\u0631\u0642\u0645\u064B\u0627");
  // Empty is also the default, which stands for having no negative infinity text of its own.
  EXPECT_TRUE(decimals.WithoutNegativeInfinity().NegativeInfinity().empty());
  // The two differ only in the decimal separator and the texts for infinity, negative infinity and
  // NaN, so equality has to look beyond the grouping fields.
  EXPECT_FALSE(decimals == style);
  // The later call replaces the U+066B set earlier. The two separators are set one call at a time,
  // so a style can pass through a state where both are the same; the loop below also gives '.' to
  // a default style, whose decimal separator is '.' already.
  EXPECT_EQ(decimals.WithSeparator(U'.').WithDecimalSeparator(U',').DecimalSeparator(), U',');
  // What real locales use stays accepted: spaces of every width, the
  // apostrophes, the Arabic thousands separator, direction marks in signs.
  for (char32_t separator : {U' ', U'\u00A0', U'\u202F', U'\u2009', U'\'', U'\u2019', U'\u066C', U'.', U','})
    EXPECT_EQ(Style().WithSeparator(separator).Separator(), separator);
  // The direction marks U+200F, U+200E and U+061C are format characters in Unicode, not control
  // characters, so the refusal of controls must not catch them.
  for (std::u32string_view sign : {U"\u200F-", U"\u200E\u2212", U"\u061C-", U"\u2212"})
    EXPECT_EQ(Style().WithMinusSign(sign).MinusSign(), sign);
  // Two ways to write no separators: dropping the separator, or group sizes of 0 and 0.
  EXPECT_FALSE(Style().WithoutSeparator().WritesSeparators());
  EXPECT_FALSE(Style().WithGroupSizes(0, 0).WritesSeparators());
  // Dropping the separator is not final: setting one afterwards turns the writing of separators on
  // again.
  EXPECT_TRUE(Style().WithoutSeparator().WithSeparator(U' ').WritesSeparators());
  // Setting the minimum keeps listed sizes as they were listed.
  const int sizes[] = {2, 2, 2, 3};
  // Setting the minimum afterwards must equal listing the sizes with that minimum from the start.
  // A setter that rebuilt the grouping from a primary and a secondary size alone would lose the
  // list 2, 2, 2, 3.
  EXPECT_EQ(Style().WithGroupSizes(grouping::GroupSizes::FromList(sizes, true)).WithMinimumGroupingDigits(3).Grouping(),
            grouping::GroupSizes::FromList(sizes, true, 3));
  // Digits of every plane: Chakma's and Adlam's lie beyond the BMP.
  for (char32_t zero : {U'0', U'\u0966', U'\U00011136', U'\U0001E950', U'\U0001FBF0'})
    EXPECT_EQ(Style().WithZeroDigit(zero).ZeroDigit(), zero);
}

// One row for each refusal, run by a single loop below. A new rule in the style needs a row here,
// and a reworded message must be changed in every row that quotes it.
TEST(Style, RefusesWhatCannotBeWrittenNamingTheFieldAndWhy) {
  struct Case {
    const char* what;
    // Held as a callable so that the throw happens inside the loop's try; a Style built directly
    // in the table would throw while the table is being set up.
    std::function<Style()> make;
    StyleField field;
    // The whole text of what(), not a part of it, so the wording is fixed as well as the field.
    const char* message;
  };
  // Many rows sit one step past a limit: 0xD800 and 0xDFFF are the two ends of the surrogates,
  // 0x110000 follows the last scalar value, 10 exceeds the largest group of 9, and 0 and 4
  // surround the minimums 1 to 3. U+0967 and U+11137 are the ones that follow the zeros U+0966 and
  // U+11136 accepted above. A separator is refused for being a digit of any script: the fullwidth
  // nine fails although the style writes ASCII digits.
  const Case cases[] = {
      {"high surrogate", [] { return Style().WithSeparator(0xD800); }, StyleField::Separator,
       "separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
      {"low surrogate", [] { return Style().WithSeparator(0xDFFF); }, StyleField::Separator,
       "separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
      {"beyond U+10FFFF", [] { return Style().WithSeparator(0x110000); }, StyleField::Separator,
       "separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
      {"secondary without primary", [] { return Style().WithGroupSizes(0, 3); }, StyleField::GroupSizes,
       "group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)"},
      {"a group of ten", [] { return Style().WithGroupSizes(10, 3); }, StyleField::GroupSizes,
       "group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)"},
      {"a negative size", [] { return Style().WithGroupSizes(3, -2); }, StyleField::GroupSizes,
       "group sizes: each must be 1 to 9 digits (0 and 0 for no grouping)"},
      {"minimum 0", [] { return Style().WithMinimumGroupingDigits(0); }, StyleField::MinimumGroupingDigits,
       "minimum grouping digits: must be 1, 2 or 3"},
      {"minimum 4", [] { return Style().WithMinimumGroupingDigits(4); }, StyleField::MinimumGroupingDigits,
       "minimum grouping digits: must be 1, 2 or 3"},
      {"one, not zero", [] { return Style().WithZeroDigit(U'\u0967'); }, StyleField::ZeroDigit,
       "zero digit: not the first of a run of ten decimal digits (zero to nine)"},
      {"a letter", [] { return Style().WithZeroDigit(U'O'); }, StyleField::ZeroDigit,
       "zero digit: not the first of a run of ten decimal digits (zero to nine)"},
      {"astral one, not zero", [] { return Style().WithZeroDigit(U'\U00011137'); }, StyleField::ZeroDigit,
       "zero digit: not the first of a run of ten decimal digits (zero to nine)"},
      // A separator or sign that would make the text read as another
      // number, or break the line it is in.
      {"ASCII digit", [] { return Style().WithSeparator(U'5'); }, StyleField::Separator,
       "separator: a decimal digit, which would read as part of the number"},
      {"the style's own digit", [] { return Style().WithZeroDigit(U'\u0966').WithSeparator(U'\u0969'); },
       StyleField::Separator, "separator: a decimal digit, which would read as part of the number"},
      {"fullwidth nine", [] { return Style().WithSeparator(U'\uFF19'); }, StyleField::Separator,
       "separator: a decimal digit, which would read as part of the number"},
      {"astral digit", [] { return Style().WithSeparator(U'\U0001E959'); }, StyleField::Separator,
       "separator: a decimal digit, which would read as part of the number"},
      {"NUL", [] { return Style().WithSeparator(0); }, StyleField::Separator,
       "separator: a control character or line break, which no text of a number holds"},
      {"line feed", [] { return Style().WithSeparator(U'\n'); }, StyleField::Separator,
       "separator: a control character or line break, which no text of a number holds"},
      {"next line", [] { return Style().WithSeparator(U'\u0085'); }, StyleField::Separator,
       "separator: a control character or line break, which no text of a number holds"},
      {"line separator", [] { return Style().WithSeparator(U'\u2028'); }, StyleField::Separator,
       "separator: a control character or line break, which no text of a number holds"},
      {"digit in the minus", [] { return Style().WithMinusSign(U"-1"); }, StyleField::MinusSign,
       "minus sign: a decimal digit, which would read as part of the number"},
      {"tab in the minus", [] { return Style().WithMinusSign(U"\t-"); }, StyleField::MinusSign,
       "minus sign: a control character or line break, which no text of a number holds"},
      {"empty minus", [] { return Style().WithMinusSign(U""); }, StyleField::MinusSign, "minus sign: empty"},
      {"five code points", [] { return Style().WithMinusSign(U"\u200F\u200F\u200F\u200F-"); }, StyleField::MinusSign,
       "minus sign: longer than 4 code points"},
      {"digit as decimal separator", [] { return Style().WithDecimalSeparator(U'\u0660'); },
       StyleField::DecimalSeparator, "decimal separator: a decimal digit, which would read as part of the number"},
      {"tab as decimal separator", [] { return Style().WithDecimalSeparator(U'\t'); }, StyleField::DecimalSeparator,
       "decimal separator: a control character or line break, which no text of a number holds"},
      {"surrogate as decimal separator", [] { return Style().WithDecimalSeparator(0xD800); },
       StyleField::DecimalSeparator, "decimal separator: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
      {"empty infinity", [] { return Style().WithInfinity(U""); }, StyleField::Infinity, "infinity: empty"},
      {"long negative infinity", [] { return Style().WithNegativeInfinity(std::u32string(25, U'-')); },
       StyleField::NegativeInfinity, "negative infinity: longer than 24 code points"},
      {"line feed in NaN", [] { return Style().WithNaN(U"Na\nN"); }, StyleField::NaN,
       "NaN: not a Unicode scalar value, or a control character or line break"},
      {"surrogate in the minus", [] { return Style().WithMinusSign(std::u32string(1, char32_t{0xDC00})); },
       StyleField::MinusSign, "minus sign: not a Unicode scalar value (a surrogate or beyond U+10FFFF)"},
  };
  for (const Case& c : cases) {
    // Names the row in any failure below; the trace ends with the loop body, so it never labels
    // the next row.
    SCOPED_TRACE(c.what);
    // Only StyleError is caught. An exception of another type leaves the loop and fails the test,
    // without running the remaining rows.
    try {
      // The returned style is dropped, since only the throw matters.
      c.make();
      // Reached when the value was taken. This records a failure without leaving the test, so the
      // later rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const StyleError& error) {
      // In rows that chain two calls this also tells which one threw: the style's own digit must
      // be refused as a separator, not at the zero digit set first.
      EXPECT_EQ(error.Field(), c.field);
      // Compares characters; EXPECT_EQ on two char pointers would compare addresses.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
