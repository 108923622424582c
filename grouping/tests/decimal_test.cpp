#include "grouping/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "grouping/formatter.h"
#include "support/decimal_reference.h"
#include "support/formatter_checks.h"
#include "support/styles.h"

namespace {

using grouping::Fixed;
using grouping::Formatter;
using grouping::Scaled;
using grouping::Style;

const Style kFrench = Style().WithSeparator(U'\u202F').WithDecimalSeparator(U',');
const Style kHindi = Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966');

std::string Utf8(const std::u32string& text) { return testref::Encoded<char>(text); }

// Texts of any code unit compared, shown as hexadecimal units when they
// differ.
template <typename CharT>
testing::AssertionResult SameText(const std::basic_string<CharT>& got, const std::basic_string<CharT>& expected) {
  if (got == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got [" << testref::Hex(std::basic_string_view<CharT>(got)) << "], expected ["
                                     << testref::Hex(std::basic_string_view<CharT>(expected)) << "]";
}

TEST(Decimal, WritesAmountsInTheStyle) {
  struct Case {
    const Style& style;
    std::string expected;
    std::string got;
  };
  const Formatter<char> plain;
  const Formatter<char> french(kFrench);
  const Formatter<char> hindi(kHindi);
  const Case cases[] = {
      {Style(), "1,234,567.89", plain.ToString(Scaled(123456789, 2))},
      {Style(), "-0.05", plain.ToString(Scaled(-5, 2))},
      {Style(), "0.000000000000000001", plain.ToString(Scaled(std::uint64_t{1}, 18))},
      {Style(), "-9.223372036854775808", plain.ToString(Scaled(INT64_MIN, 18))},
      {Style(), "18,446,744,073,709,551,615", plain.ToString(Scaled(UINT64_MAX, 0))},
      {Style(), "184.46744073709551615", plain.ToString(Scaled(UINT64_MAX, 17))},
      {Style(), "0.00", plain.ToString(Scaled(0, 2))},
      {kFrench, Utf8(U"1\u202F234\u202F567,89"), french.ToString(Scaled(123456789LL, 2))},
      {kFrench, Utf8(U"1\u202F234,5"), french.ToString(Scaled(12345, 1))},
      {kHindi, Utf8(U"\u0967\u0968,\u0969\u096A,\u096B\u096C\u096D.\u0966\u0967"),
       hindi.ToString(Scaled(123456701, 2))},
      // Ties round to even from the exact binary value, as printf does.
      {Style(), "0.12", plain.ToString(Fixed(0.125, 2))},
      {Style(), "0.38", plain.ToString(Fixed(0.375, 2))},
      {Style(), "2", plain.ToString(Fixed(2.5, 0))},
      {Style(), "4", plain.ToString(Fixed(3.5, 0))},
      {Style(), "1,000", plain.ToString(Fixed(999.5, 0))},
      // Not ties: the nearest double is below or above the decimal one.
      {Style(), "0.99", plain.ToString(Fixed(0.995, 2))},
      {Style(), "1.01", plain.ToString(Fixed(1.005000000000001, 2))},
      {Style(), "0.10", plain.ToString(Fixed(0.099f, 2))},
      {Style(), "-0.00", plain.ToString(Fixed(-0.001, 2))},
      {Style(), "-0.0", plain.ToString(Fixed(-0.0, 1))},
      {kFrench, Utf8(U"1\u202F234,57"), french.ToString(Fixed(1234.5678, 2))},
      {Style(), "18,446,744,073,709,551,616.00", plain.ToString(Fixed(18446744073709551616.0, 2))},
      {Style(), "0.1000000000000000055511151231257827", plain.ToString(Fixed(0.1, 34))},
      // Shortest digits, positional.
      {Style(), "0.1", plain.ToString(0.1)},
      {Style(), "0.1", plain.ToString(0.1f)},
      {Style(), "123,456.789", plain.ToString(123456.789)},
      {Style(), "100,000,000,000,000,000,000", plain.ToString(1e20)},
      {Style(), "-0", plain.ToString(-0.0)},
      {Style(), "0.000001", plain.ToString(1e-6)},
      // Integers to_chars writes whole have their exact digits.
      {Style(), "9,007,199,254,740,994", plain.ToString(9007199254740994.0)},
      {Style(), "100,000,000,000,000,016", plain.ToString(100000000000000016.0)},
      {kHindi, Utf8(U"\u0967,\u0966\u0966,\u0966\u0966,\u0966\u0966\u0966.\u096B"), hindi.ToString(10000000.5)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Decimal, WritesTheStylesTextsForInfinityAndNaN) {
  const Formatter<char> plain;
  const Style named = Style().WithInfinity(U"\u221E").WithNaN(U"NaN").WithMinusSign(U"\u200E-");
  const Formatter<char> custom(named);
  const Formatter<char> windowsLike(named.WithNegativeInfinity(U"-Infinity"));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double negativeNan = std::bit_cast<double>(std::bit_cast<std::uint64_t>(nan) | std::uint64_t{1} << 63);
  const double payload = std::bit_cast<double>(std::uint64_t{0x7FF0000000000001});
  const double inf = std::numeric_limits<double>::infinity();
  for (double value : {nan, negativeNan, payload}) {
    EXPECT_EQ(plain.ToString(value), "nan");
    EXPECT_EQ(plain.ToString(Fixed(value, 2)), "nan");
    EXPECT_EQ(custom.ToString(value), "NaN");
  }
  EXPECT_EQ(plain.ToString(inf), "inf");
  EXPECT_EQ(plain.ToString(Fixed(-inf, 3)), "-inf");
  EXPECT_EQ(plain.ToString(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(custom.ToString(-inf), Utf8(U"\u200E-\u221E"));
  EXPECT_EQ(windowsLike.ToString(-inf), "-Infinity");
  EXPECT_EQ(windowsLike.ToString(inf), Utf8(U"\u221E"));
}

TEST(Decimal, RefusesFractionDigitsOutOfRangeWhereTheValueIsMade) {
  EXPECT_THROW(Scaled(1, 19), grouping::FractionDigitsError);
  EXPECT_THROW(Scaled(1, -1), grouping::FractionDigitsError);
  EXPECT_THROW(Fixed(1.0, 65), grouping::FractionDigitsError);
  try {
    Fixed(1.0f, -3);
    ADD_FAILURE() << "accepted";
  } catch (const grouping::FractionDigitsError& error) {
    EXPECT_EQ(error.Requested(), -3);
    EXPECT_EQ(error.Most(), 64);
    EXPECT_STREQ(error.what(), "fraction digits: -3 is not within 0 to 64");
  }
  static_assert(Scaled(1, 18).FractionDigits() == 18 && Fixed(1.0, 64).FractionDigits() == 64);
}

// The doubles that break naive rounding: ties at every precision and their
// neighbours, subnormals, the extremes, powers of two and ten about 2^53
// and 10^15 to 10^17, and values that carry into a new group.
std::vector<double> HardDoubles() {
  std::vector<double> values = {0.0,
                                -0.0,
                                DBL_MIN,
                                DBL_TRUE_MIN,
                                DBL_MAX,
                                -DBL_MAX,
                                0.5,
                                1.5,
                                2.5,
                                0.125,
                                0.375,
                                9.995,
                                999999.995,
                                0.045,
                                1.0 / 3,
                                2.0 / 3,
                                std::ldexp(1.0, 53),
                                std::ldexp(1.0, 53) + 2,
                                std::ldexp(1.0, 63),
                                std::ldexp(1.0, 64),
                                std::ldexp(1.0, 64) - 2048,
                                std::ldexp(1.0, -1022) * 3,
                                9999999999999999.0,
                                99999999999999.995};
  for (int k = 1; k <= 63; ++k) {
    // k fraction digits: 5 * 2^-(k+1)... exact ties are x.5 * 10^-k with a
    // short binary expansion: 2^-(k+1) for every k is one (past 17 digits
    // the exact digits of exact_digits.h round them).
    const double tie = std::ldexp(1.0, -(k + 1));
    values.push_back(tie);
    values.push_back(3 * tie);
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(std::nextafter(tie, 1.0));
    values.push_back(std::pow(10.0, -k) / 2);
  }
  // Integers of more than 64 bits, whose digits are the big-integer
  // arithmetic's, with their neighbours.
  for (int e = 64; e <= 1023; e += 31) {
    values.push_back(std::ldexp(1.0, e));
    values.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
  }
  for (int e = 14; e <= 18; ++e) {
    const double power = std::pow(10.0, e);
    values.push_back(power);
    values.push_back(std::nextafter(power, 0.0));
    values.push_back(std::nextafter(power, DBL_MAX));
    values.push_back(power - 0.5);
  }
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

// The exact decimal text of a finite double, its trailing zeros dropped.
std::string ExactDecimalTextOf(double value) {
  std::string text = testref::ExactDecimalText(value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

template <typename CharT>
void ExpectFixedAsPrintf(const Formatter<CharT>& formatter, double value, int digits) {
  const std::string printed = testref::PrintfFixed(value, digits);
  const auto expected = testref::EncodedDecimalReference<CharT>(formatter.GetStyle(), printed);
  EXPECT_TRUE(SameText(formatter.ToString(Fixed(value, digits)), expected)) << printed << " at " << digits;
}

TEST(Decimal, RoundsHardDoublesAsPrintfAtEveryPrecision) {
  const Formatter<char> plain;
  const auto french = std::make_unique<Formatter<char16_t>>(kFrench);
  for (double value : HardDoubles()) {
    for (int digits = 0; digits <= 64; digits += digits < 20 ? 1 : 11) {
      ExpectFixedAsPrintf(plain, value, digits);
      ExpectFixedAsPrintf(*french, value, digits);
    }
    ExpectFixedAsPrintf(plain, value, 64);
  }
  // Each tie at its own precision: 2^-(k+1) and three times it have k + 1
  // fraction digits, the last a 5.
  for (int k = 1; k <= 63; ++k) {
    for (const double tie : {std::ldexp(1.0, -(k + 1)), 3 * std::ldexp(1.0, -(k + 1)), -std::ldexp(1.0, -(k + 1))}) {
      ExpectFixedAsPrintf(plain, tie, k);
      ExpectFixedAsPrintf(*french, tie, k);
    }
  }
}

// Shortest texts against std::to_chars' own, made positional.
template <typename CharT, typename F>
void ExpectShortestAsToChars(const Formatter<CharT>& formatter, F value) {
  char chars[64];
  const auto end = std::to_chars(chars, chars + sizeof chars, value).ptr;
  const std::string positional = testref::Positional(std::string_view(chars, static_cast<std::size_t>(end - chars)));
  EXPECT_TRUE(
      SameText(formatter.ToString(value), testref::EncodedDecimalReference<CharT>(formatter.GetStyle(), positional)))
      << positional;
}

TEST(Decimal, WritesShortestDigitsOfHardValuesInEveryStyle) {
  for (const testref::NamedStyle& named : testref::TestStyles()) {
    SCOPED_TRACE(named.name);
    testref::ForEachCodeUnit([&](auto unit) {
      using CharT = decltype(unit);
      const auto formatter = std::make_unique<Formatter<CharT>>(named.style.WithDecimalSeparator(U'\u066B'));
      for (double value : HardDoubles()) {
        ExpectShortestAsToChars(*formatter, value);
        ExpectShortestAsToChars(*formatter, static_cast<float>(value));
        ExpectFixedAsPrintf(*formatter, value, 2);
      }
    });
  }
}

// Every door writes the same text, and Write stays within the room its
// formatter publishes: an exact-size heap buffer (which the address
// sanitizer guards) with guard units behind it.
template <typename CharT, typename V>
void ExpectWithinTheRoom(const Formatter<CharT>& formatter, V value) {
  constexpr auto kGuard = static_cast<CharT>(0x5A);
  const std::size_t room = formatter.template BufferLength<V>();
  ASSERT_LE(room, (Formatter<CharT>::template kBufferLengthForAnyStyle<V>));
  std::vector<CharT> buffer(room + 8, kGuard);
  const CharT* end = formatter.Write(buffer.data(), value);
  const auto length = static_cast<std::size_t>(end - buffer.data());
  EXPECT_LE(length, formatter.template MaxTextLength<V>());
  EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(room), buffer.end(),
                          [&](CharT unit) { return unit == kGuard; }));
  const std::basic_string<CharT> text(buffer.data(), length);
  EXPECT_TRUE(SameText(formatter.ToString(value), text));
  std::vector<CharT> exact(length);
  auto [ptr, ec] = formatter.Write(std::span<CharT>(exact), value);
  EXPECT_EQ(ec, std::errc{});
  EXPECT_TRUE(SameText(std::basic_string<CharT>(exact.data(), ptr), text));
  if (length > 0) {
    std::vector<CharT> small(length - 1);
    EXPECT_EQ(formatter.Write(std::span<CharT>(small), value).ec, std::errc::value_too_large);
  }
  std::basic_string<CharT> appended;
  formatter.FormatTo(std::back_inserter(appended), value);
  formatter.AppendTo(appended, value);
  EXPECT_TRUE(SameText(appended, text + text));
}

TEST(Decimal, EveryDoorWritesTheSameTextWithinThePublishedRoom) {
  // The longest texts: groups of one with four-byte digits and separators,
  // long texts of infinity and NaN, and the extremes of every kind.
  const Style widest = Style()
                           .WithGroupSizes(1, 1)
                           .WithZeroDigit(U'\U0001E950')
                           .WithSeparator(U'\U00010348')
                           .WithDecimalSeparator(U'\U00010349')
                           .WithMinusSign(U"\u200F\u200F\u200F\U00010348")
                           .WithNaN(std::u32string(24, U'\U0001F600'))
                           .WithInfinity(std::u32string(24, U'\U0001F601'));
  std::vector<Style> styles = {Style(),
                               kHindi,
                               widest,
                               widest.WithNegativeInfinity(std::u32string(24, U'\u221E')),
                               widest.WithFractionSeparator(U'\U0001034A', 1),
                               kFrench.WithFractionSeparator(U'\u202F')};
  for (const testref::NamedStyle& named : testref::TestStyles()) styles.push_back(named.style);
  const double extremes[] = {DBL_MAX,
                             -DBL_MAX,
                             DBL_TRUE_MIN,
                             -DBL_MIN,
                             -0.0,
                             1e300 / 3,
                             -1.0 / 3,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  for (const Style& style : styles) {
    testref::ForEachCodeUnit([&](auto unit) {
      using CharT = decltype(unit);
      const auto formatter = std::make_unique<Formatter<CharT>>(style);
      for (double value : extremes) {
        ExpectWithinTheRoom(*formatter, value);
        ExpectWithinTheRoom(*formatter, static_cast<float>(value));
        for (int digits : {0, 2, 17, 18, 64}) {
          ExpectWithinTheRoom(*formatter, Fixed(value, digits));
          ExpectWithinTheRoom(*formatter, Fixed(static_cast<float>(value), digits));
        }
      }
      ExpectWithinTheRoom(*formatter, std::numeric_limits<float>::denorm_min());
      for (int digits : {0, 1, 2, 9, 10, 17, 18}) {
        ExpectWithinTheRoom(*formatter, Scaled(INT64_MIN, digits));
        ExpectWithinTheRoom(*formatter, Scaled(UINT64_MAX, digits));
        ExpectWithinTheRoom(*formatter, Scaled(INT32_MIN, digits));
        ExpectWithinTheRoom(*formatter, Scaled(std::uint8_t{255}, digits));
      }
    });
  }
}

// Random doubles over every exponent at every precision, those the exact
// integer rounding takes and those past it; the proofs run 10^8 of them up
// to 17 digits.
TEST(Decimal, RoundsRandomDoublesAsPrintf) {
  std::mt19937_64 random(20261216);
  const Formatter<char> plain;
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>((random() & ~(std::uint64_t{0x7FF} << 52)) | (random() % 0x7FF) << 52);
    ExpectFixedAsPrintf(plain, value, static_cast<int>(random() % 65));
  }
}

// The fraction grouped where the style says: every n digits from the
// decimal separator, for every kind of decimal (as Python 3.14 writes
// f"{x:_.5f}" and SI writes a fraction), the integer part as before.
TEST(Decimal, GroupsTheFractionWhereTheStyleSays) {
  const Style python = Style().WithSeparator(U'_').WithFractionSeparator(U'_');
  const Style si = kFrench.WithFractionSeparator(U'\u202F');
  const Style fours = Style().WithFractionSeparator(U' ', 4);
  const Formatter<char> py(python);
  const auto siFormatter = std::make_unique<Formatter<char>>(si);
  const auto foursFormatter = std::make_unique<Formatter<char>>(fours);
  EXPECT_EQ(py.ToString(Fixed(1234.56789, 5)), "1_234.567_89");
  EXPECT_EQ(py.ToString(Fixed(1234.56789, 3)), "1_234.568");  // one group: no separator
  EXPECT_EQ(py.ToString(Fixed(-0.5, 4)), "-0.500_0");
  EXPECT_EQ(py.ToString(1234.5678), "1_234.567_8");
  EXPECT_EQ(py.ToString(1e21), "1_000_000_000_000_000_000_000");  // no fraction
  EXPECT_EQ(py.ToString(5e-324).size(), 2 + 323 + 107 + 1);
  EXPECT_EQ(py.ToString(Scaled(123456789, 6)), "123.456_789");
  EXPECT_EQ(py.ToString(Scaled(-5, 4)), "-0.000_5");
  EXPECT_EQ(py.ToString(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(siFormatter->ToString(Scaled(INT64_MIN, 18)), "-9,223\u202F372\u202F036\u202F854\u202F775\u202F808");
  EXPECT_EQ(foursFormatter->ToString(Fixed(1.0 / 3, 10)), "0.3333 3333 33");
  // Refused: the decimal separator, in either order, and sizes out of range.
  EXPECT_THROW((void)Style().WithFractionSeparator(U'.'), grouping::StyleError);
  EXPECT_THROW((void)python.WithDecimalSeparator(U'_'), grouping::StyleError);
  EXPECT_THROW((void)Style().WithFractionSeparator(U'_', 0), grouping::StyleError);
  EXPECT_THROW((void)Style().WithFractionSeparator(U'5'), grouping::StyleError);
  EXPECT_EQ(python.WithoutFractionSeparator(), Style().WithSeparator(U'_'));
}

constexpr grouping::Rounding kEveryRounding[] = {
    grouping::Rounding::HalfEven,    grouping::Rounding::HalfUp,    grouping::Rounding::HalfDown,
    grouping::Rounding::HalfCeiling, grouping::Rounding::HalfFloor, grouping::Rounding::Up,
    grouping::Rounding::Down,        grouping::Rounding::Ceiling,   grouping::Rounding::Floor};

// The table of rounding.h, for amounts given exactly and for doubles whose
// exact values are the same ties.
TEST(Rounding, EveryModeAsItsHeaderTabulatesIt) {
  using grouping::Rounding;
  struct Case {
    Rounding mode;
    const char* texts[5];  // 1.25 1.35 -1.25 1.21 -1.21 at one digit
  };
  const Case cases[] = {
      {Rounding::HalfEven, {"1.2", "1.4", "-1.2", "1.2", "-1.2"}},
      {Rounding::HalfUp, {"1.3", "1.4", "-1.3", "1.2", "-1.2"}},
      {Rounding::HalfDown, {"1.2", "1.3", "-1.2", "1.2", "-1.2"}},
      {Rounding::HalfCeiling, {"1.3", "1.4", "-1.2", "1.2", "-1.2"}},
      {Rounding::HalfFloor, {"1.2", "1.3", "-1.3", "1.2", "-1.2"}},
      {Rounding::Up, {"1.3", "1.4", "-1.3", "1.3", "-1.3"}},
      {Rounding::Down, {"1.2", "1.3", "-1.2", "1.2", "-1.2"}},
      {Rounding::Ceiling, {"1.3", "1.4", "-1.2", "1.3", "-1.2"}},
      {Rounding::Floor, {"1.2", "1.3", "-1.3", "1.2", "-1.3"}},
  };
  const Formatter<char> plain;
  const int units[5] = {125, 135, -125, 121, -121};
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(plain.ToString(Scaled(units[i], 2).RoundedTo(1, c.mode)), c.texts[i])
          << units[i] << " mode " << static_cast<int>(c.mode);
    }
    // 0.125 and 0.375 are exact doubles and ties at two digits.
    for (const double tie : {0.125, -0.125, 0.375, -0.375})
      EXPECT_EQ(plain.ToString(Fixed(tie, 2, c.mode)), testref::RoundedDecimalText(std::to_string(tie), 2, c.mode));
  }
  // A negative Scaled that rounds to zero is zero, which has no sign (a
  // double keeps its sign bit); digits that end where they are cut are
  // never moved; the extremes of each width round within it.
  EXPECT_EQ(plain.ToString(Scaled(-4, 3).RoundedTo(2, Rounding::HalfUp)), "0.00");
  EXPECT_EQ(plain.ToString(Fixed(-0.004, 2, Rounding::HalfUp)), "-0.00");
  EXPECT_EQ(plain.ToString(Scaled(-1200, 3).RoundedTo(1, Rounding::Up)), "-1.2");
  EXPECT_EQ(plain.ToString(Scaled(INT64_MIN, 18).RoundedTo(0, Rounding::Up)), "-10");
  EXPECT_EQ(plain.ToString(Scaled(UINT64_MAX, 18).RoundedTo(0, Rounding::Ceiling)), "19");
  EXPECT_EQ(plain.ToString(Scaled(std::int8_t{-128}, 2).RoundedTo(0, Rounding::Floor)), "-2");
  static_assert(Scaled(125, 2).RoundedTo(1, Rounding::HalfUp).Units() == 13);
  EXPECT_THROW((void)Scaled(125, 2).RoundedTo(3), grouping::FractionDigitsError);
  EXPECT_THROW((void)Scaled(125, 2).RoundedTo(-1), grouping::FractionDigitsError);
}

// Every mode against a reference that rounds the exact decimal text on
// paper: for units of every width at every scale, and for doubles (the hard
// ones, the ties past 17 digits, values far below the last digit kept, and
// random ones) from their exact expansions as printf writes them.
TEST(Rounding, EveryModeRoundsTheExactValueAsOnPaper) {
  const Formatter<char> plain;
  const auto french = std::make_unique<Formatter<char16_t>>(kFrench);
  // A Scaled has no negative zero: the value a negative one rounds to is 0.
  const auto Reference = [](std::string_view text, int digits, grouping::Rounding mode) {
    std::string rounded = testref::RoundedDecimalText(text, digits, mode);
    if (rounded.front() == '-' && rounded.find_first_not_of("-0.") == std::string::npos) rounded.erase(0, 1);
    return testref::EncodedDecimalReference<char>(Style(), rounded);
  };
  std::mt19937_64 random(20261231);
  for (int i = 0; i < 4000; ++i) {
    const auto raw = random() >> (random() % 64);
    const int scale = static_cast<int>(random() % 19);
    const int digits = static_cast<int>(random() % static_cast<std::uint64_t>(scale + 1));
    char text[64];
    for (const auto mode : kEveryRounding) {
      const auto units64 = static_cast<std::int64_t>(raw);
      const std::size_t length64 = testref::ScaledTextInto(units64 < 0 ? 0 - static_cast<std::uint64_t>(units64) : raw,
                                                           units64 < 0, scale, text);
      EXPECT_EQ(plain.ToString(Scaled(units64, scale).RoundedTo(digits, mode)),
                Reference(std::string_view(text, length64), digits, mode));
      const std::size_t lengthU = testref::ScaledTextInto(raw, false, scale, text);
      EXPECT_EQ(plain.ToString(Scaled(raw, scale).RoundedTo(digits, mode)),
                Reference(std::string_view(text, lengthU), digits, mode));
      const auto units32 = static_cast<std::int32_t>(raw);
      const std::size_t length32 = testref::ScaledTextInto(
          units32 < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(units32)) : std::uint64_t(units32),
          units32 < 0, scale, text);
      EXPECT_EQ(plain.ToString(Scaled(units32, scale).RoundedTo(digits, mode)),
                Reference(std::string_view(text, length32), digits, mode));
    }
  }
  std::vector<double> doubles = HardDoubles();
  for (const double tiny : {DBL_TRUE_MIN, 1e-300, 3e-40, 1e-18, 4e-18, 6e-18})
    for (const double sign : {1.0, -1.0}) doubles.push_back(sign * tiny);
  for (int i = 0; i < 300; ++i)
    doubles.push_back(std::bit_cast<double>((random() & ~(std::uint64_t{0x7FF} << 52)) | (random() % 0x7FF) << 52));
  for (const double value : doubles) {
    const std::string exact = ExactDecimalTextOf(value);
    for (const int digits : {0, 1, 2, 3, 7, 16, 17, 18, 25, 40, 64}) {
      for (const auto mode : kEveryRounding) {
        const std::string expected = testref::RoundedDecimalText(exact, digits, mode);
        EXPECT_TRUE(SameText(plain.ToString(Fixed(value, digits, mode)),
                             testref::EncodedDecimalReference<char>(Style(), expected)))
            << exact.substr(0, 40) << " at " << digits << " mode " << static_cast<int>(mode);
        EXPECT_TRUE(SameText(french->ToString(Fixed(value, digits, mode)),
                             testref::EncodedDecimalReference<char16_t>(kFrench, expected)));
      }
    }
  }
}

// One formatter shared by threads writes every kind of decimal as one
// thread alone does (run under the thread sanitizer too).
TEST(Decimal, SharedByThreadsWritesWhatOneThreadWrites) {
  static const Formatter<char> shared(kFrench);
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    const double value = (i - 1500) * 1234.5678901;
    expected.push_back(shared.ToString(value) + shared.ToString(Fixed(value, i % 18)) +
                       shared.ToString(Scaled(std::int64_t{i} * 987654321, i % 19)));
  }
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = static_cast<int>(t); i < 3000; i += 2) {
        const double value = (i - 1500) * 1234.5678901;
        const std::string got = shared.ToString(value) + shared.ToString(Fixed(value, i % 18)) +
                                shared.ToString(Scaled(std::int64_t{i} * 987654321, i % 19));
        if (got != expected[static_cast<std::size_t>(i)]) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : wrong) EXPECT_EQ(count, 0);
}

}  // namespace
