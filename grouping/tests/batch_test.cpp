// The batch writer: every path this processor runs writes, for every style
// and code unit type, exactly the texts Formatter::Write writes, with its
// `between` units and ends; the room it publishes suffices on exact-size
// heap buffers (which the address sanitizer guards), and less room gives
// whole texts and value_too_large. The layouts of the 64-byte permutation
// path are also checked by a scalar model of that permutation, so that a
// processor without it still proves its tables.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "grouping/batch.h"
#include "support/random_values.h"
#include "support/styles.h"

namespace {

using grouping::BatchPath;
using grouping::BatchWriter;
using grouping::Formatter;
using grouping::Style;

constexpr BatchPath kPaths[] = {BatchPath::Scalar, BatchPath::Avx2, BatchPath::Avx512};

const char* PathName(BatchPath path) {
  return path == BatchPath::Avx512 ? "avx512" : path == BatchPath::Avx2 ? "avx2" : "scalar";
}

// The texts joined by `between`, and each text's end, as Write makes them.
template <typename CharT, typename Int>
std::basic_string<CharT> Joined(const Formatter<CharT>& formatter, std::span<const Int> values,
                                std::basic_string_view<CharT> between, std::vector<std::size_t>* ends = nullptr) {
  std::basic_string<CharT> text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text.append(between);
    text.append(formatter.ToString(values[i]));
    if (ends != nullptr) ends->push_back(text.size());
  }
  return text;
}

// A text's bytes, which GoogleTest prints for every code unit type.
template <typename CharT>
std::string Bytes(std::basic_string_view<CharT> text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(CharT)};
}

// Values of every length and sign, with the type's limits and zero first.
template <typename Int>
std::vector<Int> SomeValues(std::size_t count, std::uint64_t seed) {
  std::vector<Int> values = {std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), Int{0}, Int{9}, Int{10}};
  for (std::uint64_t i = 0; values.size() < count; ++i) values.push_back(testref::RandomValue<Int>(seed + i));
  return values;
}

// Writes `values` with `writer` into a buffer of exactly its published
// room and checks text, count and ends against Write's, and that no store
// lands in the guard units after the room (which the sanitizers would see
// natively, but an emulator running these tests would not).
template <typename CharT, typename Int>
void ExpectWritesAsWrite(const BatchWriter<CharT>& writer, const std::vector<Int>& values,
                         std::basic_string_view<CharT> between) {
  std::vector<std::size_t> expectedEnds;
  const std::basic_string<CharT> expected = Joined<CharT, Int>(writer.GetFormatter(), values, between, &expectedEnds);
  const std::size_t room = writer.template RoomFor<Int>(values.size(), between.size());
  constexpr std::size_t kGuard = 256;
  constexpr auto kUntouched = CharT(0x5A);
  std::vector<CharT> buffer(room + kGuard, kUntouched);
  std::vector<std::size_t> ends(values.size());
  const auto result = writer.Write(values, std::span<CharT>(buffer.data(), room), {.between = between, .ends = ends});
  ASSERT_TRUE(result);
  EXPECT_EQ(result.count, values.size());
  EXPECT_EQ(Bytes(std::basic_string_view<CharT>(buffer.data(), result.ptr)), Bytes<CharT>(expected));
  EXPECT_EQ(ends, expectedEnds);
  EXPECT_EQ(std::count(buffer.begin() + static_cast<std::ptrdiff_t>(room), buffer.end(), kUntouched),
            static_cast<std::ptrdiff_t>(kGuard))
      << "a store past the published room";
}

