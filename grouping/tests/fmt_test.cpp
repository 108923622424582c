#include "grouping/fmt.h"
#include "grouping/parse.h"

#include <fmt/xchar.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/format_case_text.h"

namespace {

using grouping::Formatter;
using grouping::Grouped;
using grouping::Style;

const Formatter<char>& Plain() {
  static const Formatter<char> formatter;
  return formatter;
}
const Formatter<char>& French() {
  static const Formatter<char> formatter(Style().WithSeparator(U'\u202F'));
  return formatter;
}
const Formatter<char>& Indian() {
  static const Formatter<char> formatter(Style().WithGroupSizes(3, 2).WithMinusSign(U"\u200E\u2212"));
  return formatter;
}
const Formatter<char>& Spanish() {
  static const Formatter<char> formatter(Style().WithSeparator(U'.').WithMinimumGroupingDigits(2));
  return formatter;
}
// Devanagari digits in threes then twos, and a minus sign of four code
// points (direction marks around a minus).
const Formatter<char>& Hindi() {
  static const Formatter<char> formatter(
      Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966').WithSeparator(U'\u066C').WithMinusSign(
          U"\u200F\u061C\u2212\u200F"));
  return formatter;
}
const Formatter<char>& Adlam() {
  static const Formatter<char> formatter(Style().WithSeparator(U'\u2E41').WithZeroDigit(U'\U0001E950'));
  return formatter;
}

