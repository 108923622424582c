/*
 * Checks that money amounts are written as text, and read back, according to a currency form:
 * symbol, patterns, number style, fraction digits and rounding. The forms are constants shared by
 * the tests, which build formatters and parsers from them and compare the results with literal
 * texts. Writing is tested first for the text itself, then for agreement between the ways of
 * writing it and for the room they use. Forms that cannot be written must be refused as they are
 * made. Parsing is tested last, by round trips through the formatter and by tables of texts with
 * the expected value, error and stopping position.
 */
#include "grouping/money_formatter.h"
#include "grouping/money_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "grouping/currency.h"
#include "support/reference_text.h"

namespace {

using grouping::Currency;
using grouping::CurrencyError;
using grouping::CurrencyField;
using grouping::Fixed;
using grouping::MoneyFormatter;
using grouping::Rounding;
using grouping::Scaled;
using grouping::Style;

const Style kGermanNumbers = Style().WithSeparator(U'.').WithDecimalSeparator(U',');
// The group next to the decimal point has three digits and those before it two, so 1234567 is
// written 12,34,567.
const Style kIndianNumbers = Style().WithGroupSizes(3, 2);

// The forms of a few locales, as their C library writes them (strfmon's
// %n, and %(n for the accounting form).
const Currency kDollars = Currency(U"$");
// In a pattern # is the place of the number and ¤ that of the symbol. The minus sign is a plain
// character of the negative pattern, so each form decides where it stands.
const Currency kEuros = Currency(U"€").WithNumberStyle(kGermanNumbers).WithPatterns(U"# ¤", U"-# ¤");
const Currency kFrancs =
    Currency(U"CHF").WithNumberStyle(Style().WithSeparator(U'\u2019')).WithPatterns(U"¤ #", U"¤- #");
const Currency kRupees = Currency(U"₹").WithNumberStyle(kIndianNumbers);
// With no fraction digits the decimal separator goes too: 2.5 is written as the symbol and 2, the
// tie going to even.
const Currency kYen = Currency(U"￥").WithFractionDigits(0);
const Currency kDinars = Currency(U"BHD").WithPatterns(U"¤ #", U"¤ -#").WithFractionDigits(3);
// Derived from kEuros, so it must stay below it: constants at namespace scope in one file are
// initialized from top to bottom.
const Currency kAccounting = kEuros.WithPatterns(U"# ¤", U"(# ¤)");
// The symbol itself contains a full stop, the character this form also writes before the fraction
// digits, so reading the form back has to tell the two apart.
const Currency kRiyals = Currency(U"ر.س").WithNumberStyle(Style().WithoutSeparator()).WithPatterns(U"# ¤", U"-# ¤");

struct Case {
  const Currency* form;
  double value;  // written as a double and, where it has at most four fraction digits, as Scaled
  const char* text;
};

// Each row is written twice, from the double and from the same amount as an exact integer, and
// both must give the same text. The rows include a carry that makes a new group (999.999 becomes
// 1.000,00) and a negative amount that rounds to zero but keeps its sign.
TEST(Money, WritesEachFormAsItsLocaleDoes) {
  const Case cases[] = {
      {&kDollars, 1234567.89, "$1,234,567.89"},
      {&kDollars, -1234567.89, "-$1,234,567.89"},
      {&kDollars, 0, "$0.00"},
      {&kDollars, -0.001, "-$0.00"},
      {&kDollars, 0.125, "$0.12"},  // a tie at cents, to even
      {&kEuros, -1234567.89, "-1.234.567,89 €"},
      {&kEuros, 999.999, "1.000,00 €"},
      {&kFrancs, -1234567.89, "CHF- 1’234’567.89"},
      {&kFrancs, 12.5, "CHF 12.50"},
      {&kRupees, -1234567.89, "-₹12,34,567.89"},
      {&kYen, 1234567.5, "￥1,234,568"},
      {&kYen, 2.5, "￥2"},
      {&kDinars, -1234.5678, "BHD -1,234.568"},
      {&kDinars, 1.5, "BHD 1.500"},
      {&kAccounting, -1234567.89, "(1.234.567,89 €)"},
      {&kAccounting, 1234567.89, "1.234.567,89 €"},
      {&kRiyals, -1234567.89, "-1234567.89 ر.س"},
  };
  for (const Case& c : cases) {
    const auto money = std::make_unique<MoneyFormatter<char>>(*c.form);
    // A double is rounded from its binary value. 0.125 is exact in binary, so it is a real tie at
    // cents and goes to the even digit, 0.12.
    EXPECT_EQ(money->ToString(c.value), c.text) << c.value;
    // The same amount given exactly, in units of a ten-thousandth (every
    // value above is a tie or away from one in both).
    const auto units = std::llround(c.value * 10000);
    // llround removes the noise of the multiplication: 1234.5678 becomes 12345678 units. A row of
    // -0.0 could not be added, since its units would be a plain 0 and lose the sign. The cast is
    // there because llround returns long long, which need not be the same type as int64_t.
    EXPECT_EQ(money->ToString(Scaled(static_cast<std::int64_t>(units), 4)), c.text) << c.value;
  }
}

// Scaled(units, digits) stands for units divided by ten to the power of digits, so Scaled(125, 3)
// is 0.125.
TEST(Money, AmountsKeepTheirExactValueAndTheFormsRounding) {
  const MoneyFormatter<char> dollars(kDollars);
  const MoneyFormatter<char> upDollars(kDollars.WithRounding(Rounding::HalfUp));
  const MoneyFormatter<char> floorDollars(kDollars.WithRounding(Rounding::Floor));
  // Fewer fraction digits than the form's: zeros; more: rounded by the form.
  EXPECT_EQ(dollars.ToString(Scaled(5, 0)), "$5.00");
  EXPECT_EQ(dollars.ToString(Scaled(-5, 1)), "-$0.50");
  EXPECT_EQ(dollars.ToString(Scaled(125, 3)), "$0.12");
  EXPECT_EQ(upDollars.ToString(Scaled(125, 3)), "$0.13");
  // HalfUp takes a tie away from zero on both sides: -0.125 becomes -0.13, not -0.12.
  EXPECT_EQ(upDollars.ToString(Scaled(-125, 3)), "-$0.13");
  // Floor goes towards minus infinity, so the negative pattern must not lead to rounding the bare
  // magnitude: -0.121 grows to -0.13, while 0.129 below shrinks to 0.12.
  EXPECT_EQ(floorDollars.ToString(Scaled(-121, 3)), "-$0.13");
  EXPECT_EQ(floorDollars.ToString(-0.121), "-$0.13");
  EXPECT_EQ(floorDollars.ToString(0.129), "$0.12");
  // A negative amount that rounds to zero stays negative, as strfmon writes it.
  EXPECT_EQ(dollars.ToString(Scaled(-4, 3)), "-$0.00");
  // Negative zero compares equal to zero, so only its sign bit can select the negative pattern.
  EXPECT_EQ(dollars.ToString(-0.0), "-$0.00");
  // The extremes of every width.
  EXPECT_EQ(dollars.ToString(Scaled(INT64_MIN, 2)), "-$92,233,720,368,547,758.08");
  EXPECT_EQ(dollars.ToString(Scaled(UINT64_MAX, 18)), "$18.45");
  // The magnitude 128 does not fit in int8_t, so negating within the amount's own type would not
  // give it.
  EXPECT_EQ(dollars.ToString(Scaled(std::int8_t{-128}, 0)), "-$128.00");
  EXPECT_EQ(dollars.ToString(Scaled(INT64_MAX, 0)), "$9,223,372,036,854,775,807.00");
  // The symbol, 309 integer digits, 102 separators (one for each full three digits after the
  // first), then the point and two fraction digits: 415 units.
  EXPECT_EQ(dollars.ToString(DBL_MAX).size(), 1 + 309 + 102 + 3);
  // Fixed chose its own digits and rounding.
  EXPECT_EQ(dollars.ToString(Fixed(2.675, 4)), "$2.6750");
  // Rounding::Up given to Fixed wins over the form's rounding, which would write $0.12.
  EXPECT_EQ(dollars.ToString(Fixed(0.125, 2, Rounding::Up)), "$0.13");
  // Infinities and NaN: the number style's texts in the pattern of their sign.
  EXPECT_EQ(dollars.ToString(std::numeric_limits<double>::infinity()), "$inf");
  EXPECT_EQ(dollars.ToString(-std::numeric_limits<double>::infinity()), "-$inf");
  // The sign of a NaN is ignored, unlike that of an infinity: the negated NaN still takes the
  // positive pattern.
  EXPECT_EQ(dollars.ToString(-std::numeric_limits<double>::quiet_NaN()), "$nan");
  EXPECT_EQ(dollars.ToString(1.5f), "$1.50");
}

// Texts of any code unit compared, shown as hexadecimal units when they
// differ.
template <typename CharT>
testing::AssertionResult Same(const std::basic_string<CharT>& got, const std::basic_string<CharT>& expected) {
  if (got == expected) return testing::AssertionSuccess();
  // A char stream has no output for strings of char16_t or char32_t, so the units are turned into
  // hexadecimal for every type alike.
  return testing::AssertionFailure() << "got [" << testref::Hex(std::basic_string_view<CharT>(got)) << "], expected ["
                                     << testref::Hex(std::basic_string_view<CharT>(expected)) << "]";
}

// Every door writes Write's text in every code unit type, Write itself
// within the room it publishes, the bounded write exactly or not at all.
template <typename CharT, typename V>
void ExpectEveryDoorWritesTheText(const MoneyFormatter<CharT>& money, V amount, const std::u32string& expected) {
  // From here on, sizes count code units of CharT, not characters: the euro sign is one unit in
  // UTF-16 and three in UTF-8.
  const std::basic_string<CharT> text = testref::Encoded<CharT>(expected);
  constexpr std::size_t kGuard = 64;
  constexpr auto kGuardUnit = static_cast<CharT>(0x5A);
  // Sized by the bound that holds for any form, plus the guard. As this form's own room is no
  // larger, at least 64 guard units lie behind it.
  std::vector<CharT> buffer(MoneyFormatter<CharT>::template kBufferLengthForAnyForm<V> + kGuard, kGuardUnit);
  const std::size_t room = money.template BufferLength<V>();
  // Must come before the guard check below, which offsets an iterator by room and would leave the
  // buffer if room were larger. ASSERT_LE returns from the function on failure, which is why the
  // function returns void.
  ASSERT_LE(room, MoneyFormatter<CharT>::template kBufferLengthForAnyForm<V>);
  CharT* end = money.Write(buffer.data(), amount);
  EXPECT_TRUE(Same(std::basic_string<CharT>(buffer.data(), end), text));
  // The check starts at room, not at end: Write may use units after its text as long as they lie
  // within the room.
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(room), buffer.end(),
                          [](CharT unit) { return unit == kGuardUnit; }))
      << "stored beyond its room of " << room;
  EXPECT_TRUE(Same(money.ToString(amount), text));
  // Starts with one unit already in the string. If AppendTo replaced the contents instead of
  // adding to them, substr(1) would cut off the first unit of the text and the comparison would
  // fail.
  std::basic_string<CharT> appended(1, static_cast<CharT>('>'));
  money.AppendTo(appended, amount);
  EXPECT_TRUE(Same(appended.substr(1), text));
  std::basic_string<CharT> iterated;
  money.FormatTo(std::back_inserter(iterated), amount);
  EXPECT_TRUE(Same(iterated, text));
  // Tries a field one unit too short, one that fits exactly and one with a unit to spare. The
  // expected text must not be empty: the subtraction would wrap around and the loop would not run.
  for (std::size_t size = text.size() - 1; size <= text.size() + 1; ++size) {
    // Four guard units follow the field, so a store past its end shows up instead of leaving the
    // string.
    std::basic_string<CharT> field(size + 4, kGuardUnit);
    const auto [ptr, ec] = money.Write(field.data(), field.data() + size, amount);
    if (size < text.size()) {
      EXPECT_EQ(ec, std::errc::value_too_large);
      // After a refusal only the units behind the field are checked; what the field itself holds
      // then is left open.
      EXPECT_TRUE(Same(field.substr(size), std::basic_string<CharT>(4, kGuardUnit)));
    } else {
      EXPECT_EQ(ec, std::errc{});
      EXPECT_TRUE(Same(field.substr(0, text.size()), text));
      // On success nothing after the text may change, not even the spare unit inside the field.
      // This is stricter than for the unbounded Write above.
      EXPECT_TRUE(Same(field.substr(text.size()), std::basic_string<CharT>(size + 4 - text.size(), kGuardUnit)));
    }
  }
}