template <typename CharT>
void CheckEveryStyleOnEveryPath() {
  const CharT semicolon[] = {CharT(';')};
  const CharT longBetween[] = {CharT('"'), CharT(','), CharT('"')};
  const std::basic_string<CharT> veryLong(100, CharT('|'));  // longer than any vector store
  const std::basic_string_view<CharT> betweens[] = {{}, {semicolon, 1}, {longBetween, 3}, veryLong};
  for (const testref::NamedStyle& style : testref::TestStyles()) {
    for (BatchPath path : kPaths) {
      if (!grouping::BatchPathRuns(path)) continue;
      const auto writer = std::make_unique<BatchWriter<CharT>>(style.style, path);
      SCOPED_TRACE(std::string(style.name) + " on " + PathName(path) + ", taken: " + PathName(writer->Path()));
      std::uint64_t seed = 0;
      for (std::basic_string_view<CharT> between : betweens) {
        ExpectWritesAsWrite(*writer, SomeValues<std::int64_t>(300, seed += 1000), between);
        ExpectWritesAsWrite(*writer, SomeValues<std::uint64_t>(300, seed += 1000), between);
        ExpectWritesAsWrite(*writer, SomeValues<std::int32_t>(300, seed += 1000), between);
        ExpectWritesAsWrite(*writer, SomeValues<std::uint32_t>(100, seed += 1000), between);
        ExpectWritesAsWrite(*writer, SomeValues<std::int16_t>(100, seed += 1000), between);
        ExpectWritesAsWrite(*writer, SomeValues<std::uint16_t>(100, seed += 1000), between);
        ExpectWritesAsWrite(*writer, SomeValues<std::uint8_t>(100, seed += 1000), between);
        ExpectWritesAsWrite(*writer, SomeValues<signed char>(100, seed += 1000), between);
      }
    }
  }
}

TEST(Batch, EveryStyleAndWidthOnEveryPathWritesWhatWriteWritesIntoUtf8) {
  CheckEveryStyleOnEveryPath<char>();
  CheckEveryStyleOnEveryPath<char8_t>();
}
TEST(Batch, EveryStyleAndWidthOnEveryPathWritesWhatWriteWritesIntoUtf16) { CheckEveryStyleOnEveryPath<char16_t>(); }
TEST(Batch, EveryStyleAndWidthOnEveryPathWritesWhatWriteWritesIntoUtf32) {
  CheckEveryStyleOnEveryPath<char32_t>();
  CheckEveryStyleOnEveryPath<wchar_t>();
}

// The places where the vector paths cut a magnitude into blocks: every
// power of ten and its neighbours, and the powers of two around the halves
// of 64 bits and the 52-bit multiplies, with both signs, in batches whose
// values sit in every position of the vector paths' groups of eight.
TEST(Batch, BlockBoundariesOnEveryPathWriteWhatWriteWrites) {
  std::vector<std::uint64_t> magnitudes;
  for (std::uint64_t power = 1;; power *= 10) {
    magnitudes.insert(magnitudes.end(), {power - 1, power, power + 1});
    if (power > UINT64_MAX / 10) break;
  }
  for (unsigned bits : {31u, 32u, 33u, 51u, 52u, 53u, 59u, 63u})
    magnitudes.insert(magnitudes.end(), {(std::uint64_t{1} << bits) - 1, std::uint64_t{1} << bits});
  magnitudes.push_back(UINT64_MAX);
  // Eight rounds of an odd number of values each: every value in every
  // position of a group of eight.
  std::vector<std::uint64_t> unsignedValues;
  std::vector<std::int64_t> signedValues;
  for (int round = 0; round < 8; ++round) {
    unsignedValues.insert(unsignedValues.end(), magnitudes.begin(), magnitudes.end());
    signedValues.push_back(7);
    for (std::uint64_t m : magnitudes) {
      signedValues.push_back(static_cast<std::int64_t>(m));
      signedValues.push_back(static_cast<std::int64_t>(0 - m));
    }
  }
  ASSERT_EQ(magnitudes.size() % 2, 1u);
  const Style& style = testref::TestStyleNamed("comma");
  for (BatchPath path : kPaths) {
    if (!grouping::BatchPathRuns(path)) continue;
    SCOPED_TRACE(PathName(path));
    const auto writer = std::make_unique<BatchWriter<char>>(style, path);
    ExpectWritesAsWrite(*writer, unsignedValues, std::string_view());
    ExpectWritesAsWrite(*writer, signedValues, std::string_view());
  }
}

