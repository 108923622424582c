// Doubles and floats read back: texts people and spreadsheets write, in
// both modes and every code unit type; and the decimals whose rounding is
// hardest (halfway points of 800 digits and their neighbours, the ends of
// the subnormal and finite ranges, powers of ten, long runs of zeros),
// each grouped by a style and read as std::from_chars reads its plain
// digits.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/parse.h"
#include "support/decimal_reference.h"
#include "support/formatter_checks.h"
#include "support/random_values.h"
#include "support/reference_text.h"
#include "support/styles.h"

namespace {

using grouping::Fixed;
using grouping::Formatter;
using grouping::ParseMode;
using grouping::Parser;
using grouping::Style;

const Style kEnglish = Style();
const Style kFrench = Style().WithSeparator(U'\u202F').WithDecimalSeparator(U',');
const Style kGerman = Style().WithSeparator(U'.').WithDecimalSeparator(U',');
const Style kHindi = Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966');
// One character for both separators: a fraction is told by where it stands.
const Style kDots = Style().WithSeparator(U'.');
// Texts of infinity and NaN as other systems write them.
const Style kWords = Style().WithInfinity(U"Infinity").WithNegativeInfinity(U"-Infinity").WithNaN(U"NaN");
const Style kSymbols = kFrench.WithInfinity(U"\u221E").WithNaN(U"NaN").WithMinusSign(U"\u200E-");

constexpr auto kOk = std::errc{};
constexpr auto kInvalid = std::errc::invalid_argument;
constexpr auto kOutOfRange = std::errc::result_out_of_range;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A text and what a mode makes of it: the value, or the error and the code
// point it points at (out of range: the end).
struct TypedText {
  const char* styleName;
  const Style* style;
  ParseMode mode;
  std::u32string text;
  std::errc ec;
  double value;
  std::size_t at = 0;
};

template <typename CharT>
void CheckCase(const TypedText& c) {
  const Parser<CharT> parser(*c.style, c.mode);
  const std::basic_string<CharT> units = testref::Encoded<CharT>(c.text);
  // An exact-size copy on the heap: a read past the end is the sanitizer's.
  const auto copy = std::make_unique<CharT[]>(units.size() + 1);
  std::copy(units.begin(), units.end(), copy.get());
  double value = 42;
  const auto result = parser.Parse(copy.get(), copy.get() + units.size(), value);
  ASSERT_EQ(result.ec, c.ec) << "units [" << testref::Hex<CharT>(units) << "]";
  if (c.ec == kOk) {
    EXPECT_EQ(result.ptr, copy.get() + units.size());
    EXPECT_EQ(std::isnan(value), std::isnan(c.value));
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    if (!std::isnan(c.value)) {
      EXPECT_EQ(value, c.value);
    }
    float narrow = 42;
    ASSERT_TRUE(parser.Parse(copy.get(), copy.get() + units.size(), narrow));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(narrow), std::bit_cast<std::uint32_t>(static_cast<float>(c.value)));
  } else {
    const std::size_t at = c.ec == kOutOfRange ? units.size() : testref::Encoded<CharT>(c.text.substr(0, c.at)).size();
    EXPECT_EQ(result.ptr - copy.get(), static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(value, 42);
  }
}

constexpr auto S = ParseMode::Strict;
constexpr auto L = ParseMode::Lenient;

TEST(ParseFloat, TextsPeopleAndSpreadsheetsWrite) {
  const std::vector<TypedText> table = {
      {"en", &kEnglish, S, U"1,234.5", kOk, 1234.5},
      {"en", &kEnglish, S, U"-1,234,567.891", kOk, -1234567.891},
      {"en", &kEnglish, S, U"0.1", kOk, 0.1},
      {"en", &kEnglish, S, U"1,234", kOk, 1234},
      {"en", &kEnglish, S, U"1,234.500", kOk, 1234.5},  // Fixed(1234.5, 3)
      {"en", &kEnglish, S, U"-0", kOk, -0.0},           // a zero keeps its sign, as the formatter writes it
      {"en", &kEnglish, S, U"-0.00", kOk, -0.0},
      {"en", &kEnglish, S, U"0.000000000000000000000000000001", kOk, 1e-30},
      {"en", &kEnglish, S, U"inf", kOk, kInf},
      {"en", &kEnglish, S, U"-inf", kOk, -kInf},
      {"en", &kEnglish, S, U"nan", kOk, kNaN},
      {"en", &kEnglish, S, U"1234.5", kInvalid, 0, 1},  // the separator is missing before the 2
      {"en", &kEnglish, S, U"1,234.", kInvalid, 0, 6},  // a decimal separator and no digit
      {"en", &kEnglish, S, U".5", kInvalid, 0, 0},
      {"en", &kEnglish, S, U"00.5", kInvalid, 0, 1},
      {"en", &kEnglish, S, U"-1,234.5e0", kInvalid, 0, 8},  // no exponents: grouped text has none
      {"en", &kEnglish, S, U"1e5", kInvalid, 0, 1},
      {"en", &kEnglish, S, U"1,234.5,6", kInvalid, 0, 7},
      {"en", &kEnglish, S, U"+inf", kInvalid, 0, 0},
      {"en", &kEnglish, S, U"-nan", kInvalid, 0, 1},  // never written: a NaN's sign is not
      {"en", &kEnglish, S, U"Infinity", kInvalid, 0, 0},
      {"en", &kEnglish, S, U" 1.5", kInvalid, 0, 0},
      {"en", &kEnglish, S, U"nan(0x1)", kInvalid, 0, 0},
      {"en", &kEnglish, L, U"1234.5", kOk, 1234.5},
      {"en", &kEnglish, L, U" +1,234.5\t", kOk, 1234.5},
      {"en", &kEnglish, L, U"\u22120.25", kOk, -0.25},
      {"en", &kEnglish, L, U"1 234.5", kOk, 1234.5},
      {"en", &kEnglish, L, U"0.12345678901234567890123456789", kOk, 0.12345678901234567890123456789},
      {"en", &kEnglish, L, U"+inf", kOk, kInf},
      {"en", &kEnglish, L, U" -Infinity ", kOk, -kInf},
      {"en", &kEnglish, L, U"INF", kOk, kInf},
      {"en", &kEnglish, L, U"\u221E", kOk, kInf},
      {"en", &kEnglish, L, U"\u2212\u221E", kOk, -kInf},
      {"en", &kEnglish, L, U"NaN", kOk, kNaN},
      {"en", &kEnglish, L, U"-nan", kOk, -kNaN},  // printf's text of a NaN with its sign bit set
      {"en", &kEnglish, L, U"+0", kOk, 0.0},
      {"en", &kEnglish, L, U"-1,234.5e0", kInvalid, 0, 8},
      {"en", &kEnglish, L, U"1,234.", kInvalid, 0, 6},
      {"en", &kEnglish, L, U".5", kInvalid, 0, 0},
      {"en", &kEnglish, L, U"nan(0x1)", kInvalid, 0, 0},  // payloads are not read
      {"en", &kEnglish, L, U"infinit", kInvalid, 0, 0},
      {"en", &kEnglish, L, U"- inf", kInvalid, 0, 1},
      {"en", &kEnglish, L, U"1,2,34.5", kInvalid, 0, 3},
      {"en", &kEnglish, L, U"1,234 567.5", kInvalid, 0, 5},
      {"de", &kGerman, S, U"1.234,56", kOk, 1234.56},
      {"de", &kGerman, S, U"-0,5", kOk, -0.5},
      {"de", &kGerman, S, U"1,234.56", kInvalid, 0, 5},  // "," is the decimal separator
      {"de", &kGerman, L, U"1 234,56", kOk, 1234.56},
      {"de", &kGerman, L, U"1234,56", kOk, 1234.56},
      {"de", &kGerman, L, U"1.234.56", kInvalid, 0, 1},
      {"fr", &kFrench, S, U"1\u202F234,56", kOk, 1234.56},
      {"fr", &kFrench, S, U"1 234,56", kInvalid, 0, 1},
      {"fr", &kFrench, L, U"1 234,56", kOk, 1234.56},
      {"fr", &kFrench, L, U"1\u00A0234,56 ", kOk, 1234.56},
      {"hi", &kHindi, S, U"\u0967\u0968,\u0969\u096A,\u096B\u096C\u096D.\u096B", kOk, 1234567.5},
      {"hi", &kHindi, L, U"12,34,567.5", kOk, 1234567.5},
      {"hi", &kHindi, L, U"\u0967\u0968,34,567.5", kInvalid, 0, 3},  // two scripts
      // 1.234 is 1234 or 1.234 here: refused; where reading the last dot
      // as a separator would misplace it, it is the decimal separator.
      {"dots", &kDots, S, U"1.5", kOk, 1.5},
      {"dots", &kDots, S, U"1.234.5", kOk, 1234.5},
      {"dots", &kDots, S, U"1.234.567.89", kOk, 1234567.89},
      {"dots", &kDots, S, U"1.234", kInvalid, 0, 1},
      {"dots", &kDots, S, U"1.234.567", kInvalid, 0, 5},
      {"dots", &kDots, L, U"1234.567", kOk, 1234.567},
      {"dots", &kDots, L, U"1.234", kInvalid, 0, 1},
      {"words", &kWords, S, U"Infinity", kOk, kInf},
      {"words", &kWords, S, U"-Infinity", kOk, -kInf},
      {"words", &kWords, S, U"NaN", kOk, kNaN},
      {"words", &kWords, S, U"inf", kInvalid, 0, 0},
      {"words", &kWords, L, U" -Infinity", kOk, -kInf},
      {"words", &kWords, L, U"+Infinity", kOk, kInf},
      {"symbols", &kSymbols, S, U"\u221E", kOk, kInf},
      {"symbols", &kSymbols, S, U"\u200E-\u221E", kOk, -kInf},
      {"symbols", &kSymbols, S, U"\u200E-1\u202F234,5", kOk, -1234.5},
      {"symbols", &kSymbols, L, U"\u200E-\u221E\u200E", kOk, -kInf},
      {"symbols", &kSymbols, L, U"-inf", kOk, -kInf},
  };
  for (const TypedText& c : table) {
    SCOPED_TRACE(std::string(c.styleName) + (c.mode == S ? " strict: " : " lenient: ") +
                 testref::Encoded<char>(c.text));
    CheckCase<char>(c);
    CheckCase<char16_t>(c);
    CheckCase<char32_t>(c);
  }
}

// What the formatter writes reads back as the value, in both modes and
// every code unit type: the shortest text, and Fixed's at several digits
// as the double nearest its decimal.
TEST(ParseFloat, WrittenTextsReadBack) {
  const Style python = Style().WithSeparator(U'_').WithFractionSeparator(U'_');
  const Style chakma = kHindi.WithZeroDigit(U'\U00011136').WithMinusSign(U"\u2212");
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1234567.125,
                           0.1,
                           1e21,
                           1e23,
                           123456789012345680.0,
                           5e-324,
                           2.2250738585072014e-308,
                           1.7976931348623157e308,
                           0.000123456789,
                           1234.5678e100,
                           kInf,
                           -kInf,
                           kNaN};
  for (const Style* style : {&kEnglish, &kGerman, &kHindi, &kDots, &python, &chakma, &kSymbols}) {
    testref::ForEachCodeUnit([&](auto unit) {
      using CharT = decltype(unit);
      const auto formatter = std::make_unique<Formatter<CharT>>(*style);
      for (const ParseMode mode : {S, L}) {
        const Parser<CharT> parser(*style, mode);
        for (const double value : values) {
          const auto check = [&](const std::basic_string<CharT>& text, auto expected) {
            using F = decltype(expected);
            using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
            F got = 42;
            const auto result = parser.Parse(std::basic_string_view<CharT>(text), got);
            // Only the dots style may find a written text ambiguous.
            if (style == &kDots && !result) return;
            EXPECT_TRUE(result && (std::bit_cast<Bits>(got) == std::bit_cast<Bits>(expected) ||
                                   (std::isnan(got) && std::isnan(expected))))
                << value << " [" << testref::Hex<CharT>(text) << "] read " << got;
          };
          check(formatter->ToString(value), value);
          check(formatter->ToString(static_cast<float>(value)), static_cast<float>(value));
          for (const int digits : {0, 2, 17, 40}) {
            char plain[1500];
            const auto end = std::to_chars(plain, plain + sizeof plain, value, std::chars_format::fixed, digits).ptr;
            double nearest = 0;
            std::from_chars(plain, end, nearest);
            if (!std::isfinite(value)) nearest = value;
            check(formatter->ToString(Fixed(value, digits)), nearest);
          }
        }
      }
    });
  }
}