// Characters beyond the Basic Multilingual Plane take four units in UTF-8 and two in UTF-16, so
// this form strains the published room far more than a one-character symbol does.
TEST(Money, EveryDoorWritesTheSameTextInEveryEncoding) {
  // A long symbol beyond the Basic Multilingual Plane, astral digits, a
  // long pattern: the longest affixes a form has.
  const Currency longest =
      Currency(
          U"\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0"
          U"\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0\U0001F4B0")
          .WithNumberStyle(Style().WithZeroDigit(U'\U000104A0').WithSeparator(U'\U0001F4B5'))
          .WithPatterns(U"\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0¤#\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0",
                        U"(\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0¤#\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0)")
          .WithFractionDigits(18);
  // Only the type of the argument matters; its value is not used. This lets one lambda run for
  // each code unit type.
  const auto check = [&](auto unit) {
    using CharT = decltype(unit);
    const auto dollars = std::make_unique<MoneyFormatter<CharT>>(kDollars);
    ExpectEveryDoorWritesTheText(*dollars, Scaled(-123456789, 2), U"-$1,234,567.89");
    ExpectEveryDoorWritesTheText(*dollars, -1234567.891, U"-$1,234,567.89");
    ExpectEveryDoorWritesTheText(*dollars, Scaled(7, 0), U"$7.00");
    const auto francs = std::make_unique<MoneyFormatter<CharT>>(kFrancs);
    // -0.0001 rounds to zero but still takes the negative pattern.
    ExpectEveryDoorWritesTheText(*francs, Scaled(-1, 4), U"CHF- 0.00");
    const auto wide = std::make_unique<MoneyFormatter<CharT>>(longest);
    const std::u32string symbol(16, U'\U0001F4B0');
    // Six spaces on each side for the negative pattern, whose parentheses take the place of the
    // seventh; the positive one has seven.
    const std::u32string nbsp6(6, U'\u00A0');
    const std::u32string zeros18(18, U'\U000104A0');
    // Nineteen integer digits, six separators and eighteen zeros: written out as one integer, this
    // amount is far past 64 bits. The point stays an ordinary full stop, since the style replaces
    // only the digits and the group separator.
    ExpectEveryDoorWritesTheText(*wide, Scaled(INT64_MIN, 0),
                                 U"(" + nbsp6 + symbol +
                                     U"\U000104A9\U0001F4B5\U000104A2\U000104A2\U000104A3\U0001F4B5\U000104A3\U000104A7"
                                     U"\U000104A2\U0001F4B5\U000104A0\U000104A3\U000104A6\U0001F4B5\U000104A8\U000104A5"
                                     U"\U000104A4\U0001F4B5\U000104A7\U000104A7\U000104A5\U0001F4B5\U000104A8\U000104A0"
                                     U"\U000104A8." +
                                     zeros18 + nbsp6 + U")");
    ExpectEveryDoorWritesTheText(
        *wide, Scaled(0, 0),
        std::u32string(7, U'\u00A0') + symbol + U"\U000104A0." + zeros18 + std::u32string(7, U'\u00A0'));
  };
  check(char{});
  check(char8_t{});
  check(char16_t{});
  check(char32_t{});
  // wchar_t has 16 bits on Windows and 32 on most other platforms, so this run covers whichever
  // encoding the platform uses.
  check(wchar_t{});
}