// Which styles the vector paths take: digits that differ in one byte, and
// texts of at most 128 bytes; the rest go the scalar way on every path.
TEST(Batch, VectorPathsTakeTheStylesTheirTablesHold) {
  struct Case {
    const char* style;
    bool utf8;
    bool utf16;
    bool utf32;
  };
  const Case cases[] = {
      {"comma", true, true, true},
      {"indian_devanagari", true, true, true},
      {"supplementary_separator", true, true, true},
      {"adlam_astral_digits_and_separator", true, true, true},
      // 20 four-byte digits and 19 four-byte separators: 156 bytes.
      {"ones_astral", false, false, false},
  };
  for (BatchPath path : {BatchPath::Avx2, BatchPath::Avx512}) {
    if (!grouping::BatchPathRuns(path)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.style) + " on " + PathName(path));
      const Style& style = testref::TestStyleNamed(c.style);
      EXPECT_EQ(std::make_unique<BatchWriter<char>>(style, path)->Path() == path, c.utf8);
      EXPECT_EQ(std::make_unique<BatchWriter<char16_t>>(style, path)->Path() == path, c.utf16);
      EXPECT_EQ(std::make_unique<BatchWriter<char32_t>>(style, path)->Path() == path, c.utf32);
    }
  }
}

#if GROUPING_X86_VECTOR_WRITERS
// The vector writers' own digit bytes of a value.
GROUPING_TARGET_AVX2 void StoreDigitsOf(std::int64_t value, std::uint8_t (&bytes)[64]) {
  const __m256i digits = grouping::detail::simd::DigitsOf(grouping::detail::simd::SplitMagnitude(value));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), digits);
}
#endif

// The 64-byte permutation path's tables, proven on any processor: each
// text made as that path makes it (byte j is digit byte sources[j] of the
// digit vector plus addends[j]) against Write, from the vector writers'
// own digit bytes where the processor runs them, else from digits placed
// where those bytes put them.
template <typename CharT>
void CheckPermutationModel() {
  namespace simd = grouping::detail::simd;
  for (const testref::NamedStyle& style : testref::TestStyles()) {
    SCOPED_TRACE(style.name);
    const auto layouts =
        std::make_unique<simd::TextLayouts>(simd::MakeTextLayouts<CharT>(style.style, simd::Shuffle::Whole));
    if (!layouts->fits) continue;
    const Formatter<CharT> formatter(style.style);
    for (std::uint64_t i = 0; i < 20000; ++i) {
      const auto value = testref::RandomValue<std::int64_t>(i);
      const bool negative = value < 0;
      std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
      std::uint8_t digits[64] = {};
      int leadingZeros = simd::kDigits - 1;
      for (int d = simd::kDigits - 1; d >= 0; --d, magnitude /= 10) {
        digits[simd::DigitByte(d)] = static_cast<std::uint8_t>(magnitude % 10);
        if (magnitude % 10 != 0) leadingZeros = d;
      }
#if GROUPING_X86_VECTOR_WRITERS
      if (grouping::BatchPathRuns(BatchPath::Avx2)) StoreDigitsOf(value, digits);
#endif
      const int layout = simd::LayoutIndex(leadingZeros, negative);
      std::basic_string<CharT> text(layouts->length[layout] / sizeof(CharT), CharT());
      std::uint8_t bytes[simd::kRowBytes];
      for (std::size_t j = 0; j < layouts->length[layout]; ++j)
        bytes[j] = static_cast<std::uint8_t>(digits[layouts->rows[layout][0][j] & 63] + layouts->rows[layout][1][j]);
      std::memcpy(text.data(), bytes, layouts->length[layout]);
      ASSERT_EQ(Bytes<CharT>(text), Bytes<CharT>(formatter.ToString(value))) << value;
    }
  }
}

TEST(Batch, PermutationTablesMakeWhatWriteWrites) {
  CheckPermutationModel<char>();
  CheckPermutationModel<char16_t>();
  CheckPermutationModel<char32_t>();
}