// Every format option, with separators and digits of one to
// four bytes in UTF-8 output; widths count code points.
TEST(FmtFormat, EveryFormatOption) {
  struct Case {
    const char* options;
    std::int64_t value;
    const Formatter<char>& formatter;
    const char* expected;
  };
  const Case cases[] = {
      {"{}", -1234567, Plain(), "-1,234,567"},
      {"{:d}", 1234567, French(), "1\u202F234\u202F567"},
      {"{:>14}", -1234567, French(), "    -1\u202F234\u202F567"},
      {"{:<12}|", 1234567, French(), "1\u202F234\u202F567   |"},
      {"{:*^13}", 1234567, Plain(), "**1,234,567**"},
      {"{:*^12}", 1234567, Plain(), "*1,234,567**"},  // the extra fill on the right
      {"{:\u00E9>8}", 1234, Plain(), "\u00E9\u00E9\u00E91,234"},
      {"{:\U0001F4A0<7}", 1234, Plain(), "1,234\U0001F4A0\U0001F4A0"},
      {"{:3}", 1234567, Plain(), "1,234,567"},  // a width below the text's
      {"{:+}", 1234, Plain(), "+1,234"},
      {"{: }", 1234, Plain(), " 1,234"},
      {"{:+}", -1234, Plain(), "-1,234"},
      {"{:-}", 1234, Plain(), "1,234"},
      {"{:>12}", -1234567, Indian(), " \u200E\u221212,34,567"},  // a two-code-point sign
      // Zero padding, grouped as the digits are; a width that would start
      // with a separator gets one more zero.
      {"{:08}", 1000, Plain(), "0,001,000"},
      {"{:09}", 1000, Plain(), "0,001,000"},
      {"{:06}", 1000, Plain(), "01,000"},
      {"{:07}", -1, Plain(), "-00,001"},
      {"{:+09}", 1000, Plain(), "+0,001,000"},
      {"{:010}", 1234567, Indian(), "0,12,34,567"},
      {"{:06}", 123, Spanish(), "00.123"},  // five digits: grouped
      {"{:04}", 12, Spanish(), "0012"},     // four: below the minimum
      {"{:07}", 12, French(), "000\u202F012"},
      {"{:06}", 7, Adlam(), "\U0001E950\U0001E950\u2E41\U0001E950\U0001E950\U0001E957"},
      {"{:>06}", 7, Plain(), "     7"},  // '0' with an alignment: the alignment wins
      {"{:0>6}", 7, Plain(), "000007"},  // '0' as a fill: not grouped
      {"{:x^7}", 7, Adlam(), "xxx\U0001E957xxx"},
      // Native digits and a four-code-point minus: each code point one column.
      {"{:>14}", -123456, Hindi(), "  \u200F\u061C\u2212\u200F\u0967\u066C\u0968\u0969\u066C\u096A\u096B\u096C"},
      {"{:+}", 123456, Hindi(), "+\u0967\u066C\u0968\u0969\u066C\u096A\u096B\u096C"},
      {"{:+}", -123456, Hindi(), "\u200F\u061C\u2212\u200F\u0967\u066C\u0968\u0969\u066C\u096A\u096B\u096C"},
      {"{:010}", -5, Hindi(), "\u200F\u061C\u2212\u200F\u0966\u0966\u066C\u0966\u0966\u096B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(fmt::format(fmt::runtime(c.options), Grouped(c.value, c.formatter)), c.expected);
  }
}

// What the door writes with space padding, any alignment and a sign,
// lenient parsing reads back as the value written. (Other fills and zero
// padding are not a number's text.)
TEST(FmtFormat, LenientParsingReadsBackPaddingAndSigns) {
  for (const Formatter<char>* formatter : {&Plain(), &French(), &Indian(), &Hindi(), &Adlam()}) {
    const grouping::Parser<char> lenient(formatter->GetStyle(), grouping::ParseMode::Lenient);
    for (const char* options : {"{}", "{:>30}", "{:<30}", "{:^31}", "{:+}", "{: }", "{:>+30}", "{:^ 31}"}) {
      for (const std::int64_t value :
           {std::int64_t{0}, std::int64_t{7}, std::int64_t{-1234567}, INT64_MIN, INT64_MAX}) {
        const std::string text = fmt::format(fmt::runtime(options), Grouped(value, *formatter));
        std::int64_t read = 1;
        const auto result = lenient.Parse(text, read);
        EXPECT_TRUE(result && result.ptr == text.data() + text.size() && read == value)
            << options << " of " << value << ": [" << text << "]";
      }
    }
    // Amounts the same way, at their own scale and at 'f' with it.
    for (const char* options : {"{}", "{:.2f}", "{:>40.2f}", "{:<40f}", "{:+.2f}", "{: f}", "{:^+41.2f}"}) {
      for (const std::int64_t units :
           {std::int64_t{0}, std::int64_t{5}, std::int64_t{-1234567}, INT64_MIN, INT64_MAX}) {
        const std::string text = fmt::format(fmt::runtime(options), Grouped(grouping::Scaled(units, 2), *formatter));
        grouping::Scaled<std::int64_t> read(1, 2);
        const auto result = lenient.Parse(text, read);
        EXPECT_TRUE(result && result.ptr == text.data() + text.size() && read.Units() == units)
            << options << " of " << units << " cents: [" << text << "]";
      }
    }
  }
}

TEST(FmtFormat, WidthFromAnArgumentAndEveryIntegerWidth) {
  EXPECT_EQ(fmt::format("{:>{}}", Grouped(1234, Plain()), 8), "   1,234");
  EXPECT_EQ(fmt::format("{0:>{1}}|{0:<{2}}", Grouped(1234, Plain()), 7, 6), "  1,234|1,234 ");
  EXPECT_EQ(fmt::format("{:08}", Grouped(std::uint8_t{255}, Plain())), "0,000,255");
  EXPECT_EQ(fmt::format("{}", Grouped(INT64_MIN, Plain())), "-9,223,372,036,854,775,808");
  EXPECT_EQ(fmt::format("{}", Grouped(UINT64_MAX, French())),
            "18\u202F446\u202F744\u202F073\u202F709\u202F551\u202F615");
  EXPECT_EQ(fmt::format("{:026}", Grouped(INT64_MIN, Plain())), "-9,223,372,036,854,775,808");
  EXPECT_EQ(fmt::format("{:027}", Grouped(UINT64_MAX, Plain())), "018,446,744,073,709,551,615");
  EXPECT_EQ(fmt::format("{:034}", Grouped(1, Indian())), "0,00,00,00,00,00,00,00,00,00,00,001");
}

TEST(FmtFormat, WideStringsTakeAWideFormatter) {
  static const Formatter<wchar_t> wide(Style().WithSeparator(U'\u00A0'));
  EXPECT_EQ(fmt::format(L"{:>8}", Grouped(1234, wide)), L"   1\u00A0234");
  EXPECT_EQ(fmt::format(L"{:\u2022<7}", Grouped(1234, wide)), L"1\u00A0234\u2022\u2022");
}

// Format options grouped integers do not take, refused with format_error
// naming the problem (at compile time where the string is known then).
TEST(FmtFormat, RefusesWhatAGroupedIntegerDoesNotTake) {
  struct Case {
    const char* options;
    const char* problem;
  };
  const Case cases[] = {
      {"{:.2}", "precision: an integer gets fraction digits with the type 'f' ('.2f')"},
      {"{:.2d}", "precision: an integer gets fraction digits with the type 'f' ('.2f')"},
      {"{:#}", "'#': grouped numbers have no alternate form"},
      {"{:L}", "'L': the formatter's style is already the locale's"},
      {"{:x}", "type: a grouped integer is written with 'd', 'f' (with fraction digits) or no type"},
      {"{:10s}", "type: a grouped integer is written with 'd', 'f' (with fraction digits) or no type"},
      {"{:{<5}", "fill: '{' and '}' cannot fill"},
      {"{:\xE9\xE9>5}", "fill: not a whole code point followed by an alignment"},
      {"{:\u00E95}", "fill: not a whole code point followed by an alignment"},
      // An overlong form of '0', a surrogate, a code point past U+10FFFF.
      {"{:\xE0\x80\xB0>5}", "fill: not a whole code point followed by an alignment"},
      {"{:\xED\xA0\x80>5}", "fill: not a whole code point followed by an alignment"},
      {"{:\xF4\x90\x80\x80>5}", "fill: not a whole code point followed by an alignment"},
      {"{:>{}}", "width: the argument is not an integer"},
      {"{0:>{2}}", "width: the argument is negative"},
      {"{:99999999999}", "width: too large"},
      {"{:090}", "width: zero padding beyond 64 digits"},
      {"{:=10}", "alignment: '=' is not one of '<', '>', '^' (zero padding, '0', pads after the sign)"},
      {"{:*=10}", "alignment: '=' is not one of '<', '>', '^' (zero padding, '0', pads after the sign)"},
      {"{:+ }", "sign: one sign option only"},
      {"{:00}", "width: starts with a digit from 1 to 9 (one '0' before it is zero padding)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    try {
      const std::string text = fmt::format(fmt::runtime(c.options), Grouped(1234, Plain()), "eight", -3);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const fmt::format_error& error) {
      EXPECT_STREQ(error.what(), c.problem);
    }
  }
  // A width argument that is a character (whose code would pad 'A' to 65) or
  // a bool, as {fmt} refuses for its own widths.
  const auto expectWidthRefused = [](auto widthArgument) {
    try {
      const std::string text = fmt::format(fmt::runtime("{:>{}}"), Grouped(1234, Plain()), widthArgument);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const fmt::format_error& error) {
      EXPECT_STREQ(error.what(), "width: the argument is not an integer");
    }
  };
  expectWidthRefused('A');
  expectWidthRefused(true);
}

// Every case of the shared table (format options by values: ties, carries, -0.0,
// 2^53 + 1, the smallest and largest doubles, infinities, NaN, cents and
// 64-bit units at every rounding, integers) as Python's format() writes it,
// in commas and a point and in two styles whose every mark is one code
// point: a decimal comma, and Arabic-Indic digits and marks with U+2212.
TEST(FmtFormat, DecimalsAsPythonFormatsThem) {
  static const Formatter<char> german(Style().WithSeparator(U'.').WithDecimalSeparator(U','));
  static const Formatter<char> arabic(
      Style().WithSeparator(U'\u066C').WithDecimalSeparator(U'\u066B').WithZeroDigit(U'\u0660').WithMinusSign(
          U"\u2212"));
  const auto format = [](const char* options, auto grouped, int precision) {
    return fmt::format(fmt::runtime(options), grouped, precision);
  };
  for (const Formatter<char>* formatter : {&Plain(), &german, &arabic}) {
    for (const testref::FormatCase& c : testref::kFormatCases) {
      EXPECT_EQ(testref::FormatCaseText(c, *formatter, format), testref::InStyle(c.expected, formatter->GetStyle()))
          << c.options << " of " << c.value << " / " << c.units << " at " << c.digits;
    }
  }
}

// Where Python's texts do not apply: groups of three then two, a minus
// sign of several code points, zero padding of infinities (spaces, as
// {fmt} and std::format pad them), the smallest 64-bit units rounded, and
// the door's defaults for each type.
TEST(FmtFormat, DecimalsInStylesPythonDoesNotWrite) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(fmt::format("{:>18.2f}", Grouped(-1234567.891, Hindi())),
            "  \u200F\u061C\u2212\u200F\u0967\u0968\u066C\u0969\u096A\u066C\u096B\u096C\u096D.\u096E\u096F");
  EXPECT_EQ(fmt::format("{:012.1f}", Grouped(-5.25, Indian())), "\u200E\u22120,00,005.2");
  EXPECT_EQ(fmt::format("{:012.1f}", Grouped(grouping::Scaled(-525, 2), Indian())), "\u200E\u22120,00,005.2");
  EXPECT_EQ(fmt::format("{:+016.3f}", Grouped(std::uint64_t{1234567}, Indian())), "+0,12,34,567.000");
  EXPECT_EQ(fmt::format("{:08}|{:<08.2f}|{:+09}", Grouped(kInfinity, Plain()), Grouped(-kInfinity, Plain()),
                        Grouped(grouping::Fixed(std::nan(""), 2), Plain())),
            "     inf|-inf    |     +nan");
  EXPECT_EQ(fmt::format("{:.0f}|{:.17f}", Grouped(grouping::Scaled(INT64_MIN, 18), Plain()),
                        Grouped(grouping::Scaled(UINT64_MAX, 18), Plain())),
            "-9|18.44674407370955162");
  EXPECT_EQ(fmt::format("{:.1f}|{:.0f}", Grouped(grouping::Scaled(-4, 2), Plain()), Grouped(-0.4, Plain())), "-0.0|-0");
  EXPECT_EQ(fmt::format("{:.2f}|{}|{:f}", Grouped(1.5F, Plain()), Grouped(0.1F, Plain()),
                        Grouped(grouping::Fixed(2.5F, 0), Plain())),
            "1.50|0.1|2");
  EXPECT_EQ(fmt::format("{:.64f}", Grouped(grouping::Scaled(1, 0), Plain())), "1." + std::string(64, '0'));
  // Narrow units rounded by divisors past their own width (Python's
  // Decimal texts).
  EXPECT_EQ(fmt::format("{:.0f}|{:.1f}|{:.9f}|{:.3f}", Grouped(grouping::Scaled(std::int32_t{1999999999}, 10), Plain()),
                        Grouped(grouping::Scaled(std::int32_t{1999999999}, 10), Plain()),
                        Grouped(grouping::Scaled(INT32_MIN, 18), Plain()),
                        Grouped(grouping::Scaled(std::int16_t{-12345}, 4), Plain())),
            "0|0.2|-0.000000002|-1.234");
}