TEST(Money, RefusesAFormItCannotWriteNamingTheField) {
  // Making the form is put off until the call, so that the exception is thrown inside the try
  // block and not while the table is built. The lambdas capture nothing, which lets them convert
  // to plain function pointers.
  struct Refusal {
    Currency (*make)();
    CurrencyField field;
  };
  // Some rows are one step past what is accepted elsewhere: a symbol of 17 characters where 16
  // pass, 19 fraction digits where 18 pass. Others have patterns that are fine alone but not
  // together. With the symbol "-", the patterns ¤# and -# both write 5 as -5, so the sign of the
  // amount would be lost.
  const Refusal refusals[] = {
      {[] { return Currency(U"US1"); }, CurrencyField::Symbol},
      {[] { return Currency(U"a\nb"); }, CurrencyField::Symbol},
      {[] { return Currency(std::u32string(17, U'$')); }, CurrencyField::Symbol},
      {[] { return Currency(U"\xD800"); }, CurrencyField::Symbol},
      {[] { return kDollars.WithPatterns(U"¤", U"-¤#"); }, CurrencyField::PositivePattern},
      {[] { return kDollars.WithPatterns(U"¤##", U"-¤#"); }, CurrencyField::PositivePattern},
      {[] { return kDollars.WithPatterns(U"", U"-¤#"); }, CurrencyField::PositivePattern},
      {[] { return kDollars.WithPatterns(U"¤#¤", U"-¤#"); }, CurrencyField::PositivePattern},
      {[] { return kDollars.WithPatterns(U"¤#", U"-¤#0"); }, CurrencyField::NegativePattern},
      {[] { return kDollars.WithPatterns(U"¤#", U"-¤#\t"); }, CurrencyField::NegativePattern},
      {[] { return kDollars.WithPatterns(U"¤#", U"-¤#                "); }, CurrencyField::NegativePattern},
      // Negative amounts that would read as positive ones.
      {[] { return kDollars.WithPatterns(U"¤#", U"¤#"); }, CurrencyField::NegativePattern},
      {[] { return Currency(U"-").WithPatterns(U"¤#", U"-#"); }, CurrencyField::NegativePattern},
      {[] { return Currency().WithPatterns(U"¤#", U"#"); }, CurrencyField::NegativePattern},
      {[] { return kDollars.WithFractionDigits(19); }, CurrencyField::FractionDigits},
      {[] { return kDollars.WithFractionDigits(-1); }, CurrencyField::FractionDigits},
  };
  for (const Refusal& refusal : refusals) {
    try {
      (void)refusal.make();
      // Reached only when nothing was thrown; without it an accepted form would pass unnoticed.
      ADD_FAILURE() << "accepted, field " << static_cast<int>(refusal.field);
    } catch (const CurrencyError& error) {
      // Other exception types are not caught here, and GoogleTest reports them as a failure of the
      // test.
      EXPECT_EQ(error.Field(), refusal.field) << error.what();
    }
  }
  // The symbol changed after the patterns is checked against them too.
  EXPECT_THROW((void)Currency().WithPatterns(U"¤#", U"-#").WithSymbol(U"-"), CurrencyError);
  // A form made at compile time; and an empty symbol is no symbol.
  static constexpr MoneyFormatter<char> kPlain{Currency()};
  EXPECT_EQ(kPlain.ToString(Scaled(-5, 2)), "-0.05");
  // Evaluated by the compiler, so a refusal of this form would stop the build.
  static_assert(Currency(U"$").WithPatterns(U"¤#", U"(¤#)").NegativePattern() == U"(¤#)");
}