// Less room than published: whole texts while they fit, the count, and
// value_too_large; the rest written by a second call from the count, into
// the rest of the buffer, gives the whole column. Every room from none to
// the text's own length, on exact-size heap buffers.
template <typename V>
void CheckTooLittleRoom(const std::vector<V>& values) {
  for (BatchPath path : kPaths) {
    if (!grouping::BatchPathRuns(path)) continue;
    for (const char* styleName : {"comma", "indian_devanagari"}) {
      const Style& style = testref::TestStyleNamed(styleName);
      const auto writer = std::make_unique<BatchWriter<char16_t>>(style, path);
      const std::u16string_view between = u", ";
      std::vector<std::size_t> expectedEnds;
      const std::u16string expected = Joined<char16_t, V>(writer->GetFormatter(), values, between, &expectedEnds);
      for (std::size_t room = 0; room <= expected.size(); ++room) {
        SCOPED_TRACE(std::string(styleName) + " on " + PathName(path) + ", room " + std::to_string(room));
        const auto buffer = std::make_unique<char16_t[]>(room);
        std::vector<std::size_t> ends(values.size(), 0);
        const auto result =
            writer->Write(values, std::span<char16_t>(buffer.get(), room), {.between = between, .ends = ends});
        std::size_t fit = 0;
        while (fit < values.size() && expectedEnds[fit] <= room) ++fit;
        ASSERT_EQ(result.count, fit);
        ASSERT_EQ(result.ec, fit == values.size() ? std::errc{} : std::errc::value_too_large);
        const std::size_t written = fit == 0 ? 0 : expectedEnds[fit - 1];
        ASSERT_EQ(std::u16string_view(buffer.get(), static_cast<std::size_t>(result.ptr - buffer.get())),
                  std::u16string_view(expected).substr(0, written));
        for (std::size_t i = 0; i < fit; ++i) EXPECT_EQ(ends[i], expectedEnds[i]);
        if (fit == values.size()) continue;
        // The rest, with the `between` in front of it written by the caller.
        const std::span<const V> rest(values.data() + fit, values.size() - fit);
        const std::size_t restRoom = writer->template RoomFor<V>(rest.size(), between.size());
        const auto restBuffer = std::make_unique<char16_t[]>(restRoom);
        const auto more = writer->Write(rest, std::span<char16_t>(restBuffer.get(), restRoom), {.between = between});
        ASSERT_TRUE(more);
        std::u16string whole(buffer.get(), result.ptr);
        if (fit > 0) whole += between;
        whole.append(restBuffer.get(), more.ptr);
        EXPECT_EQ(whole, expected);
      }
    }
  }
}

TEST(Batch, TooLittleRoomWritesWholeTextsAndTheCallAfterGoesOn) {
  CheckTooLittleRoom<std::int64_t>(
      {-1234567, 0, 42, std::numeric_limits<std::int64_t>::min(), 1000, 999999999999, -5, 123456789012345678});
  // Amounts the AVX2 path writes, with some it leaves to the scalar one
  // between them.
  using grouping::Fixed;
  using grouping::Scaled;
  CheckTooLittleRoom<Scaled<std::int64_t>>({{-123456789, 2},
                                            {0, 2},
                                            {-5, 2},
                                            {std::numeric_limits<std::int64_t>::min(), 2},
                                            {12345, 3},
                                            {99, 2},
                                            {100000000000000000, 2},
                                            {-42, 0},
                                            {123456, 2},
                                            {7, 2}});
  CheckTooLittleRoom<Fixed<double>>({{1234.5678, 2},
                                     {-0.005, 2},
                                     {std::nan(""), 2},
                                     {0.125, 2},
                                     {1e300, 2},
                                     {-0.0, 2},
                                     {99.995, 2},
                                     {1234.5678, 3},
                                     {5e-324, 2},
                                     {1e15, 2}});
}

