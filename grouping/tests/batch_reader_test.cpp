// The column reader: on every path, for every style, code unit type and
// mode, it reads what Parse reads text by text (the texts split at
// `between` by std::basic_string_view::find, or cut at their ends), with
// the same first failure, the values before it read and the rest
// untouched; the vector path's checks of a written text agree with the
// scalar path's over every one-unit change of a column; and the refusals:
// a short span of values, ends that do not fit the texts, and a `between`
// that a text may hold.
#include <gtest/gtest.h>

#include <algorithm>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "grouping/batch.h"
#include "grouping/batch_reader.h"
#include "grouping/decimal.h"
#include "grouping/parse.h"
#include "support/random_values.h"
#include "support/styles.h"

namespace {

using grouping::BatchPath;
using grouping::BatchReader;
using grouping::BatchReadError;
using grouping::BatchReadResult;
using grouping::BatchWriter;
using grouping::ParseMode;
using grouping::Scaled;
using grouping::Style;

constexpr BatchPath kPaths[] = {BatchPath::Scalar, BatchPath::Avx2};
constexpr ParseMode kModes[] = {ParseMode::Strict, ParseMode::Lenient};

template <typename CharT>
using Text = std::basic_string_view<CharT>;

template <typename CharT>
std::basic_string<CharT> Units(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

template <typename V>
bool Same(const V& a, const V& b) {
  if constexpr (grouping::detail::kIsScaled<V>) {
    return a.Units() == b.Units() && a.FractionDigits() == b.FractionDigits();
  } else {
    return a == b;
  }
}

template <typename V>
V Untouched(std::size_t i) {
  if constexpr (grouping::detail::kIsScaled<V>) {
    return V(static_cast<decltype(V(0, 0).Units())>(i * 7 + 3), 2);
  } else {
    return static_cast<V>(i * 7 + 3);
  }
}

// What Parse makes of the texts one by one, as a column reader reports it.
template <typename CharT, typename V>
BatchReadResult<CharT> ParseEach(const grouping::Parser<CharT>& parser, const std::vector<Text<CharT>>& texts,
                                 const CharT* end, std::vector<V>& values) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i == values.size()) return {texts[i].data(), i, std::errc::value_too_large, BatchReadError::Room};
    const auto read = parser.Parse(texts[i], values[i]);
    if (!read) return {read.ptr, i, read.ec, BatchReadError::Text};
  }
  return {end, texts.size(), std::errc{}, BatchReadError::None};
}

template <typename CharT>
std::vector<Text<CharT>> Split(Text<CharT> line, Text<CharT> between) {
  std::vector<Text<CharT>> texts;
  if (line.empty()) return texts;
  for (std::size_t from = 0;;) {
    const std::size_t at = line.find(between, from);
    texts.push_back(line.substr(from, at == Text<CharT>::npos ? Text<CharT>::npos : at - from));
    if (at == Text<CharT>::npos) return texts;
    from = at + between.size();
  }
}

template <typename CharT>
std::string Offset(const BatchReadResult<CharT>& result, const CharT* front) {
  return "count " + std::to_string(result.count) + ", error " + std::to_string(static_cast<int>(result.error)) +
         ", ec " + std::to_string(static_cast<int>(result.ec)) + ", at " +
         (result.ptr == nullptr ? std::string("null") : std::to_string(result.ptr - front));
}

// The reader's result and values against Parse's, from the same values
// before the read.
template <typename CharT, typename V>
void ExpectSameRead(const BatchReadResult<CharT>& got, const std::vector<V>& gotValues,
                    const BatchReadResult<CharT>& expected, const std::vector<V>& expectedValues, const CharT* front) {
  EXPECT_EQ(Offset(got, front), Offset(expected, front));
  for (std::size_t i = 0; i < gotValues.size(); ++i)
    if (!Same(gotValues[i], expectedValues[i])) {
      ADD_FAILURE() << "value " << i << " differs from Parse's";
      return;
    }
}

template <typename CharT, typename V>
void ExpectDelimitedAsParse(const BatchReader<CharT>& reader, Text<CharT> line, Text<CharT> between,
                            std::vector<V> initial) {
  std::vector<V> expectedValues = initial;
  const auto expected = ParseEach(reader.GetParser(), Split(line, between), line.data() + line.size(), expectedValues);
  const auto got = reader.ReadDelimited(line, between, initial);
  ExpectSameRead(got, initial, expected, expectedValues, line.data());
}