// A column of amounts: every text Write's, `between` between them, the
// ends where asked, and whole texts while they fit.
TEST(Money, ColumnsOfAmountsAsTheColumnWriterWritesThem) {
  const auto money = std::make_unique<MoneyFormatter<char16_t>>(kFrancs);
  // The amounts differ in scale as well as size: the last is 0.0001, which the form rounds to
  // 0.00, and INT64_MIN gives the longest text.
  const std::vector<Scaled<std::int64_t>> amounts = {Scaled<std::int64_t>(123456789, 2), Scaled<std::int64_t>(-5, 2),
                                                     Scaled<std::int64_t>(INT64_MIN, 2), Scaled<std::int64_t>(1, 4)};
  std::u16string expected;
  std::vector<std::size_t> expectedEnds;
  for (const auto& amount : amounts) {
    // A non-empty string means that this is not the first amount, so nothing is put before the
    // first text or after the last.
    if (!expected.empty()) expected += u"; ";
    expected += money->ToString(amount);
    // An end is the offset just past a text, before the separator that follows. The first text has
    // 16 units, so its end is 16; with two units of separator and nine of "CHF- 0.05" the second
    // ends at 27.
    expectedEnds.push_back(expected.size());
  }
  // The 2 is the length of the separator "; " passed below and has to change with it.
  std::vector<char16_t> room(money->RoomFor<Scaled<std::int64_t>>(amounts.size(), 2));
  std::vector<std::size_t> ends(amounts.size());
  const auto result = money->WriteColumn(amounts, room, {.between = u"; ", .ends = ends});
  ASSERT_TRUE(result);
  EXPECT_TRUE(Same(std::u16string(room.data(), result.ptr), expected));
  EXPECT_EQ(ends, expectedEnds);
  for (std::size_t size = 0; size < expected.size(); size += 7) {
    std::vector<char16_t> small(size);
    const auto part = money->WriteColumn(amounts, std::span<char16_t>(small), {.between = u"; "});
    EXPECT_EQ(part.ec, std::errc::value_too_large);
    // ptr must stand at the end of the last whole text, with no separator after it: when count is
    // 1 that is offset 16, and when count is 0 it is the start of the buffer.
    EXPECT_EQ(static_cast<std::size_t>(part.ptr - small.data()), part.count == 0 ? 0 : expectedEnds[part.count - 1]);
  }
  // One place for four ends is refused as an invalid argument, although the room for the texts is
  // enough.
  std::vector<std::size_t> tooFew(1);
  EXPECT_EQ(money->WriteColumn(amounts, room, {.ends = tooFew}).ec, std::errc::invalid_argument);
}