// What decimals do not take, refused naming the problem.
TEST(FmtFormat, RefusesWhatADecimalDoesNotTake) {
  struct Case {
    const char* options;
    const char* problem;
  };
  const Case doubles[] = {
      {"{:.2}",
       "precision: without the type 'f' it would count significant digits, which are not written here; "
       "fraction digits are '.2f'"},
      {"{:d}", "type: 'd' is for integers; a decimal is written with 'f' or no type"},
      {"{:e}", "type: a grouped decimal is written with 'f' or no type"},
      {"{:.2F}", "type: a grouped decimal is written with 'f' or no type"},
      {"{:.65f}", "precision: more than 64 fraction digits"},
      {"{:.f}", "precision: '.' is followed by a number of digits or an argument in braces"},
      {"{:.{}f}", "precision: the argument is not an integer"},
      {"{0:.{2}f}", "precision: the argument is negative"},
      {"{0:.{3}f}", "precision: the argument is more than 64 fraction digits"},
      {"{0:.{x}f}", "precision: '{' must hold an argument index"},
  };
  for (const Case& c : doubles) {
    SCOPED_TRACE(c.options);
    try {
      const std::string text = fmt::format(fmt::runtime(c.options), Grouped(1234.5, Plain()), "eight", -3, 65);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const fmt::format_error& error) {
      EXPECT_STREQ(error.what(), c.problem);
    }
  }
  for (const char* options : {"{:.2f}", "{:.2}", "{:.{}f}"}) {
    try {
      const std::string text = fmt::format(fmt::runtime(options), Grouped(grouping::Fixed(1234.5, 1), Plain()), 2);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const fmt::format_error& error) {
      EXPECT_STREQ(error.what(),
                   "precision: a Fixed value carries its own fraction digits; give the float itself the precision");
    }
  }
}