template <typename CharT, typename V>
void ExpectAtEndsAsParse(const BatchReader<CharT>& reader, Text<CharT> texts, const std::vector<std::size_t>& ends,
                         Text<CharT> between, std::vector<V> initial) {
  // The texts up to the first whose `between` is not there.
  std::vector<Text<CharT>> pieces;
  std::size_t start = 0;
  for (; pieces.size() < ends.size(); start = ends[pieces.size() - 1] + between.size()) {
    if (!pieces.empty() && texts.substr(ends[pieces.size() - 1], between.size()) != between) break;
    pieces.push_back(texts.substr(start, ends[pieces.size()] - start));
  }
  std::vector<V> expectedValues = initial;
  const CharT* const end = texts.data() + (ends.empty() ? 0 : ends.back());
  auto expected = ParseEach(reader.GetParser(), pieces, end, expectedValues);
  if (expected && pieces.size() < ends.size())
    expected = {texts.data() + ends[pieces.size() - 1], pieces.size(), std::errc::invalid_argument,
                BatchReadError::Layout};
  const auto got = reader.ReadAtEnds(std::span<const CharT>(texts.data(), texts.size()), ends, initial, between);
  ExpectSameRead(got, initial, expected, expectedValues, texts.data());
}

template <typename V>
std::vector<V> Initial(std::size_t count) {
  std::vector<V> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(Untouched<V>(i));
  return values;
}

// Values of every length and sign, with the type's limits and zero first.
template <typename Int>
std::vector<Int> SomeValues(std::size_t count, std::uint64_t seed) {
  std::vector<Int> values = {std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), Int{0}, Int{9}, Int{10}};
  for (std::uint64_t i = 0; values.size() < count; ++i) values.push_back(testref::RandomValue<Int>(seed + i));
  return values;
}

// A column the writer writes of `written`, read into values of type V
// (Int's texts into a narrower V fail where they do not fit): with ends,
// and delimited by `between`.
template <typename V, typename CharT, typename Written>
void CheckColumn(const BatchWriter<CharT>& writer, const BatchReader<CharT>& reader,
                 const std::vector<Written>& written, Text<CharT> between) {
  std::vector<CharT> room(writer.template RoomFor<Written>(written.size(), between.size()));
  std::vector<std::size_t> ends(written.size());
  const auto result = writer.Write(written, room, {.between = between, .ends = ends});
  ASSERT_TRUE(result);
  const Text<CharT> line(room.data(), static_cast<std::size_t>(result.ptr - room.data()));
  ExpectDelimitedAsParse<CharT, V>(reader, line, between, Initial<V>(written.size()));
  ExpectAtEndsAsParse<CharT, V>(reader, Text<CharT>(room.data(), room.size()), ends, between,
                                Initial<V>(written.size()));
  if constexpr (std::is_same_v<V, Written>) {
    // The writer's own type reads back whole.
    std::vector<V> values = written;
    for (auto& value : values) value = Untouched<V>(0);
    const auto read = reader.ReadDelimited(line, between, values);
    EXPECT_TRUE(read && read.count == written.size() && read.ptr == line.data() + line.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!Same(values[i], written[i])) {
        ADD_FAILURE() << "value " << i << " does not read back";
        break;
      }
  }
}

template <typename CharT>
void CheckEveryStyleOnEveryPath() {
  const std::basic_string<CharT> betweens[] = {Units<CharT>(";"), Units<CharT>("\n"), Units<CharT>("\",\""),
                                               Units<CharT>("<||>")};
  for (const testref::NamedStyle& style : testref::TestStyles()) {
    for (const BatchPath path : kPaths) {
      for (const ParseMode mode : kModes) {
        const BatchReader<CharT> reader(style.style, mode, path);
        SCOPED_TRACE(std::string(style.name) + (mode == ParseMode::Strict ? " strict" : " lenient") + " on path " +
                     std::to_string(static_cast<int>(reader.Path())));
        const auto writer = std::make_unique<BatchWriter<CharT>>(style.style);
        std::uint64_t seed = 0;
        for (const auto& between : betweens) {
          const Text<CharT> view = between;
          const auto int64s = SomeValues<std::int64_t>(200, seed += 1000);
          CheckColumn<std::int64_t>(*writer, reader, int64s, view);
          CheckColumn<std::int16_t>(*writer, reader, int64s, view);
          CheckColumn<std::uint64_t>(*writer, reader, SomeValues<std::uint64_t>(200, seed += 1000), view);
          CheckColumn<std::int32_t>(*writer, reader, SomeValues<std::int32_t>(100, seed += 1000), view);
          CheckColumn<std::uint8_t>(*writer, reader, SomeValues<std::uint8_t>(50, seed += 1000), view);
          CheckColumn<signed char>(*writer, reader, SomeValues<signed char>(50, seed += 1000), view);
          std::vector<Scaled<std::int64_t>> cents;
          for (std::int64_t value : SomeValues<std::int64_t>(100, seed += 1000)) cents.emplace_back(value, 2);
          CheckColumn<Scaled<std::int64_t>>(*writer, reader, cents, view);
        }
      }
    }
  }
}

