// The decimals' long proofs: every float bit pattern in its shortest form
// and rounded to two digits, every int32_t as cents, random and hard
// doubles in their shortest form, 10^8 random doubles at
// every precision up to 17 and 10^8 random 64-bit fixed-point values at
// every scale, each against the reference text of an independent source
// (std::to_chars, exact integer arithmetic, and the C library's printf for
// every 97th value at fraction digits). The same passes read the texts
// back: every float's shortest text as the float, its two-digit text as the
// double nearest that decimal, the random and hard doubles' shortest texts
// as the doubles, and every 97th random double at fraction digits as
// std::from_chars reads the plain text. A stride (exhaustive_sample.h)
// thins them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/parse.h"
#include "support/decimal_reference.h"
#include "support/exhaustive_sample.h"
#include "support/random_values.h"
#include "support/reference_text.h"

namespace {

using grouping::Fixed;
using grouping::Formatter;
using grouping::Parser;
using grouping::Scaled;
using grouping::Style;

using DecimalProof = testref::SampledTest;

// Compares what the formatter writes for `value` with the reference of the
// positional ASCII text `expected`.
// Compares what the formatter writes for `value` with the reference of the
// positional ASCII text `expected`; returns what it wrote, at `got`.
template <typename CharT, typename V>
std::basic_string_view<CharT> Compare(const Formatter<CharT>& formatter,
                                      const testref::DecimalReferenceWriter<CharT>& referenceWriter, V value,
                                      std::string_view expected, testref::Mismatches& mismatches, const char* what,
                                      std::uint64_t index, CharT* got) {
  const auto gotLength = static_cast<std::size_t>(formatter.Write(got, value) - got);
  CharT reference[4 * 400];
  const std::size_t referenceLength = referenceWriter.Write(expected, reference);
  if (gotLength != referenceLength || std::memcmp(got, reference, gotLength * sizeof(CharT)) != 0) {
    mismatches.Add(std::string(what) + " #" + std::to_string(index) + " (" + std::string(expected) + "): got [" +
                   testref::Hex(std::basic_string_view<CharT>(got, gotLength)) + "], expected [" +
                   testref::Hex(std::basic_string_view<CharT>(reference, referenceLength)) + "]");
  }
  return {got, gotLength};
}

// The same into a buffer of its own.
template <typename CharT, typename V>
void Compare(const Formatter<CharT>& formatter, const testref::DecimalReferenceWriter<CharT>& referenceWriter, V value,
             std::string_view expected, testref::Mismatches& mismatches, const char* what, std::uint64_t index) {
  CharT got[Formatter<CharT>::template kBufferLengthForAnyStyle<V>];
  Compare(formatter, referenceWriter, value, expected, mismatches, what, index, got);
}

constexpr std::uint64_t kInputs = std::uint64_t{1} << 32;

// The negative of a float whose text `positive` has been checked: the
// minus sign ("-" in these styles) and that text, or for a NaN, whose sign
// is not written, that text alone.
template <typename V>
void ExpectMinusAndMagnitude(const Formatter<char>& formatter, V negativeValue, std::string_view positive, bool nan,
                             testref::Mismatches& mismatches, std::uint32_t bits) {
  char negative[Formatter<char>::kBufferLengthForAnyStyle<V>];
  const std::string_view got(negative, static_cast<std::size_t>(formatter.Write(negative, negativeValue) - negative));
  const bool same =
      nan ? got == positive : got.size() == positive.size() + 1 && got[0] == '-' && got.substr(1) == positive;
  if (!same) mismatches.Add("negative float " + std::to_string(bits) + ": not the minus sign and its magnitude's text");
}

// The slowest source, printf (100 ns to several microseconds a value), is
// asked for every 97th value's text at fraction digits, and must agree with
// the exact sources taken for the rest: that ties them to the C library.
constexpr std::uint64_t kPrintfSample = 97;

void ExpectPrintfAgrees(double value, int digits, std::string_view exact, testref::Mismatches& mismatches,
                        const char* what, std::uint64_t index) {
  char printed[400];
  const int length = std::snprintf(printed, sizeof printed, "%.*f", digits, value);
  if (std::string_view(printed, static_cast<std::size_t>(length)) != exact)
    mismatches.Add(std::string(what) + " #" + std::to_string(index) + ": printf wrote " + printed +
                   ", the exact source " + std::string(exact));
}

// printf's "%.2f" of a non-negative float, from exact sources other than
// the formatter's own arithmetic: below 0.005 (1000 x < 5, exact in a double
// for a float's 24 bits) the text is "0.00"; from 2^24 on a float is an
// integer, written exactly with ".00" (the formatter takes the digits of
// those from 2^64 on from std::to_chars); between, the float is m 2^-k with
// a 24-bit m and k at most 31, and its hundredths are m 100 2^-k, below
// 2^31, rounded to the nearest integer, ties to even, as printf rounds.
// Infinities and NaNs from printf. `nearest` is the double nearest the
// text's decimal: the hundredths over 100, one division of exact operands
// where the floating-point unit rounds each operation to a double (else
// std::from_chars), and std::from_chars for every 97th.
std::size_t FloatAtTwoDigits(float value, std::uint32_t bits, char* text, double& nearest,
                             testref::Mismatches& mismatches) {
  if (!std::isfinite(value)) {
    nearest = value;
    return static_cast<std::size_t>(std::snprintf(text, 400, "%.2f", static_cast<double>(value)));
  }
  std::size_t length = 0;
  if (static_cast<double>(value) * 1000 < 5) {
    std::copy_n("0.00", 4, text);
    length = 4;
    nearest = 0;
  } else if (value >= 16777216.0f) {
    length = testref::ExactIntegerTextInto((bits & 0x7FFFFF) | 0x800000, static_cast<int>(bits >> 23) - 150, text);
    std::copy_n(".00", 3, text + length);
    length += 3;
    nearest = value;
  } else {
    const std::uint64_t hundredths = ((bits & 0x7FFFFF) | 0x800000) * std::uint64_t{100};
    const int k = 150 - static_cast<int>(bits >> 23);
    std::uint64_t rounded = hundredths >> k;
    if (k > 0) {
      const std::uint64_t rest = hundredths & ((std::uint64_t{1} << k) - 1);
      const std::uint64_t half = std::uint64_t{1} << (k - 1);
      if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
    }
    length = static_cast<std::size_t>(std::to_chars(text, text + 400, rounded / 100).ptr - text);
    text[length++] = '.';
    text[length++] = static_cast<char>('0' + rounded / 10 % 10);
    text[length++] = static_cast<char>('0' + rounded % 10);
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    nearest = static_cast<double>(rounded) / 100;
#else
    std::from_chars(text, text + length, nearest);
#endif
  }
  if (bits % kPrintfSample == 0) {
    ExpectPrintfAgrees(value, 2, std::string_view(text, length), mismatches, "float at 2", bits);
    double read = std::numeric_limits<double>::quiet_NaN();
    if (std::isfinite(value)) std::from_chars(text, text + length, read);
    if (std::isfinite(value) && std::bit_cast<std::uint64_t>(read) != std::bit_cast<std::uint64_t>(nearest))
      mismatches.Add("float at 2 #" + std::to_string(bits) + ": from_chars reads " + std::string(text, length) +
                     " as another double than the hundredths over 100");
  }
  return length;
}

// Whether the parser reads `text` as `expected`, bit for bit (a NaN as a
// NaN); reports it when not.
template <typename CharT, typename F>
void ExpectReadBack(const Parser<CharT>& parser, std::basic_string_view<CharT> text, F expected,
                    testref::Mismatches& mismatches, const char* what, std::uint64_t index) {
  using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
  F got = 0;
  const auto result = parser.Parse(text, got);
  if (!result ||
      (std::bit_cast<Bits>(got) != std::bit_cast<Bits>(expected) && !(std::isnan(got) && std::isnan(expected))))
    mismatches.Add(std::string(what) + " #" + std::to_string(index) + " [" + testref::Hex(text) +
                   "]: read back as another value");
}

// The text of `units` cents: the integer writer's text of the whole units
// (proven for every int32_t on its own), the decimal separator and the two
// digits, from the reference.
std::size_t CentsReference(const Formatter<char>& formatter, std::int32_t units, char* out) {
  const std::int64_t whole = units / 100;
  const auto cents = static_cast<int>(units < 0 ? -(units % 100) : units % 100);
  char* at = out;
  if (units < 0 && whole == 0) *at++ = '-';
  at = formatter.Write(at, whole);
  const char32_t point = formatter.GetStyle().DecimalSeparator();
  at += testref::EncodeInto(std::u32string_view(&point, 1), at);
  *at++ = static_cast<char>('0' + cents / 10);
  *at++ = static_cast<char>('0' + cents % 10);
  return static_cast<std::size_t>(at - out);
}

// UTF-8 with a three-byte separator and a decimal comma: every positive
// float's shortest text against std::to_chars', and at two digits against
// printf's (carries such as 0.099 to 0.10 among them); every negative
// float's texts as the minus sign and its magnitude's texts, which is how
// std::to_chars and printf write a negative value (a NaN's sign is not
// written: its text is the positive one's); and every int32_t as cents,
// against the integer writer's text of its whole units and the reference's
// two digits. Each positive float's shortest text reads back as the float,
// and its two-digit text as the double nearest those digits.
TEST_F(DecimalProof, EveryFloatShortestAndAtTwoDigitsAndEveryInt32AsCents) {
  const auto formatter = std::make_unique<Formatter<char>>(Style().WithSeparator(U'\u202F').WithDecimalSeparator(U','));
  const testref::DecimalReferenceWriter<char> reference(formatter->GetStyle());
  const Parser<char> parser(formatter->GetStyle());
  // Each index is a positive bit pattern and its negative.
  constexpr std::uint64_t kPositive = kInputs / 2;
  const std::uint64_t count = (kPositive + stride_ - 1) / stride_;
  testref::Mismatches mismatches;
  const std::uint64_t checked = testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    char text[400];
    char got[Formatter<char>::kBufferLengthForAnyStyle<grouping::Fixed<float>>];
    for (std::uint64_t i = first; i < last; ++i) {
      const auto bits = static_cast<std::uint32_t>(i * stride_);
      const auto value = std::bit_cast<float>(bits);
      const bool nan = std::isnan(value);
      char shortest[64];
      const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
      std::size_t length =
          testref::PositionalInto(std::string_view(shortest, static_cast<std::size_t>(end - shortest)), text);
      std::string_view written = Compare(*formatter, reference, value, std::string_view(text, length), mismatches,
                                         "shortest float", bits, got);
      ExpectMinusAndMagnitude(*formatter, -value, written, nan, mismatches, bits | 0x80000000U);
      ExpectReadBack(parser, written, value, mismatches, "shortest float", bits);
      double nearest = 0;
      length = FloatAtTwoDigits(value, bits, text, nearest, mismatches);
      written = Compare(*formatter, reference, Fixed(value, 2), std::string_view(text, length), mismatches,
                        "float at 2", bits, got);
      ExpectMinusAndMagnitude(*formatter, Fixed(-value, 2), written, nan, mismatches, bits | 0x80000000U);
      ExpectReadBack(parser, written, nearest, mismatches, "float at 2", bits);

      for (const std::uint32_t pattern : {bits, bits | 0x80000000U}) {
        const auto units = static_cast<std::int32_t>(pattern);
        char cents[Formatter<char>::kBufferLengthForAnyStyle<grouping::Scaled<std::int32_t>>];
        const auto centsLength = static_cast<std::size_t>(formatter->Write(cents, Scaled(units, 2)) - cents);
        length = CentsReference(*formatter, units, text);
        if (std::string_view(cents, centsLength) != std::string_view(text, length))
          mismatches.Add("int32 cents " + std::to_string(units) + ": " + std::string(cents, centsLength));
      }
    }
  });
  EXPECT_EQ(checked, count);
}