// Amounts with their currency: the form places the symbol and the sign, the
// options the field around them; the sign options and zero padding, which
// the form decides, are refused.
TEST(FmtFormat, MoneyInItsCurrencyFormWithFillAlignmentWidthAndPrecision) {
  static const grouping::MoneyFormatter<char> dollars(grouping::Currency(U"$"));
  static const grouping::MoneyFormatter<char> euros(
      grouping::Currency(U"€")
          .WithNumberStyle(Style().WithSeparator(U'.').WithDecimalSeparator(U','))
          .WithPatterns(U"#\u00A0¤", U"(#\u00A0¤)")
          .WithRounding(grouping::Rounding::HalfUp));
  static const grouping::MoneyFormatter<wchar_t> wideDollars(grouping::Currency(U"$"));
  using grouping::Money;
  using grouping::Scaled;
  struct Case {
    const char* options;
    const char* text;
  };
  const Case cases[] = {
      {"{}", "(1.234.567,89\u00A0€)"},           {"[{:>18}]", "[  (1.234.567,89\u00A0€)]"},  // widths count code points
      {"[{:*<17}]", "[(1.234.567,89\u00A0€)*]"}, {"[{:€^18}]", "[€(1.234.567,89\u00A0€)€]"},
      {"{:.0f}", "(1.234.568\u00A0€)"},  // rounded by the form's rounding
      {"{:.3f}", "(1.234.567,890\u00A0€)"},      {"{:.{}f}", "(1.234.567,9\u00A0€)"},
      {"{:f}", "(1.234.567,89\u00A0€)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fmt::format(fmt::runtime(c.options), Money(Scaled(-123456789, 2), euros), 1), c.text) << c.options;
  }
  EXPECT_EQ(fmt::format("{:>16}", Money(Scaled(-123456789, 2), dollars)), "  -$1,234,567.89");
  EXPECT_EQ(fmt::format("{:.0f}", Money(1234.5, dollars)), "$1,234");  // a tie, to even
  EXPECT_EQ(fmt::format("{:.1f}", Money(Scaled(125, 3), euros)), "0,1\u00A0€");
  EXPECT_EQ(fmt::format("{}", Money(grouping::Fixed(2.5, 3), dollars)), "$2.500");
  EXPECT_EQ(fmt::format(L"[{:>8}]", Money(Scaled(-5, 2), wideDollars)), L"[  -$0.05]");
  const Case refusals[] = {
      {"{:+}", "sign: the currency form places the signs of amounts ('+' and ' ' are not taken)"},
      {"{: }", "sign: the currency form places the signs of amounts ('+' and ' ' are not taken)"},
      {"{:016}", "zero padding: an amount with its currency is padded with a fill ('>16')"},
      {"{:.19f}", "precision: an amount with its currency has at most 18 fraction digits"},
      {"{0:.{1}f}", "precision: an amount with its currency has at most 18 fraction digits"},
      {"{:d}", "type: 'd' is for integers; a decimal is written with 'f' or no type"},
      {"{:.2}",
       "precision: without the type 'f' it would count significant digits, which are not written here; "
       "fraction digits are '.2f'"},
  };
  for (const Case& c : refusals) {
    try {
      const std::string text = fmt::format(fmt::runtime(c.options), Money(Scaled(1, 2), dollars), 19);
      ADD_FAILURE() << c.options << " accepted: " << text;
    } catch (const fmt::format_error& error) {
      EXPECT_STREQ(error.what(), c.text) << c.options;
    }
  }
}

// A style that groups its fraction: a precision's zeros are grouped on
// from the value's own digits, and zero padding counts the separators.
TEST(FmtFormat, GroupedFractionsThroughPrecisionAndZeroPadding) {
  static const Formatter<char> python(Style().WithSeparator(U'_').WithFractionSeparator(U'_'));
  EXPECT_EQ(fmt::format("{:.7f}", Grouped(grouping::Scaled(12345, 4), python)), "1.234_500_0");
  EXPECT_EQ(fmt::format("{:.4f}", Grouped(7, python)), "7.000_0");
  EXPECT_EQ(fmt::format("{:016.5f}", Grouped(1234.5, python)), "0_001_234.500_00");
  static const grouping::MoneyFormatter<char> euros(
      grouping::Currency(U"€").WithNumberStyle(python.GetStyle()).WithFractionDigits(6).WithPatterns(U"# ¤", U"-# ¤"));
  EXPECT_EQ(fmt::format("{}", grouping::Money(grouping::Scaled(5, 0), euros)), "5.000_000 €");
  EXPECT_EQ(fmt::format("{}", grouping::Money(grouping::Scaled(-12345, 4), euros)), "-1.234_500 €");
}

}  // namespace