TEST(BatchReader, ColumnsTheWriterWritesReadAsParseReadsThemInUtf8) {
  CheckEveryStyleOnEveryPath<char>();
  CheckEveryStyleOnEveryPath<char8_t>();
}
TEST(BatchReader, ColumnsTheWriterWritesReadAsParseReadsThemInUtf16) { CheckEveryStyleOnEveryPath<char16_t>(); }
TEST(BatchReader, ColumnsTheWriterWritesReadAsParseReadsThemInUtf32) {
  CheckEveryStyleOnEveryPath<char32_t>();
  CheckEveryStyleOnEveryPath<wchar_t>();
}

// The vector path's checks: every unit of a column changed in turn to each
// of a few units that break a text or make another, read on both paths as
// Parse reads it.
TEST(BatchReader, EveryOneUnitChangeReadsAsParseReadsItOnEveryPath) {
  const char* const styles[] = {"comma",  "narrow_no_break_space", "dot_minimum_2", "indian_devanagari",
                                "arabic", "no_separator",          "fours",         "indian_minimum_3"};
  const char changes[] = {'0', '1', '9', '/', ':', ',', '.', '-', ';', ' ', '\x80', '\xE0', '\xA5', '\xB0'};
  for (const char* name : styles) {
    const Style& style = testref::TestStyleNamed(name);
    const BatchWriter<char> writer(style);
    std::vector<std::int64_t> values = SomeValues<std::int64_t>(40, 77);
    values.insert(values.begin() + 3, {-1, 1000, -1000, 999, 100000, -100000});
    std::vector<char> room(writer.RoomFor<std::int64_t>(values.size(), 1));
    std::vector<std::size_t> ends(values.size());
    const auto written = writer.Write(values, room, {.between = ";", .ends = ends});
    ASSERT_TRUE(written);
    const std::string line(room.data(), written.ptr);
    for (const ParseMode mode : kModes) {
      std::vector<BatchPath> taken;
      for (const BatchPath path : kPaths) {
        const BatchReader<char> reader(style, mode, path);
        // A path this processor does not run falls back to one already read.
        if (std::find(taken.begin(), taken.end(), reader.Path()) != taken.end()) continue;
        taken.push_back(reader.Path());
        SCOPED_TRACE(std::string(name) + " on path " + std::to_string(static_cast<int>(reader.Path())));
        for (std::size_t at = 0; at < line.size(); ++at) {
          for (const char change : changes) {
            std::string changed = line;
            changed[at] = change;
            SCOPED_TRACE("unit " + std::to_string(at) + " made " + std::to_string(static_cast<unsigned char>(change)));
            ExpectDelimitedAsParse<char, std::int64_t>(reader, changed, ";", Initial<std::int64_t>(values.size()));
            ExpectDelimitedAsParse<char, std::int32_t>(reader, changed, ";", Initial<std::int32_t>(values.size()));
            ExpectAtEndsAsParse<char, std::int64_t>(reader, changed, ends, ";", Initial<std::int64_t>(values.size()));
          }
        }
      }
    }
  }
}