// What std::from_chars makes of the same digits, grouped by a style.
template <typename F>
void ExpectAsFromChars(const Parser<char>& parser, const Style& style, const std::string& plain) {
  using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
  F expected = 42;
  const auto reference = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
  ASSERT_EQ(reference.ptr, plain.data() + plain.size()) << plain;
  const std::string text = testref::EncodedDecimalReference<char>(style, plain);
  F got = 42;
  const auto result = parser.Parse(std::string_view(text), got);
  EXPECT_EQ(result.ec, reference.ec) << plain.substr(0, 60) << " (" << plain.size() << " characters)";
  EXPECT_EQ(result.ptr, text.data() + text.size());
  EXPECT_EQ(std::bit_cast<Bits>(got), std::bit_cast<Bits>(expected))
      << plain.substr(0, 60) << " (" << plain.size() << " characters): " << got << " against " << expected;
}

// A binary value's exact decimal, positional (the C library writes a long
// double's exactly; it holds every double's midpoint).
std::string ExactText(long double value) {
  std::string text(1500, '\0');
  text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.1100Lf", value)));
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// The value after `low` of its type, as a long double: past the largest
// finite one, the power of two at which the type's values end.
template <typename F>
long double Next(F low) {
  if (low == std::numeric_limits<F>::max()) return std::ldexp(1.0L, std::numeric_limits<F>::max_exponent);
  return std::nextafter(low, std::numeric_limits<F>::infinity());
}

// The text with its last digit one lower, then nines: just below it.
std::string JustBelow(std::string text) {
  if (text.find('.') == std::string::npos) text += ".0";
  std::size_t i = text.size() - 1;
  for (; text[i] == '0' || text[i] == '.'; --i)
    if (text[i] == '0') text[i] = '9';
  --text[i];
  if (text[0] == '0' && text[1] != '.') text.erase(0, 1);
  return text + std::string(900, '9');
}

std::string JustAbove(std::string text) {
  if (text.find('.') == std::string::npos) text += ".";
  return text + std::string(900, '0') + "1";
}

// `before`, `count` zeros, then `after`.
std::string Zeros(std::string_view before, int count, std::string_view after) {
  std::string text(before);
  text.append(static_cast<std::size_t>(count), '0');
  return text.append(after);
}

std::vector<std::string> HardDecimals() {
  static_assert(std::numeric_limits<long double>::digits >= 54, "a long double holds a double's midpoints");
  std::vector<std::string> texts;
  // The points halfway between neighbours, exactly, and either side of them
  // beyond the 800 digits kept: the smallest subnormal value and zero, the
  // top of the subnormal values, the smallest normal one, 1, 2^53, the
  // largest finite value and the next power of two (where a value is too
  // large), and neighbours with long midpoints in every binade.
  std::vector<double> lows = {0.0,
                              5e-324,
                              2.2250738585072009e-308,
                              2.2250738585072014e-308,
                              1.0,
                              9007199254740992.0,
                              1.7976931348623157e308,
                              1e23,
                              8.98846567431158e307};
  for (int exponent = 1; exponent < 0x7FF; exponent += 37)
    lows.push_back(std::bit_cast<double>(static_cast<std::uint64_t>(exponent) << 52 | 0x5A5A5A5A5A5A5ULL));
  for (const double low : lows) {
    const long double high = Next(low);
    const std::string halfway = ExactText((static_cast<long double>(low) + high) / 2);
    texts.insert(texts.end(), {halfway, JustBelow(halfway), JustAbove(halfway), ExactText(low)});
    // The midpoint with zeros past the digits kept, and a nonzero digit far
    // beyond them.
    if (halfway.find('.') != std::string::npos) texts.push_back(halfway + std::string(2000, '0'));
  }
  // Every power of ten a double has, and past both ends.
  for (int power = -330; power <= 310; ++power) {
    texts.push_back(power >= 0 ? Zeros("1", power, "") : Zeros("0.", -power - 1, "1"));
  }
  // Long runs of zeros: values of one, of 1 beyond them, of zero.
  texts.insert(texts.end(), {Zeros("1.", 5000, ""), Zeros("1.", 5000, "1"), Zeros("0.", 5000, ""),
                             Zeros("0.", 5000, "1"), Zeros("1", 400, ".5"), "0.0000000000000000000000000000000001234"});
  // Floats' edges: the smallest subnormal float and its half, the largest
  // float and the point past which a float is too large.
  for (const float low : {0.0f, 1.4e-45f, 1.1754942e-38f, 3.4028235e38f, 1.0f, 16777216.0f}) {
    const long double high = Next(low);
    const std::string halfway = ExactText((static_cast<long double>(low) + high) / 2);
    texts.insert(texts.end(), {halfway, JustBelow(halfway), JustAbove(halfway)});
  }
  return texts;
}

TEST(ParseFloat, HardDecimalsReadAsFromCharsReadsTheirDigits) {
  const std::vector<std::string> texts = HardDecimals();
  for (const Style* style : {&kEnglish, &kFrench, &kHindi}) {
    for (const ParseMode mode : {S, L}) {
      const Parser<char> parser(*style, mode);
      for (const std::string& text : texts) {
        ExpectAsFromChars<double>(parser, *style, text);
        ExpectAsFromChars<float>(parser, *style, text);
      }
    }
  }
}

// What the full scan alone makes of a text: the reference for the quick
// scans, which read the texts the formatter writes a word at a time and
// must give the full scan's value, or its error at the same unit.
template <typename CharT>
grouping::ParseResult<CharT> FullScan(const grouping::detail::ParseTables<CharT>& tables, const CharT* first,
                                      const CharT* last, double& value) {
  using Number = grouping::detail::ScannedDecimal<CharT>;
  Number number;
  grouping::detail::NumberScanner<CharT, Number> scanner(tables, first, last, 0);
  if (!scanner.ScanSymbol(number)) number = scanner.Scan();
  if (number.invalid) return {number.error, std::errc::invalid_argument};
  if (number.kind != Number::Kind::Number) return {last, std::errc{}};  // the texts below have none
  const auto converted = grouping::detail::DecimalToBinary<double>(number.decimal, [&] { return number.Digits(); });
  if (converted.status != grouping::detail::Conversion::Done) return {last, std::errc::result_out_of_range};
  value = number.negative ? -converted.magnitude : converted.magnitude;
  return {last, std::errc{}};
}

// Each unit of a written double's text left out, replaced or doubled by a
// digit, a separator, a decimal separator or a sign: the fraction found
// from the text's last words, the groups read as words and the lengths
// told by arithmetic must read every such text as the full scan does. The
// values' digit counts and fraction lengths vary, so that the fraction is
// in one word, in two, or past them, and the text is shorter than a word.
template <typename CharT>
void CheckDoubleMutations(const Style& style, std::uint64_t& mutations) {
  const Formatter<CharT> formatter(style);
  const Parser<CharT> strict(style);
  const grouping::detail::ParseTables<CharT> tables(style, false);
  std::vector<std::basic_string<CharT>> pieces;
  for (char32_t c :
       std::initializer_list<char32_t>{style.ZeroDigit(), style.ZeroDigit() + 7, char32_t{U'5'}, style.Separator(),
                                       style.DecimalSeparator(), char32_t{U'.'}, char32_t{U'-'}})
    pieces.push_back(testref::Encoded<CharT>(std::u32string(1, c)));
  for (std::uint64_t i = 0; i < 60; ++i) {
    const auto whole = static_cast<double>(testref::RandomValue<std::int64_t>(i + 9100) % 100000000000);
    const double value = whole / static_cast<double>(std::uint64_t{1} << (i % 40));
    for (const std::basic_string<CharT>& text : {formatter.ToString(value), formatter.ToString(Fixed(value, 2))}) {
      for (std::size_t at = 0; at <= text.size(); ++at) {
        std::vector<std::basic_string<CharT>> mutated;
        if (at < text.size()) mutated.push_back(text.substr(0, at) + text.substr(at + 1));
        for (const auto& piece : pieces) {
          mutated.push_back(text.substr(0, at) + piece + text.substr(at));
          if (at < text.size()) mutated.push_back(text.substr(0, at) + piece + text.substr(at + 1));
        }
        for (const auto& candidate : mutated) {
          ++mutations;
          // An exact-size copy on the heap: a read past the end is the
          // sanitizer's.
          const auto copy = std::make_unique<CharT[]>(candidate.size());
          std::copy(candidate.begin(), candidate.end(), copy.get());
          const CharT* const first = copy.get();
          const CharT* const last = first + candidate.size();
          double got = 42;
          double expected = 42;
          const auto result = strict.Parse(first, last, got);
          const auto reference = FullScan(tables, first, last, expected);
          ASSERT_EQ(result.ec, reference.ec) << "units [" << testref::Hex<CharT>(candidate) << "]";
          EXPECT_EQ(result.ptr, reference.ptr) << "units [" << testref::Hex<CharT>(candidate) << "]";
          EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
              << "units [" << testref::Hex<CharT>(candidate) << "]";
        }
      }
    }
  }
}

TEST(ParseFloat, EveryMutationReadsAsTheFullScanReadsIt) {
  std::uint64_t mutations = 0;
  for (const auto& [name, style] : testref::TestStyles()) {
    SCOPED_TRACE(name);
    CheckDoubleMutations<char>(style, mutations);
    CheckDoubleMutations<char16_t>(style, mutations);
  }
  std::printf("mutations of written doubles, each read as the full scan reads it: %llu\n",
              static_cast<unsigned long long>(mutations));
}

}  // namespace