// What the formatter writes reads back, strictly, as the same amount, in
// every form above and every code unit type; lenient parsing reads it too,
// and what people write besides.
TEST(MoneyParse, StrictReadsBackWhatTheFormatterWrites) {
  // The last form has Devanagari digits and groups of three and then two, so the parser must take
  // both from the form's number style.
  const Currency forms[] = {
      kDollars,    kEuros,  kFrancs,
      kRupees,     kYen,    kDinars,
      kAccounting, kRiyals, kDollars.WithNumberStyle(Style().WithZeroDigit(U'\u0966').WithGroupSizes(3, 2))};
  // INT64_MIN is here because its magnitude is one more than INT64_MAX: a parser that builds the
  // positive value first and then negates it would overflow.
  const std::int64_t amounts[] = {0, 1, -1, 99, -100, 123456789, -123456789, INT64_MAX, INT64_MIN + 1, INT64_MIN};
  const auto check = [&](auto unit) {
    using CharT = decltype(unit);
    for (const Currency& form : forms) {
      const auto money = std::make_unique<MoneyFormatter<CharT>>(form);
      const grouping::MoneyParser<CharT> strict(form);
      const grouping::MoneyParser<CharT> lenient(form, grouping::ParseMode::Lenient);
      for (const std::int64_t units : amounts) {
        // The amount has as many fraction digits as the form, so writing it rounds nothing and the
        // exact units can come back. The same 123456789 is 1,234,567.89 in dollars and 123,456,789
        // in yen.
        const Scaled<std::int64_t> amount(units, form.FractionDigits());
        const std::basic_string<CharT> text = money->ToString(amount);
        for (const auto* parser : {&strict, &lenient}) {
          // 7 is not among the amounts, so a parser that reports success without storing a value
          // is found out.
          Scaled<std::int64_t> read(7, form.FractionDigits());
          const auto [ptr, ec] = parser->Parse(text, read);
          EXPECT_EQ(ec, std::errc{}) << testref::Hex(std::basic_string_view<CharT>(text));
          EXPECT_EQ(ptr, text.data() + text.size());
          EXPECT_EQ(read.Units(), units) << testref::Hex(std::basic_string_view<CharT>(text));
        }
      }
    }
  };
  check(char{});
  check(char16_t{});
  check(char32_t{});
}