// A double of random bits: one in eight over every exponent, the others
// between 2^-60 and 2^70, where the fraction digits up to 17 are not all
// zeros and the integer part is written by the integer writers.
double RandomDouble(std::uint64_t index) {
  const std::uint64_t bits = testref::Mix(index * 0x9E3779B97F4A7C15u + 314159);
  const std::uint64_t choice = testref::Mix(bits);
  std::uint64_t exponent = (choice >> 3) % 0x7FF;
  if ((choice & 7) != 0) exponent = 1023 - 60 + exponent % 131;
  return std::bit_cast<double>((bits & ~(std::uint64_t{0x7FF} << 52)) | exponent << 52);
}

// printf's "%.*f" of a double, from exact sources other than the
// formatter's own arithmetic: from 2^53 on a double is an integer, written
// exactly with as many zeros (the formatter takes the digits of those from
// 2^64 on from std::to_chars); below, and for infinities and NaNs,
// std::to_chars' text at that precision, exact at every precision, where
// the formatter rounds by its own integer arithmetic (at most 17 digits
// here).
std::size_t DoubleAtDigits(double value, int digits, char* text) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int exponent = static_cast<int>(bits >> 52 & 0x7FF) - 1075;
  if (exponent < 0 || !std::isfinite(value))
    return static_cast<std::size_t>(std::to_chars(text, text + 400, value, std::chars_format::fixed, digits).ptr -
                                    text);
  char* at = text;
  if (bits >> 63 != 0) *at++ = '-';
  at += testref::ExactIntegerTextInto((bits & 0xFFFFFFFFFFFFFu) | std::uint64_t{1} << 52, exponent, at);
  if (digits > 0) {
    *at++ = '.';
    at = std::fill_n(at, digits, '0');
  }
  return static_cast<std::size_t>(at - text);
}