// Columns of amounts (cents, rounded doubles, shortest doubles, floats):
// Write's texts on every path (the AVX2 one writes the cents and the
// doubles rounded to two digits, the scalar one the rest), in exactly the
// published room, and value by value when the room runs short.
template <typename CharT, typename V>
void CheckAmounts(const std::vector<V>& values) {
  for (BatchPath path : kPaths) {
    if (!grouping::BatchPathRuns(path)) continue;
    for (const char* styleName : {"comma", "indian_devanagari"}) {
      SCOPED_TRACE(std::string(styleName) + " on " + PathName(path));
      const auto writer = std::make_unique<BatchWriter<CharT>>(testref::TestStyleNamed(styleName), path);
      const CharT between[] = {CharT{';'}, CharT{' '}};
      const std::basic_string_view<CharT> separator(between, 2);
      std::vector<std::size_t> expectedEnds;
      const std::basic_string<CharT> expected =
          Joined<CharT, V>(writer->GetFormatter(), values, separator, &expectedEnds);
      const std::size_t room = writer->template RoomFor<V>(values.size(), separator.size());
      ASSERT_GE(room, expected.size());
      const auto buffer = std::make_unique<CharT[]>(room);
      std::vector<std::size_t> ends(values.size(), 0);
      const auto result =
          writer->Write(values, std::span<CharT>(buffer.get(), room), {.between = separator, .ends = ends});
      ASSERT_TRUE(result);
      EXPECT_EQ(Bytes(std::basic_string_view<CharT>(buffer.get(), static_cast<std::size_t>(result.ptr - buffer.get()))),
                Bytes(std::basic_string_view<CharT>(expected)));
      EXPECT_EQ(ends, expectedEnds);
      const std::size_t half = expected.size() / 2;
      const auto small = std::make_unique<CharT[]>(half);
      const auto part = writer->Write(values, std::span<CharT>(small.get(), half), {.between = separator});
      EXPECT_EQ(part.ec, std::errc::value_too_large);
      EXPECT_EQ(static_cast<std::size_t>(part.ptr - small.get()), part.count == 0 ? 0 : expectedEnds[part.count - 1]);
    }
  }
}

TEST(Batch, ColumnsOfAmountsWriteWhatWriteWrites) {
  std::vector<grouping::Scaled<std::int64_t>> cents;
  std::vector<grouping::Fixed<double>> fixed;
  std::vector<double> doubles;
  std::vector<float> floats;
  for (const std::int64_t units : SomeValues<std::int64_t>(500, 20261231)) {
    cents.emplace_back(units, 2);
    fixed.emplace_back(static_cast<double>(units) / 1000, 2);
    doubles.push_back(static_cast<double>(units) / 1000);
    floats.push_back(static_cast<float>(units) / 1000);
  }
  doubles.push_back(5e-324);
  doubles.push_back(-1.7976931348623157e308);
  CheckAmounts<char>(cents);
  CheckAmounts<char16_t>(cents);
  CheckAmounts<char32_t>(fixed);
  CheckAmounts<char>(doubles);
  CheckAmounts<char16_t>(floats);
}