// Failures, each on every path: the index of the text at fault, the unit
// and the parser's error, the values before it read and the rest as they
// were.
TEST(BatchReader, ReportsTheFirstTextItCannotRead) {
  struct Case {
    std::string_view line;
    std::size_t count;  // the values read, and the index of the text at fault
    std::ptrdiff_t at;  // ptr, from the line's front
    std::errc ec;
    BatchReadError error;
  };
  const Case cases[] = {
      {"1,234;12,34;5", 1, 7, std::errc::invalid_argument, BatchReadError::Text},  // the "2" a "," belongs before
      {"1,234;-0;5", 1, 6, std::errc::invalid_argument, BatchReadError::Text},     // a sign on zero
      {"1;9,223,372,036,854,775,808;3", 1, 27, std::errc::result_out_of_range, BatchReadError::Text},
      {"1;2;", 2, 4, std::errc::invalid_argument, BatchReadError::Text},  // a trailing `between`: an empty text
      {";1", 0, 0, std::errc::invalid_argument, BatchReadError::Text},
      {"1;;2", 1, 2, std::errc::invalid_argument, BatchReadError::Text},
      {"", 0, 0, std::errc{}, BatchReadError::None},  // no texts
      {"1;2;3;4", 3, 6, std::errc::value_too_large, BatchReadError::Room},
  };
  for (const BatchPath path : kPaths) {
    const BatchReader<char> reader(Style(), ParseMode::Strict, path);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.line));
      std::int64_t values[] = {-7, -7, -7};
      const auto result = reader.ReadDelimited(c.line, ";", std::span(values));
      EXPECT_EQ(result.count, c.count);
      EXPECT_EQ(result.ptr - c.line.data(), c.at);
      EXPECT_EQ(result.ec, c.ec);
      EXPECT_EQ(result.error, c.error);
      for (std::size_t i = c.count; i < 3; ++i) EXPECT_EQ(values[i], -7) << "value " << i << " touched";
    }
  }
}

TEST(BatchReader, ATooShortSpanReadsWhatItHoldsAndTheNextCallGoesOn) {
  for (const BatchPath path : kPaths) {
    const BatchReader<char> reader(Style(), ParseMode::Strict, path);
    const std::string_view line = "1,000;-2;3;44,444";
    std::int32_t first[2] = {};
    const auto result = reader.ReadDelimited(line, ";", std::span(first));
    ASSERT_EQ(result.error, BatchReadError::Room);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.count, 2U);
    EXPECT_EQ(first[0], 1000);
    EXPECT_EQ(first[1], -2);
    std::int32_t rest[2] = {};
    const auto more = reader.ReadDelimited({result.ptr, line.data() + line.size()}, ";", std::span(rest));
    EXPECT_TRUE(more && more.count == 2 && rest[0] == 3 && rest[1] == 44444);
    // No room at all: nothing read.
    EXPECT_EQ(reader.ReadDelimited(line, ";", std::span<std::int32_t>()).error, BatchReadError::Room);

    // With ends: the values it holds, and ptr at the next text.
    const std::string texts = "1,000;-2;3";
    const std::size_t ends[] = {5, 8, 10};
    const auto atEnds = reader.ReadAtEnds(texts, ends, std::span(first), ";");
    EXPECT_EQ(atEnds.error, BatchReadError::Room);
    EXPECT_EQ(atEnds.count, 2U);
    EXPECT_EQ(atEnds.ptr - texts.data(), 9);
  }
}

TEST(BatchReader, RefusesEndsThatDoNotFitTheTexts) {
  struct Case {
    std::vector<std::size_t> ends;
    std::string_view between;
    std::size_t count;
    std::ptrdiff_t at;
    BatchReadError error;
  };
  const std::string_view texts = "1;22;333";
  const Case cases[] = {
      {{1, 4, 8}, ";", 3, 8, BatchReadError::None},   {{}, ";", 0, 0, BatchReadError::None},  // no texts
      {{1, 4}, ";", 2, 4, BatchReadError::None},       // the units past the last end are not read
      {{1, 4, 9}, ";", 2, 5, BatchReadError::Layout},  // past the texts
      {{1, 0}, ";", 1, 2, BatchReadError::Layout},     // before its text's start
      {{1, 4, 8}, ",", 1, 1, BatchReadError::Layout},  // another `between`
      {{1, 4, 8}, "", 1, 1, BatchReadError::Text},     // no `between`: ";22" is no number
  };
  for (const BatchPath path : kPaths) {
    const BatchReader<char> reader(Style(), ParseMode::Strict, path);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(&c - cases));
      std::int64_t values[3] = {-7, -7, -7};
      const auto result = reader.ReadAtEnds(texts, c.ends, std::span(values), c.between);
      EXPECT_EQ(result.error, c.error);
      EXPECT_EQ(result.count, c.count);
      EXPECT_EQ(result.ptr - texts.data(), c.at);
      EXPECT_EQ(result.ec, c.error == BatchReadError::None ? std::errc{} : std::errc::invalid_argument);
      for (std::size_t i = c.count; i < 3; ++i) EXPECT_EQ(values[i], -7) << "value " << i << " touched";
    }
  }
}