// Every 97th also reads back as std::from_chars reads printf's text.
TEST_F(DecimalProof, RandomDoublesAtEveryPrecisionAsPrintfInIndianGroupsOfDevanagariDigits) {
  constexpr std::uint64_t kValues = 100'000'000;
  const auto formatter = std::make_unique<Formatter<char16_t>>(
      Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966').WithMinusSign(U"\u2212"));
  const testref::DecimalReferenceWriter<char16_t> reference(formatter->GetStyle());
  const Parser<char16_t> parser(formatter->GetStyle());
  const std::uint64_t count = kValues / stride_;
  testref::Mismatches mismatches;
  const std::uint64_t checked = testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    char text[400];
    for (std::uint64_t i = first; i < last; ++i) {
      const std::uint64_t index = i * stride_;
      const double value = RandomDouble(index);
      const int digits = static_cast<int>(index % 18);
      const std::size_t length = DoubleAtDigits(value, digits, text);
      if (index % kPrintfSample != 0) {
        Compare(*formatter, reference, Fixed(value, digits), std::string_view(text, length), mismatches, "double",
                index);
        continue;
      }
      ExpectPrintfAgrees(value, digits, std::string_view(text, length), mismatches, "double", index);
      char16_t got[Formatter<char16_t>::kBufferLengthForAnyStyle<Fixed<double>>];
      const std::u16string_view written = Compare(*formatter, reference, Fixed(value, digits),
                                                  std::string_view(text, length), mismatches, "double", index, got);
      double nearest = 0;
      std::from_chars(text, text + length, nearest);
      ExpectReadBack(parser, written, nearest, mismatches, "double at digits", index);
    }
  });
  EXPECT_EQ(checked, count);
}