// Amount columns' edges, for the AVX2 path's cents (two to a digit
// vector below 10^16 units, one above) and the amounts it leaves to the
// scalar path in the same call (other fraction digits, doubles that are
// not finite or whose cents pass 64 bits): each value once in every
// position of the writer's groups of four, on every path, in every test
// style and in styles of other decimal and fraction separators, into
// exactly the published room.
std::vector<std::int64_t> UnitsAroundPowersOfTen() {
  std::vector<std::int64_t> units = {0,
                                     1,
                                     -1,
                                     99,
                                     -99,
                                     100,
                                     -100,
                                     101,
                                     -101,
                                     std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
  for (std::int64_t power = 1000;; power *= 10) {
    for (const std::int64_t near : {power - 1, power, power + 1}) units.insert(units.end(), {near, -near});
    if (power > std::numeric_limits<std::int64_t>::max() / 10) break;
  }
  return units;
}

// `values` over and over, one more or fewer each round, so that every one
// sits in every position of a group of four.
template <typename V>
std::vector<V> InEveryPosition(const std::vector<V>& values) {
  std::vector<V> column;
  for (std::size_t round = 0; round < 4; ++round) {
    column.insert(column.end(), values.begin(), values.end());
    column.insert(column.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(round % values.size()));
  }
  return column;
}

std::vector<grouping::Scaled<std::int64_t>> EdgeCents() {
  std::vector<grouping::Scaled<std::int64_t>> cents;
  for (const std::int64_t units : UnitsAroundPowersOfTen()) cents.emplace_back(units, 2);
  // Amounts the vector path leaves, among its own.
  cents.emplace_back(12345, 3);
  cents.emplace_back(-12345, 0);
  cents.emplace_back(std::numeric_limits<std::int64_t>::min(), 18);
  for (std::uint64_t i = 0; i < 600; ++i) cents.emplace_back(testref::RandomValue<std::int64_t>(i), 2);
  // Units the vector path cuts by 10^8 from an estimate one short (one in
  // twenty below 10^16) or exact: about the largest quotients, about 2^32
  // (where the magnitude's halves meet), and spread below 10^16 with
  // either sign.
  for (const std::int64_t units : {9999999900000000, 9999999899999999, 9999999800000000, 4294967295, 4294967296}) {
    cents.emplace_back(units, 2);
    cents.emplace_back(-units, 2);
  }
  for (std::uint64_t i = 0; i < 600; ++i)
    cents.emplace_back(testref::RandomValue<std::int64_t>(i) % 10000000000000000, 2);
  return cents;
}

std::vector<grouping::Fixed<double>> EdgeDoubles() {
  using grouping::Fixed;
  using grouping::Rounding;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,
                           -0.0,
                           0.005,
                           -0.005,
                           0.015,
                           0.025,
                           0.125,
                           -0.125,
                           0.994999999999999,
                           0.995,
                           -0.995,
                           1.005,
                           99.995,
                           1e15,
                           1e15 + 0.25,
                           -999999999999999.9,
                           9.999999999999998e13,
                           1e14,
                           1e16,
                           1.8446744073709550e17,
                           1.8446744073709552e19,
                           -1.8446744073709552e19,
                           1e300,
                           5e-324,
                           -5e-324,
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           std::nan(""),
                           -std::nan(""),
                           kInfinity,
                           -kInfinity};
  std::vector<Fixed<double>> doubles;
  for (const double value : values) {
    doubles.emplace_back(value, 2);
    doubles.emplace_back(value, 0);
    doubles.emplace_back(value, 2, Rounding::Up);
  }
  doubles.emplace_back(0.125, 3);
  doubles.emplace_back(0.005, 2, Rounding::HalfUp);
  doubles.emplace_back(-0.005, 2, Rounding::Floor);
  doubles.emplace_back(1e-20, 2, Rounding::Ceiling);
  for (std::uint64_t i = 0; i < 600; ++i) {
    const auto units = static_cast<double>(testref::RandomValue<std::int64_t>(i) >> 8);
    doubles.emplace_back(units / 100 + static_cast<double>(i % 11) * 0.001, 2);
  }
  return doubles;
}

// Doubles the AVX2 path rounds four at a time (two digits, ties to even,
// below 10^14): the ties (an integer and 1/8, 3/8, 5/8 or 7/8, the only
// binary fractions that end in a half cent), their neighbours, the bound,
// the smallest magnitudes, and random bits of every exponent up to it.
std::vector<grouping::Fixed<double>> TwoDigitDoubles(std::size_t randomCount) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.005,
                                -0.005,
                                0.015,
                                0.0049999999999999999,
                                0.125,
                                0.375,
                                0.625,
                                0.875,
                                -0.125,
                                1.125,
                                2.375,
                                99.995,
                                1e13 + 0.125,
                                1e13 + 0.375,
                                8796093022207.875,
                                std::nextafter(1e14, 0.0),
                                1e14,
                                -1e14,
                                9.99999999999999e13,
                                4.8828125e-4,
                                std::nextafter(4.8828125e-4, 1.0),
                                5e-324,
                                -5e-324,
                                std::numeric_limits<double>::min(),
                                1e15,
                                std::nan(""),
                                std::numeric_limits<double>::infinity()};
  for (const double tie : {0.125, 0.375, 0.625, 0.875}) {
    for (std::uint64_t i = 0; i < 40; ++i) {
      const double value = static_cast<double>(testref::RandomValue<std::int64_t>(i) % 10000000000000) + tie;
      values.insert(values.end(), {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)});
    }
  }
  for (std::uint64_t i = 0; i < randomCount; ++i) {
    const std::uint64_t bits = testref::Mix(i + 4242);
    // Exponents up to 10^14's (2^46), and a few past it.
    const std::uint64_t exponent = bits % 1100;
    values.push_back(std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFF) | exponent << 52));
  }
  std::vector<grouping::Fixed<double>> doubles;
  doubles.reserve(values.size());
  for (const double value : values) doubles.emplace_back(value, 2);
  return doubles;
}