// A `between` that a text of the style may hold is refused; any other
// splits a column the writer writes with it back into its texts.
TEST(BatchReader, RefusesABetweenThatATextMayHold) {
  struct Case {
    const char* style;
    ParseMode mode;
    std::string_view between;
    bool cents;  // read as Scaled at two digits
    bool refused;
  };
  constexpr ParseMode kStrict = ParseMode::Strict;
  constexpr ParseMode kLenient = ParseMode::Lenient;
  const Case cases[] = {
      {"comma", kStrict, ",", false, true},    // the separator
      {"comma", kStrict, ", ", false, false},  // the separator, then no digit: never in a text
      {"comma", kStrict, ",1", false, true},   // the separator and a digit
      {"comma", kStrict, " ", false, false},
      {"comma", kLenient, " ", false, true},  // white space around a text, and a separator
      {"comma", kLenient, ", ", false, false},
      {"comma", kLenient, "'", false, true},         // a separator people write
      {"comma", kLenient, "\u2019 ", false, false},  // the same, then no digit
      {"comma", kLenient, "\u200E", false, true},    // a direction mark
      {"comma", kLenient, "+", false, true},
      {"comma", kStrict, "+", false, false},
      {"comma", kStrict, "-", false, true},
      {"comma", kStrict, "-;", false, true},  // the minus sign may end a text: what follows is unknown
      {"comma", kStrict, "5", false, true},
      {"comma", kStrict, "", false, true},
      {"comma", kStrict, ".", false, false},  // integers have no decimal separator
      {"comma", kStrict, ".", true, true},
      {"comma", kStrict, ". ", true, false},
      {"no_separator", kStrict, ",", false, false},
      {"indian_devanagari", kStrict, "\u0966", false, true},
      {"indian_devanagari", kStrict, "7", false, false},
      {"indian_devanagari", kLenient, "7", false, true},            // ASCII digits too
      {"indian_devanagari", kStrict, "\xA5", false, true},          // a digit's second byte
      {"narrow_no_break_space", kStrict, "\xE2\x80", false, true},  // the separator's first bytes
      {"narrow_no_break_space", kStrict, "\xAF;", false, true},     // its last byte
      {"narrow_no_break_space", kStrict, "\u2009", false, false},   // the same first bytes, then others
      {"arabic", kStrict, "\u061C", false, true},                   // the minus sign's mark
      {"arabic", kStrict, "\u066C ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " [" + std::string(c.between) + "]");
    const Style& style = testref::TestStyleNamed(c.style);
    const BatchReader<char> reader(style, c.mode);
    const std::string_view line = "1";
    std::int64_t values[1] = {-7};
    std::vector<Scaled<std::int64_t>> cents(1, Scaled<std::int64_t>(-7, 2));
    const auto result = c.cents ? reader.ReadDelimited(line, c.between, cents)
                                : reader.ReadDelimited(line, c.between, std::span(values));
    EXPECT_EQ(result.error == BatchReadError::Between, c.refused);
    if (c.refused) {
      EXPECT_EQ(result.ec, std::errc::invalid_argument);
      EXPECT_EQ(result.count, 0U);
      EXPECT_EQ(values[0], -7);
      EXPECT_EQ(cents[0].Units(), -7);
      continue;
    }
    const BatchWriter<char> writer(style);
    if (c.cents) {
      std::vector<Scaled<std::int64_t>> written;
      for (std::int64_t value : SomeValues<std::int64_t>(300, 5)) written.emplace_back(value, 2);
      CheckColumn<Scaled<std::int64_t>>(writer, reader, written, c.between);
    } else {
      CheckColumn<std::int64_t>(writer, reader, SomeValues<std::int64_t>(300, 5), c.between);
    }
  }
}

// A UTF-16 `between` that starts with a low surrogate could match inside
// a digit beyond the BMP.
TEST(BatchReader, RefusesABetweenThatStartsInsideACodePoint) {
  const BatchReader<char16_t> reader(testref::TestStyleNamed("chakma_astral_digits"));
  const char16_t lowSurrogate[] = {0xDD36, u';'};
  std::int64_t values[1] = {};
  EXPECT_EQ(reader.ReadDelimited(u"1", std::u16string_view(lowSurrogate, 2), std::span(values)).error,
            BatchReadError::Between);
  EXPECT_TRUE(reader.ReadDelimited(u"\U00011137;\U00011138", u";", std::span(values).first(1)).error ==
              BatchReadError::Room);
}

// Each Scaled is read at the scale it has, as Parse reads it.
TEST(BatchReader, ReadsEachAmountAtItsOwnScale) {
  for (const ParseMode mode : kModes) {
    const BatchReader<char> reader(Style(), mode);
    std::vector<Scaled<std::int32_t>> values = {Scaled(0, 2), Scaled(0, 0), Scaled(0, 3)};
    const std::string_view line = mode == ParseMode::Strict ? "1,234.50; 7; 2.000" : "1,234.5; 7; 2";
    ASSERT_TRUE(reader.ReadDelimited(line, "; ", values));
    EXPECT_EQ(values[0].Units(), 123450);
    EXPECT_EQ(values[1].Units(), 7);
    EXPECT_EQ(values[2].Units(), 2000);
    EXPECT_EQ(values[2].FractionDigits(), 3);
  }
}

// A column of doubles and floats the writer writes in their shortest
// digits reads back bit for bit, in every test style, at the ends and
// delimited, on every path.
template <typename F>
void ExpectFloatingColumnReadsBack() {
  using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
  std::vector<F> values;
  for (const std::uint64_t bits : SomeValues<std::uint64_t>(300, 5)) {
    const F value = std::bit_cast<F>(static_cast<Bits>(bits));
    if (std::isfinite(value)) values.push_back(value);
  }
  values.insert(values.end(), {F{0}, F{-1.5}, std::numeric_limits<F>::denorm_min(), std::numeric_limits<F>::max()});
  for (const auto& [name, style] : testref::TestStyles()) {
    // (Where the separator is also the decimal separator, a text such as
    // 12.345 reads two ways, and the parser refuses it: parse_float_test.cpp.)
    if (style.WritesSeparators() && style.Separator() == style.DecimalSeparator()) continue;
    SCOPED_TRACE(name);
    const BatchWriter<char> writer(style);
    std::vector<char> room(writer.RoomFor<F>(values.size(), 1));
    std::vector<std::size_t> ends(values.size());
    const auto written =
        writer.Write(std::span<const F>(values), std::span<char>(room), {.between = ";", .ends = ends});
    ASSERT_TRUE(written);
    const std::string line(room.data(), written.ptr);
    for (const BatchPath path : kPaths) {
      const BatchReader<char> reader(style, ParseMode::Strict, path);
      std::vector<F> atEnds(values.size()), delimited(values.size());
      ASSERT_TRUE(reader.ReadAtEnds(std::span<const char>(line.data(), line.size()), ends, atEnds, ";"));
      ASSERT_TRUE(reader.ReadDelimited(line, ";", delimited));
      for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(std::bit_cast<Bits>(atEnds[i]), std::bit_cast<Bits>(values[i])) << i;
        EXPECT_EQ(std::bit_cast<Bits>(delimited[i]), std::bit_cast<Bits>(values[i])) << i;
      }
    }
  }
}