// The hard doubles of the shortest digits, each with the same reference as
// every float's: the first and last significands of every binade (the
// first has its nearer neighbour below), powers of ten and their
// neighbours, and the two doubles on either side of a decimal with few
// digits that lies exactly halfway between them (m 10^j for odd m with
// m 5^j between 2^53 and 2^54: the even one of the two reads it back, so
// that it is the shortest digits of that one only).
std::vector<double> HardShortestDoubles() {
  std::vector<double> values;
  for (std::uint64_t exponent = 0; exponent < 0x7FF; ++exponent) {
    for (const std::uint64_t significand :
         {0ULL, 1ULL, 2ULL, 3ULL, 1ULL << 51, (1ULL << 52) - 2, (1ULL << 52) - 1, 0x5555555555555ULL}) {
      if (exponent == 0 && significand == 0) continue;
      values.push_back(std::bit_cast<double>(exponent << 52 | significand));
    }
  }
  for (int power = -323; power <= 308; ++power) {
    const double value = std::strtod(("1e" + std::to_string(power)).c_str(), nullptr);
    values.insert(values.end(), {value, std::nextafter(value, 0.0), std::nextafter(value, INFINITY)});
  }
  std::uint64_t fives = 1;
  for (int j = 0; j <= 22; ++j, fives *= 5) {
    const std::uint64_t lowest = ((std::uint64_t{1} << 53) + fives - 1) / fives;
    const std::uint64_t highest = ((std::uint64_t{1} << 54) - 1) / fives;
    const std::uint64_t step = std::max<std::uint64_t>(1, (highest - lowest) / 64);
    for (std::uint64_t m = lowest | 1; m <= highest; m += 2 * step) {
      // m 10^j = (2c + 1) 2^j: c 2^(j + 1) and (c + 1) 2^(j + 1).
      const std::uint64_t c = (m * fives - 1) / 2;
      values.push_back(std::ldexp(static_cast<double>(c), j + 1));
      values.push_back(std::ldexp(static_cast<double>(c + 1), j + 1));
    }
  }
  return values;
}