TEST(Batch, TwoDigitDoublesOnEveryPathRoundAsWriteRoundsThem) {
  const auto doubles = InEveryPosition(TwoDigitDoubles(50000));
  for (const char* styleName : {"comma", "indian_devanagari"}) {
    for (BatchPath path : kPaths) {
      if (!grouping::BatchPathRuns(path)) continue;
      SCOPED_TRACE(std::string(styleName) + " on " + PathName(path));
      const auto writer = std::make_unique<BatchWriter<char>>(testref::TestStyleNamed(styleName), path);
      ExpectWritesAsWrite(*writer, doubles, std::string_view());
    }
  }
}

template <typename CharT>
void CheckEdgeAmountsInEveryStyle() {
  std::vector<testref::NamedStyle> styles = testref::TestStyles();
  styles.push_back({"decimal_comma", Style().WithSeparator(U'\u202F').WithDecimalSeparator(U',')});
  styles.push_back(
      {"arabic_decimal", Style().WithSeparator(U'\u066C').WithZeroDigit(U'\u0660').WithDecimalSeparator(U'\u066B')});
  styles.push_back({"fraction_in_ones", Style().WithFractionSeparator(U'\u2009', 1)});
  const auto cents = InEveryPosition(EdgeCents());
  const auto doubles = InEveryPosition(EdgeDoubles());
  const auto twoDigitDoubles = InEveryPosition(TwoDigitDoubles(400));
  std::vector<grouping::Scaled<std::int32_t>> narrowCents;
  for (const std::int64_t units : UnitsAroundPowersOfTen())
    narrowCents.emplace_back(static_cast<std::int32_t>(units), 2);
  const std::vector<grouping::Scaled<std::uint64_t>> unsignedCents = {
      {0, 2}, {99, 2}, {std::numeric_limits<std::uint64_t>::max(), 2}, {9999999999999999, 2}, {10000000000000000, 2}};
  const CharT semicolon[] = {CharT(';')};
  const std::basic_string<CharT> veryLong(40, CharT('|'));
  const std::basic_string_view<CharT> betweens[] = {{}, {semicolon, 1}, veryLong};
  for (const testref::NamedStyle& style : styles) {
    for (BatchPath path : kPaths) {
      if (!grouping::BatchPathRuns(path)) continue;
      const auto writer = std::make_unique<BatchWriter<CharT>>(style.style, path);
      SCOPED_TRACE(std::string(style.name) + " on " + PathName(path) + ", taken: " + PathName(writer->Path()));
      for (std::basic_string_view<CharT> between : betweens) {
        ExpectWritesAsWrite(*writer, cents, between);
        ExpectWritesAsWrite(*writer, doubles, between);
        ExpectWritesAsWrite(*writer, twoDigitDoubles, between);
        ExpectWritesAsWrite(*writer, InEveryPosition(narrowCents), between);
        ExpectWritesAsWrite(*writer, InEveryPosition(unsignedCents), between);
      }
    }
  }
}

TEST(Batch, EdgeAmountsOnEveryPathWriteWhatWriteWritesIntoUtf8) { CheckEdgeAmountsInEveryStyle<char>(); }
TEST(Batch, EdgeAmountsOnEveryPathWriteWhatWriteWritesIntoUtf16) { CheckEdgeAmountsInEveryStyle<char16_t>(); }
TEST(Batch, EdgeAmountsOnEveryPathWriteWhatWriteWritesIntoUtf32) { CheckEdgeAmountsInEveryStyle<char32_t>(); }

