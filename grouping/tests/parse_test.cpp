#include "grouping/parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "grouping/formatter.h"
#include "support/formatter_checks.h"
#include "support/random_values.h"
#include "support/reference_text.h"
#include "support/styles.h"

namespace {

using grouping::Formatter;
using grouping::ParseMode;
using grouping::Parser;
using grouping::Scaled;
using grouping::Style;

const Style kEnglish = Style();
const Style kFrench = Style().WithSeparator(U'\u202F').WithDecimalSeparator(U',');
const Style kHindi = Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966');
const Style kSpanish = Style().WithSeparator(U'.').WithDecimalSeparator(U',').WithMinimumGroupingDigits(2);
const Style kSwiss = Style().WithSeparator(U'\u2019');
// A style whose separator and decimal separator are one character.
const Style kDots = Style().WithSeparator(U'.');

constexpr auto kOk = std::errc{};
constexpr auto kInvalid = std::errc::invalid_argument;
constexpr auto kOutOfRange = std::errc::result_out_of_range;

// A text as a person or another system gives it, and what each mode makes
// of it: the value, or the error and the code point it points at (the
// text's length where it stops too early).
struct TypedText {
  const char* styleName;
  const Style* style;
  ParseMode mode;
  std::u32string text;
  std::errc ec;
  std::int64_t value;  // or the code point the error points at
};

template <typename CharT>
std::size_t UnitsBefore(const std::u32string& text, std::size_t codePoints) {
  return testref::Encoded<CharT>(text.substr(0, codePoints)).size();
}

// Parses the text in the given code units and checks the result against
// the case: value on success, the position of the blamed code point on error.
template <typename CharT, typename V>
void CheckCase(const Parser<CharT>& parser, const std::u32string& text, std::errc ec, std::int64_t expected, V value) {
  const std::basic_string<CharT> units = testref::Encoded<CharT>(text);
  // An exact-size copy on the heap: a read past the end is the sanitizer's.
  const auto copy = std::make_unique<CharT[]>(units.size() + 1);
  std::copy(units.begin(), units.end(), copy.get());
  const V before = value;
  const auto result = parser.Parse(copy.get(), copy.get() + units.size(), value);
  EXPECT_EQ(result.ec, ec) << "units [" << testref::Hex<CharT>(units) << "]";
  if (ec == kOk) {
    EXPECT_EQ(result.ptr, copy.get() + units.size());
    if constexpr (std::is_integral_v<V>) {
      EXPECT_EQ(value, expected);
    } else {
      EXPECT_EQ(value.Units(), expected);
    }
  } else {
    const std::size_t at =
        ec == kOutOfRange ? units.size() : UnitsBefore<CharT>(text, static_cast<std::size_t>(expected));
    EXPECT_EQ(result.ptr - copy.get(), static_cast<std::ptrdiff_t>(at))
        << "units [" << testref::Hex<CharT>(units) << "]";
    if constexpr (std::is_integral_v<V>) {
      EXPECT_EQ(value, before);
    } else {
      EXPECT_EQ(value.Units(), before.Units());
    }
  }
}

template <typename V>
void CheckTable(const std::vector<TypedText>& table, V initial) {
  for (const TypedText& c : table) {
    SCOPED_TRACE(std::string(c.styleName) + (c.mode == ParseMode::Strict ? " strict: " : " lenient: ") +
                 testref::Encoded<char>(c.text));
    CheckCase(Parser<char>(*c.style, c.mode), c.text, c.ec, c.value, initial);
    CheckCase(Parser<char16_t>(*c.style, c.mode), c.text, c.ec, c.value, initial);
    CheckCase(Parser<char32_t>(*c.style, c.mode), c.text, c.ec, c.value, initial);
  }
}

constexpr auto S = ParseMode::Strict;
constexpr auto L = ParseMode::Lenient;

TEST(Parse, TextsPeopleTypeIntoIntegers) {
  const std::vector<TypedText> table = {
      {"en", &kEnglish, S, U"1,234,567", kOk, 1234567},
      {"en", &kEnglish, S, U"-1,234,567", kOk, -1234567},
      {"en", &kEnglish, S, U"0", kOk, 0},
      {"en", &kEnglish, S, U"999", kOk, 999},
      {"en", &kEnglish, S, U"1234567", kInvalid, 1},  // the separator is missing before the 2
      {"en", &kEnglish, S, U"1,2,3,4", kInvalid, 3},
      {"en", &kEnglish, S, U"12,34,567", kInvalid, 1},
      {"en", &kEnglish, S, U"1,2345", kInvalid, 1},
      {"en", &kEnglish, S, U"1,234abc", kInvalid, 5},
      {"en", &kEnglish, S, U" 1,234", kInvalid, 0},
      {"en", &kEnglish, S, U"1,234 ", kInvalid, 5},
      {"en", &kEnglish, S, U"+1,234", kInvalid, 0},
      {"en", &kEnglish, S, U"", kInvalid, 0},
      {"en", &kEnglish, S, U"-", kInvalid, 1},
      {"en", &kEnglish, S, U"--1", kInvalid, 1},
      {"en", &kEnglish, S, U"1,", kInvalid, 2},
      {"en", &kEnglish, S, U"1,,234", kInvalid, 2},
      {"en", &kEnglish, S, U",234", kInvalid, 0},
      {"en", &kEnglish, S, U"01,234", kInvalid, 1},
      {"en", &kEnglish, S, U"00", kInvalid, 1},
      {"en", &kEnglish, S, U"-0", kInvalid, 0},
      {"en", &kEnglish, S, U"1 234", kInvalid, 1},
      {"en", &kEnglish, S, U"\u22121,234", kInvalid, 0},
      {"en", &kEnglish, S, U"1,234.00", kInvalid, 5},
      {"en", &kEnglish, S, U"\uFF11,\uFF12\uFF13\uFF14", kInvalid, 0},
      {"en", &kEnglish, S, U"9,223,372,036,854,775,807", kOk, INT64_MAX},
      {"en", &kEnglish, S, U"-9,223,372,036,854,775,808", kOk, INT64_MIN},
      {"en", &kEnglish, S, U"9,223,372,036,854,775,808", kOutOfRange, 0},
      {"en", &kEnglish, S, U"-9,223,372,036,854,775,809", kOutOfRange, 0},
      {"en", &kEnglish, S, U"123,456,789,012,345,678,901,234,567,890", kOutOfRange, 0},
      {"en", &kEnglish, S, U"123,456,789,012,345,678,901,234,567,8901", kInvalid, 1},
      {"en", &kEnglish, L, U"1,234,567", kOk, 1234567},
      {"en", &kEnglish, L, U"1234567", kOk, 1234567},
      {"en", &kEnglish, L, U"1 234 567", kOk, 1234567},
      {"en", &kEnglish, L, U"1\u00A0234\u00A0567", kOk, 1234567},
      {"en", &kEnglish, L, U"1\u202F234", kOk, 1234},
      {"en", &kEnglish, L, U"1\u2009234", kOk, 1234},
      {"en", &kEnglish, L, U"1'234'567", kOk, 1234567},
      {"en", &kEnglish, L, U"1\u2019234", kOk, 1234},
      {"en", &kEnglish, L, U"\u22121,234", kOk, -1234},
      {"en", &kEnglish, L, U"\u200E-1,234", kOk, -1234},
      {"en", &kEnglish, L, U"\u061C-\u200F1,234\u200E", kOk, -1234},
      {"en", &kEnglish, L, U"1,234 567", kInvalid, 5},  // two kinds of separator
      {"en", &kEnglish, L, U"1,2,3,4", kInvalid, 3},
      {"en", &kEnglish, L, U"1.234", kInvalid, 1},
      // White space around the number and a plus sign, as the format
      // strings' padding and '+' write them; one sign, none inside.
      {"en", &kEnglish, L, U" 1234", kOk, 1234},
      {"en", &kEnglish, L, U"\t -1,234 \t", kOk, -1234},
      {"en", &kEnglish, L, U"   +1,234", kOk, 1234},
      {"en", &kEnglish, L, U"+0", kOk, 0},
      {"en", &kEnglish, L, U" \u200E+\u200F1,234\u200E ", kOk, 1234},
      {"en", &kEnglish, L, U"+-1234", kInvalid, 1},
      {"en", &kEnglish, L, U"- 1234", kInvalid, 1},
      {"en", &kEnglish, L, U"+", kInvalid, 1},
      {"en", &kEnglish, L, U"1,234 5", kInvalid, 5},
      {"en", &kEnglish, L, U"1234 \u200E", kInvalid, 5},  // marks inside the white space
      {"en", &kEnglish, L, U"01234", kInvalid, 1},
      {"en", &kEnglish, L, U"-0", kInvalid, 0},
      {"en", &kEnglish, L, U"\u0661\u0662\u0663", kInvalid, 0},  // neither the style's digits nor ASCII
      {"en", &kEnglish, L, U"1\u200E234", kInvalid, 2},          // a mark inside the number
      {"fr", &kFrench, S, U"1\u202F234\u202F567", kOk, 1234567},
      {"fr", &kFrench, S, U"1 234 567", kInvalid, 1},
      {"fr", &kFrench, S, U"1\u202F234,5", kInvalid, 5},
      {"fr", &kFrench, L, U"1 234 567", kOk, 1234567},
      {"fr", &kFrench, L, U" 1 234 567 ", kOk, 1234567},  // spaces that could be separators, at the ends
      {"fr", &kFrench, L, U"1.234.567", kInvalid, 1},
      {"fr", &kFrench, L, U"1,234", kInvalid, 1},  // "," is the decimal separator here
      {"hi", &kHindi, S, U"\u0967\u0968,\u0969\u096A,\u096B\u096C\u096D", kOk, 1234567},
      {"hi", &kHindi, S, U"-\u0967,\u0966\u0966\u0966", kOk, -1000},
      {"hi", &kHindi, S, U"12,34,567", kInvalid, 0},
      {"hi", &kHindi, S, U"\u0967,\u0968\u0969\u096A,\u096B\u096C\u096D", kInvalid, 1},
      {"hi", &kHindi, L, U"12,34,567", kOk, 1234567},
      {"hi", &kHindi, L, U"1234567", kOk, 1234567},
      {"hi", &kHindi, L, U"1,234,567", kInvalid, 1},
      {"hi", &kHindi, L, U"\u0967\u0968,34,567", kInvalid, 3},  // two scripts
      {"es", &kSpanish, S, U"1234", kOk, 1234},
      {"es", &kSpanish, S, U"12.345", kOk, 12345},
      {"es", &kSpanish, S, U"1.234", kInvalid, 1},
      {"es", &kSpanish, S, U"12345", kInvalid, 2},
      {"es", &kSpanish, L, U"1.234", kOk, 1234},  // separated by the sizes alone
      {"es", &kSpanish, L, U"12345", kOk, 12345},
      {"ch", &kSwiss, S, U"1\u2019234", kOk, 1234},
      {"ch", &kSwiss, S, U"1'234", kInvalid, 1},
      {"ch", &kSwiss, L, U"1'234", kOk, 1234},
  };
  CheckTable(table, std::int64_t{42});
}

TEST(Parse, TextsPeopleTypeIntoCents) {
  const std::vector<TypedText> table = {
      {"en", &kEnglish, S, U"1,234.50", kOk, 123450},
      {"en", &kEnglish, S, U"-1,234.50", kOk, -123450},
      {"en", &kEnglish, S, U"0.05", kOk, 5},
      {"en", &kEnglish, S, U"-0.05", kOk, -5},
      {"en", &kEnglish, S, U"0.00", kOk, 0},
      {"en", &kEnglish, S, U"-0.00", kInvalid, 0},
      {"en", &kEnglish, S, U"1,234.5", kInvalid, 7},
      {"en", &kEnglish, S, U"1,234", kInvalid, 5},
      {"en", &kEnglish, S, U"1,234.", kInvalid, 6},
      {"en", &kEnglish, S, U"1,234.567", kInvalid, 8},  // never rounded
      {"en", &kEnglish, S, U".50", kInvalid, 0},
      {"en", &kEnglish, S, U"1,234.5,0", kInvalid, 7},
      {"en", &kEnglish, S, U"92,233,720,368,547,758.07", kOk, INT64_MAX},
      {"en", &kEnglish, S, U"92,233,720,368,547,758.08", kOutOfRange, 0},
      {"en", &kEnglish, L, U"1,234.5", kOk, 123450},
      {"en", &kEnglish, L, U"1,234", kOk, 123400},
      {"en", &kEnglish, L, U"1234.56", kOk, 123456},
      {"en", &kEnglish, L, U"1,234.", kInvalid, 6},
      {"en", &kEnglish, L, U"1,234.567", kInvalid, 8},
      {"en", &kEnglish, L, U"\u22120.5", kOk, -50},
      {"fr", &kFrench, S, U"1\u202F234,50", kOk, 123450},
      {"fr", &kFrench, L, U"1 234,5", kOk, 123450},
      {"fr", &kFrench, L, U"1234.50", kInvalid, 4},
      {"dots", &kDots, S, U"1.234.567.89", kOk, 123456789},
      {"dots", &kDots, L, U"1.234.567.89", kOk, 123456789},
      {"dots", &kDots, L, U"1.234", kInvalid, 5},  // 1234 or 1.234: the fraction must be whole
      {"dots", &kDots, L, U"1.23", kOk, 123},
  };
  CheckTable(table, Scaled<std::int64_t>(42, 2));
}

// A grouped fraction: strictly, the separator at every group's end and
// nowhere else; leniently, at every group's end or at none.
TEST(Parse, GroupedFractionsAsWrittenOrUngroupedWhenLenient) {
  static const Style python = Style().WithSeparator(U'_').WithFractionSeparator(U'_');
  static const Style si = kFrench.WithFractionSeparator(U'\u202F', 2);
  static const Style dots = kDots.WithFractionSeparator(U'\u2009');
  const std::vector<TypedText> table = {
      {"py", &python, S, U"1_234.567_891", kOk, 1234567891},
      {"py", &python, S, U"-0.000_001", kOk, -1},
      {"py", &python, S, U"1_234.567891", kInvalid, 9},
      {"py", &python, S, U"1_234.56_7891", kInvalid, 8},
      {"py", &python, S, U"1_234.567_891_", kInvalid, 13},
      {"py", &python, S, U"1_234.567__891", kInvalid, 9},
      {"py", &python, L, U"1234.567891", kOk, 1234567891},
      {"py", &python, L, U"1_234.567_8", kOk, 1234567800},
      {"py", &python, L, U"1_234.5678_91", kInvalid, 10},
      {"py", &python, L, U"1_234.567891_", kInvalid, 12},
      {"py", &python, L, U"1_234.567_891_1", kInvalid, 14},  // a digit too many
      {"si", &si, S, U"1\u202F234,56\u202F78\u202F91", kOk, 1234567891},
      {"si", &si, L, U"1 234,567891", kOk, 1234567891},
      {"dots", &dots, S, U"1.234.567\u2009891", kOk, 1234567891},
      {"dots", &dots, L, U"1.234.567891", kOk, 1234567891},
  };
  CheckTable(table, Scaled<std::int64_t>(42, 6));
  // What the formatters write reads back, in every code unit type.
  for (const Style* style : {&python, &si, &dots}) {
    testref::ForEachCodeUnit([&](auto unit) {
      using CharT = decltype(unit);
      const auto formatter = std::make_unique<Formatter<CharT>>(*style);
      const Parser<CharT> strict(*style);
      const Parser<CharT> lenient(*style, ParseMode::Lenient);
      for (const std::int64_t units :
           {INT64_MIN, INT64_MAX, std::int64_t{0}, std::int64_t{-1}, std::int64_t{1234567}}) {
        for (const int digits : {1, 2, 3, 4, 7, 18}) {
          const std::basic_string<CharT> text = formatter->ToString(Scaled(units, digits));
          for (const Parser<CharT>* parser : {&strict, &lenient}) {
            Scaled<std::int64_t> got(0, digits);
            EXPECT_TRUE(parser->Parse(std::basic_string_view<CharT>(text), got) && got.Units() == units)
                << units << " at " << digits << " [" << testref::Hex<CharT>(text) << "]";
          }
        }
      }
    });
  }
}

// The fraction's digits at the scale of the value given, and the decimal
// separator told from a separator by where it stands when they are one.
TEST(Parse, ScaledValuesKeepTheirScale) {
  const Parser<char> dots(kDots);
  Scaled<std::int64_t> thousandths(0, 3);
  ASSERT_TRUE(dots.Parse(std::string_view("1.234"), thousandths));
  EXPECT_EQ(thousandths.Units(), 1234);
  EXPECT_EQ(thousandths.FractionDigits(), 3);
  ASSERT_TRUE(dots.Parse(std::string_view("1.234.567"), thousandths));
  EXPECT_EQ(thousandths.Units(), 1234567);

  const Parser<char> english;
  Scaled<std::uint64_t> whole(0, 0);
  ASSERT_TRUE(english.Parse(std::string_view("18,446,744,073,709,551,615"), whole));
  EXPECT_EQ(whole.Units(), UINT64_MAX);
  EXPECT_EQ(english.Parse(std::string_view("1.0"), whole).ec, kInvalid);
  Scaled<std::uint64_t> most(0, 18);
  ASSERT_TRUE(english.Parse(std::string_view("18.446744073709551615"), most));
  EXPECT_EQ(most.Units(), UINT64_MAX);
  EXPECT_EQ(english.Parse(std::string_view("18.446744073709551616"), most).ec, kOutOfRange);
  Scaled<std::int8_t> small(0, 1);
  ASSERT_TRUE(english.Parse(std::string_view("-12.8"), small));
  EXPECT_EQ(small.Units(), -128);
  EXPECT_EQ(english.Parse(std::string_view("12.8"), small).ec, kOutOfRange);
}

// The limits of every integer width, written by the formatter: each reads
// back, and one past it is out of range (a negative text into an unsigned
// type among them).
template <typename Int>
void CheckLimits() {
  using Wide = std::conditional_t<std::is_signed_v<Int>, std::int64_t, std::uint64_t>;
  const Formatter<char> formatter;
  for (const Parser<char>& parser : {Parser<char>(), Parser<char>(Style(), ParseMode::Lenient)}) {
    for (const Wide wide : {static_cast<Wide>(std::numeric_limits<Int>::min()),
                            static_cast<Wide>(std::numeric_limits<Int>::max()), Wide{0}, Wide{1}}) {
      Int value{};
      const std::string text = formatter.ToString(wide);
      EXPECT_TRUE(parser.Parse(std::string_view(text), value)) << text;
      EXPECT_EQ(value, static_cast<Int>(wide)) << text;
    }
    Int value{7};
    const std::string above = std::is_same_v<Wide, std::uint64_t> && sizeof(Int) == 8
                                  ? std::string("18,446,744,073,709,551,616")
                                  : formatter.ToString(static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + 1);
    EXPECT_EQ(parser.Parse(std::string_view(above), value),
              (grouping::ParseResult<char>{above.data() + above.size(), kOutOfRange}));
    std::string below = "-1";
    if (std::is_signed_v<Int>)
      below.replace(1, 1, formatter.ToString(static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + 2));
    EXPECT_EQ(parser.Parse(std::string_view(below), value).ec, kOutOfRange) << below;
    EXPECT_EQ(value, Int{7});
  }
}

TEST(Parse, EveryWidthReadsItsLimitsAndRefusesOnePast) {
  CheckLimits<std::int8_t>();
  CheckLimits<std::uint8_t>();
  CheckLimits<short>();
  CheckLimits<unsigned short>();
  CheckLimits<int>();
  CheckLimits<unsigned>();
  CheckLimits<long>();
  CheckLimits<unsigned long>();
  CheckLimits<long long>();
  CheckLimits<unsigned long long>();
}

// What every test style writes, in every code unit type, reads back in both
// modes: the limits, every power of ten and its neighbours, random values.
TEST(Parse, EveryStyleReadsBackWhatItWrites) {
  std::vector<std::int64_t> values = {INT64_MIN, INT64_MIN + 1, INT64_MAX, 0, -1};
  for (std::int64_t power = 1; power <= INT64_MAX / 10; power *= 10)
    for (std::int64_t value : {power, power - 1, power + 1, 9 * power, -power, -power + 1}) values.push_back(value);
  for (std::uint64_t i = 0; i < 200; ++i) values.push_back(testref::RandomValue<std::int64_t>(i));
  for (const auto& [name, style] : testref::TestStyles()) {
    SCOPED_TRACE(name);
    testref::ForEachCodeUnit([&, &style = style](auto unit) {
      using CharT = decltype(unit);
      const Formatter<CharT> formatter(style);
      const Parser<CharT> strict(style);
      const Parser<CharT> lenient(style, ParseMode::Lenient);
      for (std::int64_t value : values) {
        const std::basic_string<CharT> text = formatter.ToString(value);
        for (const Parser<CharT>* parser : {&strict, &lenient}) {
          std::int64_t got = 0;
          const auto result = parser->Parse(std::basic_string_view<CharT>(text), got);
          EXPECT_TRUE(result && got == value) << value << " [" << testref::Hex<CharT>(text) << "]";
        }
        const std::basic_string<CharT> cents = formatter.ToString(Scaled(value, 2));
        Scaled<std::int64_t> got(0, 2);
        EXPECT_TRUE(strict.Parse(std::basic_string_view<CharT>(cents), got) && got.Units() == value) << value;
        EXPECT_TRUE(lenient.Parse(std::basic_string_view<CharT>(cents), got) && got.Units() == value) << value;
      }
    });
  }
}

// Every single-unit mutation of written texts (a unit deleted, or a digit,
// separator, sign or decimal separator inserted or put in a unit's place)
// is either refused by strict parsing or is itself the formatter's text of
// the value it reads as.
template <typename CharT>
void CheckMutations(const Style& style, std::uint64_t& mutations, std::uint64_t& accepted, std::uint64_t& beyond) {
  const Formatter<CharT> formatter(style);
  const Parser<CharT> strict(style);
  std::vector<std::basic_string<CharT>> pieces;
  for (char32_t c : std::initializer_list<char32_t>{style.ZeroDigit(), style.ZeroDigit() + 1, style.ZeroDigit() + 9,
                                                    char32_t{U'5'}, char32_t{U','}, style.Separator(),
                                                    style.DecimalSeparator(), char32_t{U' '}, char32_t{U'-'}})
    pieces.push_back(testref::Encoded<CharT>(std::u32string(1, c)));
  pieces.push_back(testref::Encoded<CharT>(style.MinusSign()));
  for (std::uint64_t i = 0; i < 120; ++i) {
    const std::int64_t value = testref::RandomValue<std::int64_t>(i + 7000);
    const std::basic_string<CharT> text = formatter.ToString(value);
    std::vector<std::basic_string<CharT>> mutated;
    // The units before `at`, then `piece`, then the units from `from` on.
    const auto spliced = [&text](std::size_t at, const std::basic_string<CharT>& piece, std::size_t from) {
      std::basic_string<CharT> result(text.data(), at);
      result.append(piece);
      result.append(text.data() + from, text.size() - from);
      return result;
    };
    for (std::size_t at = 0; at <= text.size(); ++at) {
      if (at < text.size()) mutated.push_back(spliced(at, {}, at + 1));
      for (const auto& piece : pieces) {
        mutated.push_back(spliced(at, piece, at));
        if (at < text.size()) mutated.push_back(spliced(at, piece, at + 1));
      }
    }
    for (const auto& candidate : mutated) {
      if (candidate == text) continue;
      ++mutations;
      std::int64_t got = 0;
      const auto result = strict.Parse(std::basic_string_view<CharT>(candidate), got);
      if (result.ec == std::errc::result_out_of_range) {
        // A digit more than an int64_t holds: read as the widest type.
        std::uint64_t wide = 0;
        if (strict.Parse(std::basic_string_view<CharT>(candidate), wide)) {
          ++accepted;
          EXPECT_EQ(formatter.ToString(wide), candidate) << "read as " << wide;
        } else {
          ++beyond;
        }
      } else if (result) {
        ++accepted;
        EXPECT_EQ(formatter.ToString(got), candidate) << "read as " << got;
      } else {
        EXPECT_GE(result.ptr, candidate.data());
        EXPECT_LE(result.ptr, candidate.data() + candidate.size());
      }
    }
  }
}

TEST(Parse, EveryMutationIsRefusedOrIsAWrittenText) {
  std::uint64_t mutations = 0;
  std::uint64_t accepted = 0;
  std::uint64_t beyond = 0;
  for (const auto& [name, style] : testref::TestStyles()) {
    SCOPED_TRACE(name);
    CheckMutations<char>(style, mutations, accepted, beyond);
    CheckMutations<char16_t>(style, mutations, accepted, beyond);
  }
  std::printf(
      "mutations of written texts: %llu; refused %llu; accepted %llu, each the text of its value; "
      "out of range of 64 bits %llu\n",
      static_cast<unsigned long long>(mutations), static_cast<unsigned long long>(mutations - accepted - beyond),
      static_cast<unsigned long long>(accepted), static_cast<unsigned long long>(beyond));
}

// A unit cut out of a multi-unit digit, separator or sign is blamed where
// the broken code point starts, never read past.
TEST(Parse, BrokenCodePointsAreRefusedWhereTheyStart) {
  const Parser<char> hindi(kHindi);
  const std::string text = testref::Encoded<char>(U"\u0967,\u0968\u0969\u096A");  // 1,234
  std::int64_t value = 0;
  ASSERT_TRUE(hindi.Parse(std::string_view(text), value));
  EXPECT_EQ(value, 1234);
  for (std::size_t cut = 1; cut < text.size(); ++cut) {
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) continue;  // a whole code point
    const std::string_view broken(text.data(), cut);
    const auto result = hindi.Parse(broken, value);
    EXPECT_EQ(result.ec, kInvalid) << cut;
    EXPECT_LE(result.ptr, broken.data() + broken.size());
  }
  const Parser<char16_t> astral(Style().WithZeroDigit(U'\U00011136'));
  const std::u16string pair = testref::Encoded<char16_t>(U"\U00011137");
  EXPECT_EQ(astral.Parse(std::u16string_view(pair.data(), 1), value),
            (grouping::ParseResult<char16_t>{pair.data(), kInvalid}));
}