// Every double here with its shortest text against std::to_chars' and its
// negative as the minus sign and that text: 10^8 of random bits over
// every exponent, then the hard ones above; each text reads back as its
// double.
TEST_F(DecimalProof, RandomAndHardDoublesShortestAsToChars) {
  constexpr std::uint64_t kRandomValues = 100'000'000;
  const auto formatter = std::make_unique<Formatter<char>>(Style().WithSeparator(U'\u202F').WithDecimalSeparator(U','));
  const testref::DecimalReferenceWriter<char> reference(formatter->GetStyle());
  const Parser<char> parser(formatter->GetStyle());
  const std::vector<double> hard = HardShortestDoubles();
  const std::uint64_t randomCount = kRandomValues / stride_;
  const std::uint64_t count = randomCount + hard.size();
  testref::Mismatches mismatches;
  const std::uint64_t checked = testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    char text[400];
    char got[Formatter<char>::kBufferLengthForAnyStyle<double>];
    for (std::uint64_t i = first; i < last; ++i) {
      const double value = i < randomCount ? std::fabs(std::bit_cast<double>(testref::Mix(i * stride_ + 271828)))
                                           : hard[static_cast<std::size_t>(i - randomCount)];
      char shortest[64];
      const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
      const std::size_t length =
          testref::PositionalInto(std::string_view(shortest, static_cast<std::size_t>(end - shortest)), text);
      const std::string_view written =
          Compare(*formatter, reference, value, std::string_view(text, length), mismatches, "shortest double", i, got);
      ExpectMinusAndMagnitude(*formatter, -value, written, std::isnan(value), mismatches,
                              static_cast<std::uint32_t>(i));
      ExpectReadBack(parser, written, value, mismatches, "shortest double", i);
    }
  });
  EXPECT_EQ(checked, count);
}

// 64-bit units of every length at every scale, with the extremes, in UTF-32
// with a listed grouping.
TEST_F(DecimalProof, RandomInt64AndUint64AtEveryScale) {
  constexpr std::uint64_t kValues = 100'000'000;
  const int sizes[] = {2, 2, 2, 3};
  const auto formatter = std::make_unique<Formatter<char32_t>>(
      Style().WithGroupSizes(grouping::GroupSizes::FromList(sizes, true, 2)).WithDecimalSeparator(U'\u066B'));
  const testref::DecimalReferenceWriter<char32_t> reference(formatter->GetStyle());
  const std::uint64_t count = kValues / stride_;
  testref::Mismatches mismatches;
  const std::uint64_t checked = testref::CheckInParallel(count, [&](std::uint64_t first, std::uint64_t last) {
    char text[64];
    for (std::uint64_t i = first; i < last; ++i) {
      const std::uint64_t index = i * stride_;
      const int scale = static_cast<int>(index % 19);
      const std::uint64_t extreme = index / 19 % 1000;
      auto signedUnits = extreme == 0   ? INT64_MIN
                         : extreme == 1 ? INT64_MAX
                                        : testref::RandomValue<std::int64_t>(index);
      const bool negative = signedUnits < 0;
      const std::uint64_t magnitude =
          negative ? 0 - static_cast<std::uint64_t>(signedUnits) : static_cast<std::uint64_t>(signedUnits);
      std::size_t length = testref::ScaledTextInto(magnitude, negative, scale, text);
      Compare(*formatter, reference, Scaled(signedUnits, scale), std::string_view(text, length), mismatches, "int64",
              index);

      const std::uint64_t units = extreme == 2 ? UINT64_MAX : testref::RandomValue<std::uint64_t>(index);
      length = testref::ScaledTextInto(units, false, scale, text);
      Compare(*formatter, reference, Scaled(units, scale), std::string_view(text, length), mismatches, "uint64", index);
    }
  });
  EXPECT_EQ(checked, count);
}

}  // namespace