TEST(BatchReader, ReadsColumnsOfDoublesAndFloatsBack) {
  ExpectFloatingColumnReadsBack<double>();
  ExpectFloatingColumnReadsBack<float>();
}

// The types it reads are those Parse reads, into values it may change.
static_assert(grouping::ReadableBy<std::int64_t, char>);
static_assert(grouping::ReadableBy<unsigned char, char16_t>);
static_assert(grouping::ReadableBy<Scaled<std::int16_t>, char32_t>);
static_assert(!grouping::ReadableBy<const std::int64_t, char>);
static_assert(!grouping::ReadableBy<bool, char>);
static_assert(!grouping::ReadableBy<char, char>);
static_assert(!grouping::ReadableBy<grouping::Fixed<double>, char>);
static_assert(grouping::ReadableBy<double, char>);
static_assert(grouping::ReadableBy<float, char16_t>);

TEST(BatchReader, TakesTheVectorPathWhereTheProcessorRunsIt) {
  EXPECT_EQ(BatchReader<char>(Style(), ParseMode::Strict, BatchPath::Scalar).Path(), BatchPath::Scalar);
  const BatchPath widest = grouping::BatchPathRuns(BatchPath::Avx2) ? BatchPath::Avx2 : BatchPath::Scalar;
  EXPECT_EQ(BatchReader<char>(Style(), ParseMode::Strict, BatchPath::Avx2).Path(), widest);
  EXPECT_EQ(BatchReader<char8_t>(Style(), ParseMode::Lenient, BatchPath::Avx512).Path(), widest);
  EXPECT_EQ(BatchReader<char16_t>(Style(), ParseMode::Strict, BatchPath::Avx2).Path(), BatchPath::Scalar);
}

}  // namespace