// An empty range, even of null pointers, is no number; a direction mark
// that is also a style's separator, decimal separator or the start of its
// minus sign is read as the style's where it stands, and lenient parsing
// still skips one after the number.
TEST(Parse, EmptyRangesAndDirectionMarksOfTheStyle) {
  std::int64_t value = 7;
  for (const ParseMode mode : {ParseMode::Strict, ParseMode::Lenient}) {
    EXPECT_EQ(Parser<char>(Style(), mode).Parse(nullptr, nullptr, value),
              (grouping::ParseResult<char>{nullptr, kInvalid}));
    EXPECT_EQ(value, 7);
  }
  const Style markedMinus = Style().WithMinusSign(U"\u200F");
  const Style markSeparator = Style().WithSeparator(U'\u200F');
  const std::vector<TypedText> table = {
      {"mark minus", &markedMinus, S, U"\u200F5", kOk, -5},
      {"mark minus", &markedMinus, L, U"\u200F5", kOk, -5},
      {"mark minus", &markedMinus, L, U"\u200F\u200F5", kOk, -5},
      {"mark separator", &markSeparator, S, U"1\u200F234", kOk, 1234},
      {"mark separator", &markSeparator, L, U"1\u200F234\u200F", kOk, 1234},
      {"mark separator", &markSeparator, L, U"5\u200F", kOk, 5},
  };
  CheckTable(table, std::int64_t{42});
  // The same for a decimal separator that is a mark: after the number, with
  // no fraction digit behind it, lenient parsing reads it as the mark.
  const Style markDecimal = Style().WithDecimalSeparator(U'\u200F');
  const std::vector<TypedText> amounts = {
      {"mark decimal", &markDecimal, S, U"12\u200F50", kOk, 1250},
      {"mark decimal", &markDecimal, L, U"12\u200F5", kOk, 1250},
      {"mark decimal", &markDecimal, L, U"12\u200F", kOk, 1200},
      {"mark decimal", &markDecimal, L, U"\u200E0\u200F", kOk, 0},
      {"mark decimal", &markDecimal, L, U"12\u200F5\u200F", kOk, 1250},
  };
  CheckTable(amounts, Scaled<std::int64_t>(42, 2));
}

// One parser, many threads: each reads what it reads alone.
TEST(Parse, SharedByThreadsReadsWhatOneThreadReads) {
  static const Parser<char16_t> parser(kHindi, ParseMode::Lenient);
  const Formatter<char16_t> formatter(kHindi);
  std::vector<std::u16string> texts;
  for (std::uint64_t i = 0; i < 2000; ++i) texts.push_back(formatter.ToString(testref::RandomValue<std::int64_t>(i)));
  std::vector<std::thread> threads;
  threads.reserve(4);
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < texts.size(); ++i) {
        std::int64_t value = 0;
        if (!parser.Parse(std::u16string_view(texts[i]), value) || value != testref::RandomValue<std::int64_t>(i))
          ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
