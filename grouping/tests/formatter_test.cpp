#include "grouping/formatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "support/formatter_checks.h"
#include "support/styles.h"

namespace {

using grouping::Formatter;
using grouping::Style;

// Powers of ten and their neighbours (every length's edges, and so every
// band's), powers of two around the 32-bit edges, and the extremes.
std::vector<std::uint64_t> EdgeMagnitudes() {
  std::vector<std::uint64_t> values = {0, 1, 2, 3, std::uint64_t{1} << 31, std::uint64_t{1} << 32, UINT64_MAX};
  for (std::uint64_t power = 1;; power *= 10) {
    for (std::uint64_t delta = 0; delta <= 2; ++delta) {
      values.push_back(power + delta);
      values.push_back(power - delta);
    }
    if (power > UINT64_MAX / 10) break;
  }
  for (int bits : {31, 32, 63}) {
    const std::uint64_t edge = std::uint64_t{1} << bits;
    for (std::uint64_t delta = 1; delta <= 2; ++delta) values.push_back(edge + delta), values.push_back(edge - delta);
  }
  return values;
}

// Every edge magnitude that an Int holds, with both signs where it has them.
template <typename Int>
std::vector<Int> EdgeValues() {
  std::vector<Int> values = {std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()};
  for (std::uint64_t m : EdgeMagnitudes()) {
    if (m <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
      values.push_back(static_cast<Int>(m));
      if constexpr (std::is_signed_v<Int>) values.push_back(static_cast<Int>(-static_cast<Int>(m)));
    }
  }
  return values;
}

template <typename CharT>
void ExpectEdgesInEveryWidth(const Formatter<CharT>& formatter) {
  const auto each = [&](auto zero) {
    using Int = decltype(zero);
    for (Int value : EdgeValues<Int>())
      if (!testref::WritesTheReference(formatter, value)) return;
  };
  each(std::int32_t{});
  each(std::uint32_t{});
  each(std::int64_t{});
  each(std::uint64_t{});
  each(static_cast<short>(0));
  each(static_cast<unsigned char>(0));
  each(0LL);
  each(0UL);
}

TEST(Formatter, WritesEveryStyleInEveryEncodingAtTheEdgesOfEveryWidth) {
  for (const testref::NamedStyle& named : testref::TestStyles()) {
    SCOPED_TRACE(named.name);
    testref::ForEachCodeUnit([&](auto unit) {
      using CharT = decltype(unit);
      SCOPED_TRACE(sizeof(CharT));
      const auto formatter = std::make_unique<Formatter<CharT>>(named.style);
      ExpectEdgesInEveryWidth(*formatter);
    });
  }
}

// Made at compile time, so usable without any preparation at run time.
constexpr Formatter<char> kPlain{};
constexpr Formatter<char16_t> kIndianUtf16{Style().WithGroupSizes(3, 2).WithSeparator(U'\u066C')};

TEST(Formatter, MadeAtCompileTimeWritesTheSame) {
  EXPECT_EQ(kPlain.ToString(-1234567), "-1,234,567");
  EXPECT_EQ(kPlain.ToString(UINT64_MAX), "18,446,744,073,709,551,615");
  EXPECT_EQ(kIndianUtf16.ToString(std::int64_t{-123456789}), u"-12\u066C34\u066C56\u066C789");
  static_assert(Formatter<char>::kBufferLengthForAnyStyle<std::int32_t> >= kPlain.BufferLength<std::int32_t>());
}

TEST(Formatter, ToStringReturnsTheStringOfItsEncoding) {
  const auto formatter8 = std::make_unique<Formatter<char8_t>>(Style().WithSeparator(U'\u202F'));
  const auto formatter32 = std::make_unique<Formatter<char32_t>>(Style().WithSeparator(U'\u202F'));
  const auto formatterWide = std::make_unique<Formatter<wchar_t>>(Style().WithSeparator(U'\u202F'));
  // (Compared as bytes: the installed GoogleTest cannot print char8_t.)
  const std::u8string utf8 = formatter8->ToString(1234567u);
  EXPECT_EQ(std::string(utf8.begin(), utf8.end()),
            "1\xE2\x80\xAF"
            "234\xE2\x80\xAF"
            "567");
  EXPECT_EQ(formatter32->ToString(1234567u), U"1\u202F234\u202F567");
  EXPECT_EQ(formatterWide->ToString(1234567u), L"1\u202F234\u202F567");
}

// Each door copies exactly the text: into a span, through an output
// iterator, appended to a string that already holds text.
TEST(Formatter, EveryDoorWritesTheSameText) {
  const auto formatter = std::make_unique<Formatter<char16_t>>(Style().WithSeparator(U'\u202F').WithGroupSizes(3, 2));
  const std::u16string expected = u"-12\u202F34\u202F567";
  char16_t line[12];
  std::fill(std::begin(line), std::end(line), u'x');
  const auto written = formatter->Write(std::span<char16_t>(line), -1234567);
  ASSERT_TRUE(written);
  EXPECT_EQ(std::u16string(line, written.ptr), expected);
  EXPECT_EQ(std::u16string(written.ptr, std::end(line)), u"xx");
  EXPECT_EQ(formatter->Write(std::span<char16_t>(line, 9), -1234567),
            (grouping::WriteResult<char16_t>{line + 9, std::errc::value_too_large}));

  std::vector<char16_t> units = {u'>'};
  formatter->FormatTo(std::back_inserter(units), -1234567);
  EXPECT_EQ(std::u16string(units.begin(), units.end()), u">" + expected);
  EXPECT_EQ(formatter->FormatTo(line, 42), line + 2);

  std::u16string text = u"total: ";
  formatter->AppendTo(text, -1234567);
  formatter->AppendTo(text, 0u);
  EXPECT_EQ(text, u"total: " + expected + u"0");
}

// The bounded write in ranges from one unit too short to a chunk longer than
// the text, and in the room of any style, in every test style, at every
// edge: the text where it fits, a refusal where it does not, and every unit
// outside the text as it was (behind the text within the range, and a
// guard behind the range).
template <typename CharT, typename Int>
void ExpectBoundedWritesKeepEverythingElse(const Formatter<CharT>& formatter) {
  constexpr auto kUntouched = CharT{0x5A};
  constexpr std::size_t kChunk = Formatter<CharT>::kChunkUnits;
  for (const Int value : EdgeValues<Int>()) {
    const std::basic_string<CharT> text = formatter.ToString(value);
    std::vector<std::size_t> rooms = {Formatter<CharT>::template kBufferLengthForAnyStyle<Int>};
    for (std::size_t room = text.size() - 1; room <= text.size() + kChunk + 1; ++room) rooms.push_back(room);
    for (const std::size_t room : rooms) {
      std::vector<CharT> units(room + kChunk, kUntouched);
      const auto result = formatter.Write(units.data(), units.data() + room, value);
      const bool fits = room >= text.size();
      ASSERT_EQ(result.ec, fits ? std::errc{} : std::errc::value_too_large) << value << " in " << room;
      const std::size_t written = fits ? text.size() : 0;
      if (fits) {
        ASSERT_EQ(result.ptr, units.data() + written);
        ASSERT_TRUE(std::equal(text.begin(), text.end(), units.begin())) << value << " in " << room;
      }
      ASSERT_EQ(std::count(units.begin() + static_cast<std::ptrdiff_t>(written), units.end(), kUntouched),
                static_cast<std::ptrdiff_t>(units.size() - written))
          << "a unit outside the text changed: " << value << " in " << room;
    }
  }
}

TEST(Formatter, TheBoundedWriteStoresTheTextAndNothingElse) {
  for (const testref::NamedStyle& style : testref::TestStyles()) {
    SCOPED_TRACE(style.name);
    const auto utf8 = std::make_unique<Formatter<char>>(style.style);
    const auto utf16 = std::make_unique<Formatter<char16_t>>(style.style);
    const auto utf32 = std::make_unique<Formatter<char32_t>>(style.style);
    ExpectBoundedWritesKeepEverythingElse<char, std::int64_t>(*utf8);
    ExpectBoundedWritesKeepEverythingElse<char, std::uint64_t>(*utf8);
    ExpectBoundedWritesKeepEverythingElse<char, std::int32_t>(*utf8);
    ExpectBoundedWritesKeepEverythingElse<char16_t, std::int64_t>(*utf16);
    ExpectBoundedWritesKeepEverythingElse<char16_t, std::uint32_t>(*utf16);
    ExpectBoundedWritesKeepEverythingElse<char32_t, std::int64_t>(*utf32);
    ExpectBoundedWritesKeepEverythingElse<char32_t, signed char>(*utf32);
  }
}

// The bounded write of an integer of 1000 and above, in a style of one unit
// per digit and separator, stores its pieces in the caller's range, the
// last of each writer's form (a separated triple, a separated pair, two
// digits) exactly: every length from 999 to the widest, both signs, signs
// of four units (in place) and of five (made in a buffer), each in a range
// of exactly the text (a unit stored past the text is past `last`) and in a
// range of any style's room (a unit stored past the text is inside it).
TEST(Formatter, TheBoundedWriteInPlaceStoresOnlyTheText) {
  static constexpr int kTwosThenThrees[] = {2, 2, 2, 3};
  const struct {
    const char* name;
    Style style;
  } styles[] = {
      {"threes", Style()},
      {"threes_minimum_2", Style().WithSeparator(U'.').WithMinimumGroupingDigits(2)},
      {"three_then_twos", Style().WithGroupSizes(3, 2)},
      {"fours", Style().WithGroupSizes(4, 4)},
      {"twos_then_threes", Style().WithGroupSizes(grouping::GroupSizes::FromList(kTwosThenThrees, true))},
      {"sign_of_four", Style().WithMinusSign(U"(-)-")},
      {"sign_of_five", Style().WithGroupSizes(3, 2).WithMinusSign(U"\u2212(-")},
  };
  constexpr char kUntouched = 'Z';
  constexpr std::size_t kAnyRoom = Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>;
  for (const auto& [name, style] : styles) {
    const auto formatter = std::make_unique<Formatter<char>>(style);
    std::vector<std::int64_t> values = {999, 1000, INT64_MAX};
    for (std::int64_t power = 1000; power <= INT64_MAX / 10; power *= 10) {
      values.push_back(power * 10 - 1);
      values.push_back(power + 123456789 % power);
    }
    for (const std::int64_t magnitude : std::vector<std::int64_t>(values)) values.push_back(-magnitude);
    values.push_back(INT64_MIN);
    for (const std::int64_t value : values) {
      const std::string text = formatter->ToString(value);
      for (const std::size_t room : {text.size(), kAnyRoom}) {
        std::string units(room + 16, kUntouched);
        const auto result = formatter->Write(units.data(), units.data() + room, value);
        ASSERT_TRUE(result) << name << ": " << value << " in " << room;
        ASSERT_EQ(std::string(units.data(), result.ptr), text) << name << ": " << value << " in " << room;
        EXPECT_EQ(units.find_first_not_of(kUntouched, text.size()), std::string::npos)
            << name << ": " << value << " in " << room << " stored behind its text";
      }
    }
  }
}

// An array given to Write(out, value) is never overrun: with the room of
// any style's longest text it is the unbounded write, shorter it is the
// bounded write into the whole array, whose text a wide style's value may
// not fit (INT64_MIN with four-byte digits and separators of three bytes
// takes 95 bytes, where the default style's takes 26).
TEST(Formatter, AnArrayIsWrittenWithinItsExtent) {
  const auto wide = std::make_unique<Formatter<char>>(Style().WithSeparator(U'\u202F').WithZeroDigit(U'\U0001D7CE'));
  constexpr std::size_t kRoom = Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>;
  char room[kRoom];
  static_assert(std::is_same_v<decltype(wide->Write(room, INT64_MIN)), char*>);
  EXPECT_EQ(std::string(room, wide->Write(room, INT64_MIN)), wide->ToString(INT64_MIN));

  // One guard byte behind the array shows nothing is stored past it.
  struct {
    char line[27];
    char guard;
  } padded{};
  padded.guard = 'g';
  static_assert(std::is_same_v<decltype(wide->Write(padded.line, INT64_MIN)), grouping::WriteResult<char>>);
  EXPECT_EQ(wide->Write(padded.line, INT64_MIN),
            (grouping::WriteResult<char>{std::end(padded.line), std::errc::value_too_large}));
  EXPECT_EQ(padded.guard, 'g');
  const auto written = Formatter<char>().Write(padded.line, INT64_MIN);
  ASSERT_TRUE(written);
  EXPECT_EQ(std::string(padded.line, written.ptr), "-9,223,372,036,854,775,808");
  EXPECT_EQ(padded.guard, 'g');
}

TEST(Formatter, MinimumGroupingDigitsLeavesOnlyFourDigitNumbersUngrouped) {
  const auto formatter = std::make_unique<Formatter<char>>(Style().WithMinimumGroupingDigits(2));
  EXPECT_EQ(formatter->ToString(999), "999");
  EXPECT_EQ(formatter->ToString(-1000), "-1000");
  EXPECT_EQ(formatter->ToString(9999), "9999");
  EXPECT_EQ(formatter->ToString(10000), "10,000");
  EXPECT_EQ(formatter->ToString(std::uint64_t{1234} * 1000000000000000ULL), "1,234,000,000,000,000,000");
}

// A formatter is only read once made: threads that share one write exactly
// what one thread alone writes.
TEST(Formatter, SharedByThreadsWritesWhatOneThreadWrites) {
  static const Formatter<char> shared{Style().WithSeparator(U'\u202F').WithGroupSizes(3, 2)};
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      for (std::int64_t v = static_cast<std::int64_t>(t) - 200000; v < 200000; v += 7) {
        char buffer[Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>];
        const std::string got(buffer, shared.Write(buffer, v * 1000003));
        if (got != testref::Encoded<char>(testref::ReferenceText(shared.GetStyle(), v * 1000003))) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : wrong) EXPECT_EQ(count, 0);
}

}  // namespace