// The published room is enough for the longest texts, back to back, on
// exact-size heap buffers: the address sanitizer stops any store past it.
TEST(Batch, PublishedRoomHoldsTheLongestTexts) {
  for (BatchPath path : kPaths) {
    if (!grouping::BatchPathRuns(path)) continue;
    for (const testref::NamedStyle& style : testref::TestStyles()) {
      SCOPED_TRACE(std::string(style.name) + " on " + PathName(path));
      const auto writer = std::make_unique<BatchWriter<char>>(style.style, path);
      for (std::size_t count : {1u, 2u, 3u, 17u, 64u}) {
        ExpectWritesAsWrite(*writer, std::vector<std::int64_t>(count, std::numeric_limits<std::int64_t>::min()),
                            std::string_view(";"));
        ExpectWritesAsWrite(*writer, std::vector<std::uint64_t>(count, std::numeric_limits<std::uint64_t>::max()),
                            std::string_view());
        ExpectWritesAsWrite(*writer, std::vector<std::int32_t>(count, std::numeric_limits<std::int32_t>::min()),
                            std::string_view("\n"));
      }
    }
  }
}

TEST(Batch, RefusesEndsWithoutRoomForEveryValueAndTakesEmptyColumns) {
  const auto owner = std::make_unique<BatchWriter<char>>();
  const BatchWriter<char>& writer = *owner;
  const std::vector<int> values = {1, 2, 3};
  char buffer[64];
  std::vector<std::size_t> ends(2);
  const auto refused = writer.Write(values, buffer, {.ends = ends});
  EXPECT_EQ(refused, (grouping::BatchResult<char>{buffer, 0, std::errc::invalid_argument}));
  const auto none = writer.Write(std::vector<int>(), buffer);
  EXPECT_EQ(none, (grouping::BatchResult<char>{buffer, 0, std::errc{}}));
  const auto noRoom = writer.Write(values, std::span<char>());
  EXPECT_EQ(noRoom.count, 0u);
  EXPECT_EQ(noRoom.ec, std::errc::value_too_large);
  EXPECT_EQ(writer.RoomFor<int>(0), 0u);
  EXPECT_EQ(writer.RoomFor<std::int64_t>(std::numeric_limits<std::size_t>::max() / 4),
            std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(writer.RoomFor<std::int64_t>(2, std::numeric_limits<std::size_t>::max()),
            std::numeric_limits<std::size_t>::max());
}

#if !defined(_WIN32)
// The environment variable lowers the path, never raises it, and an
// unknown name leaves the best.
TEST(Batch, EnvironmentLowersThePath) {
  const BatchPath best = grouping::detail::FindBestBatchPath();
  struct Case {
    const char* setting;
    BatchPath wanted;
  };
  const Case cases[] = {
      {"scalar", BatchPath::Scalar}, {"avx2", BatchPath::Avx2}, {"avx512", BatchPath::Avx512}, {"fastest", best}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ASSERT_EQ(setenv("GROUPING_BATCH_PATH", c.setting, 1), 0);
    EXPECT_EQ(grouping::detail::FindBestBatchPath(), c.wanted <= best ? c.wanted : best);
  }
  unsetenv("GROUPING_BATCH_PATH");
  EXPECT_EQ(grouping::detail::FindBestBatchPath(), best);
}
#endif

// One writer, many threads: each writes what one thread writes alone.
TEST(Batch, SharedByThreadsWritesWhatOneThreadWrites) {
  static const BatchWriter<char> writer(testref::TestStyles()[1].style);
  const std::vector<std::int64_t> values = SomeValues<std::int64_t>(5000, 7);
  const std::string expected = Joined<char, std::int64_t>(writer.GetFormatter(), values, ",");
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      std::vector<char> buffer(writer.RoomFor<std::int64_t>(values.size(), 1));
      for (int round = 0; round < 20; ++round) {
        const auto result = writer.Write(values, buffer, {.between = ","});
        if (!result || std::string_view(buffer.data(), result.ptr) != expected) ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