// Each row gives the expected error and, for an invalid text, where the parser must stop.
TEST(MoneyParse, EachModeReadsWhatItShouldAndRefusesTheRestWithTheUnitAtFault) {
  const Currency dollars = kDollars.WithIsoCode(U"USD");
  const Currency euros = kEuros.WithIsoCode(U"EUR");
  // Negative amounts without a sign: the positive pattern has a space more.
  const Currency spaced = Currency().WithPatterns(U"# ", U"#");
  // errorAt counts code points so that the table can be read by eye; the loop below turns it into
  // an offset in UTF-8 units.
  struct ParseCase {
    const Currency* form;
    grouping::ParseMode mode;
    std::u32string_view text;
    std::errc ec;
    std::int64_t cents;   // when read
    std::size_t errorAt;  // code points from the front, when invalid
  };
  using grouping::ParseMode;
  constexpr auto kStrict = ParseMode::Strict;
  constexpr auto kLenient = ParseMode::Lenient;
  constexpr std::errc kOk{};
  constexpr std::errc kInvalid = std::errc::invalid_argument;
  constexpr std::errc kRange = std::errc::result_out_of_range;
  // In strict mode "$1234.50" fails at offset 2, the digit 2, because a separator was due there,
  // and "$1,234.5" fails at 8, the end, where a second fraction digit is missing. Lenient mode
  // accepts both omissions, but still refuses doubled signs or symbols and an unclosed
  // parenthesis. The largest amount fails only when positive, as INT64_MIN has no positive
  // counterpart.
  const ParseCase cases[] = {
      {&dollars, kStrict, U"$1,234.50", kOk, 123450, 0},
      {&dollars, kStrict, U"-$1,234.50", kOk, -123450, 0},
      {&dollars, kStrict, U"-$0.00", kOk, 0, 0},         // what a negative amount rounded to zero is written as
      {&dollars, kStrict, U"$1234.50", kInvalid, 0, 2},  // the digit a separator should precede
      {&dollars, kStrict, U"$1,234.5", kInvalid, 0, 8},
      {&dollars, kStrict, U"1,234.50", kInvalid, 0, 0},
      {&dollars, kStrict, U"$-1,234.50", kInvalid, 0, 1},
      {&dollars, kStrict, U"$ 1.00", kInvalid, 0, 1},
      {&dollars, kStrict, U"USD 1.00", kInvalid, 0, 0},
      {&dollars, kStrict, U"$92,233,720,368,547,758.08", kRange, 0, 0},
      {&dollars, kStrict, U"-$92,233,720,368,547,758.08", kOk, INT64_MIN, 0},
      {&dollars, kLenient, U"$1,234.5", kOk, 123450, 0},
      {&dollars, kLenient, U"1234.50", kOk, 123450, 0},
      {&dollars, kLenient, U" USD 1,234.50 ", kOk, 123450, 0},
      {&dollars, kLenient, U"1,234.50 USD", kOk, 123450, 0},
      {&dollars, kLenient, U"($1,234.50)", kOk, -123450, 0},
      {&dollars, kLenient, U"( 1,234.50 $ )", kOk, -123450, 0},
      {&dollars, kLenient, U"$-1,234.50", kOk, -123450, 0},
      {&dollars, kLenient, U"\u22121,234.50 $", kOk, -123450, 0},
      {&dollars, kLenient, U"1,234.50-", kOk, -123450, 0},
      {&dollars, kLenient, U"+$5", kOk, 500, 0},
      {&dollars, kLenient, U"-(5)", kInvalid, 0, 1},
      {&dollars, kLenient, U"($5", kInvalid, 0, 3},
      {&dollars, kLenient, U"--5", kInvalid, 0, 1},
      {&dollars, kLenient, U"$$5", kInvalid, 0, 1},
      {&dollars, kLenient, U"€5", kInvalid, 0, 0},
      {&dollars, kLenient, U"$5 dollars", kInvalid, 0, 3},
      {&dollars, kLenient, U"$1.234", kInvalid, 0, 5},  // a digit more than the value holds
      {&dollars, kLenient, U"$", kInvalid, 0, 1},
      {&spaced, kStrict, U"5.00 ", kOk, 500, 0},
      {&spaced, kLenient, U"5.00 ", kOk, 500, 0},
      {&spaced, kLenient, U"5.00", kOk, -500, 0},
      {&euros, kStrict, U"-1.234,50 €", kOk, -123450, 0},
      {&euros, kLenient, U"1234,5 €", kOk, 123450, 0},
      {&euros, kLenient, U"EUR 1.234,50", kOk, 123450, 0},
      {&euros, kLenient, U"-1 234,50\u00A0€", kOk, -123450, 0},
  };
  for (const ParseCase& c : cases) {
    const std::string text = testref::Encoded<char>(std::u32string(c.text));
    const grouping::MoneyParser<char> parser(*c.form, c.mode);
    // The starting 7 serves as a marker: when parsing fails, the value must still be 7.
    Scaled<std::int64_t> amount(7, 2);
    const auto [ptr, ec] = parser.Parse(text, amount);
    EXPECT_EQ(ec, c.ec) << text;
    // With the wrong error code, the checks of value and position below would only add misleading
    // failures.
    if (ec != c.ec) continue;
    EXPECT_EQ(amount.Units(), ec == kOk ? c.cents : 7) << text;
    // Encoding the text before the error gives its length in units, which is right even when that
    // part holds characters of several units.
    const std::size_t at = testref::Encoded<char>(std::u32string(c.text.substr(0, c.errorAt))).size();
    // An invalid text stops the parser at the unit at fault. A value out of range is still read to
    // its end, as a valid one is.
    EXPECT_EQ(ptr, ec == kInvalid ? text.data() + at : text.data() + text.size()) << text;
  }
  // The value's own scale: more digits are exact, fewer take only zeros.
  const grouping::MoneyParser<char> strict(kDollars);
  Scaled<std::int64_t> tenths(0, 1);
  EXPECT_EQ(strict.Parse(std::string_view("$1.20"), tenths).ec, std::errc{});
  EXPECT_EQ(tenths.Units(), 12);
  const std::string_view quarter = "$1.25";
  // In "$1.25" offset 4 is the 5, the first digit that tenths cannot hold; the 0 of "$1.20" above
  // could be dropped without loss.
  EXPECT_EQ(strict.Parse(quarter, tenths), (grouping::ParseResult<char>{quarter.data() + 4, kInvalid}));
  Scaled<std::uint8_t> small(0, 4);
  // Two cents are 200 units of a ten-thousandth and fit in eight bits; three cents are 300, past
  // 255, and so out of range.
  EXPECT_EQ(strict.Parse(std::string_view("$0.02"), small).ec, std::errc{});
  EXPECT_EQ(small.Units(), 200);
  EXPECT_EQ(strict.Parse(std::string_view("$0.03"), small).ec, kRange);
  // A negative amount in an unsigned value is a matter of range, not of syntax.
  EXPECT_EQ(strict.Parse(std::string_view("-$0.01"), small).ec, kRange);
  // The form's units past 64 bits, the value's within them.
  const grouping::MoneyParser<char> dinars(kDinars);
  const grouping::MoneyParser<char> lenientDinars(kDinars, grouping::ParseMode::Lenient);
  Scaled<std::int64_t> most(0, 2);
  for (const auto* parser : {&dinars, &lenientDinars}) {
    // In the form's thousandths this is 92233720368547758070, more than 64 bits hold; in the
    // value's hundredths it is exactly INT64_MAX. The final zero must therefore be dropped before
    // the range is judged.
    EXPECT_EQ(parser->Parse(std::string_view("BHD 92,233,720,368,547,758.070"), most).ec, std::errc{});
    EXPECT_EQ(most.Units(), INT64_MAX);
    const std::string_view past = "BHD 92,233,720,368,547,758.071";
    // The final 1 is a thousandth that hundredths cannot hold, so the error is an invalid digit at
    // the last unit and not a value out of range.
    EXPECT_EQ(parser->Parse(past, most), (grouping::ParseResult<char>{past.data() + past.size() - 1, kInvalid}));
  }
}

}  // namespace
