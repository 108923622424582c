/*
 * Runs the two digit group writers on a sentinel-filled buffer and checks the units stored as well
 * as the cursor movement. A leading group takes one to three digits; a separated group takes a
 * separator and three digits, padded with zeros. Both move the cursor they are given, so calls
 * chain from left to right.
 */
#include "format_grouped/group_writers.h"

#include <gtest/gtest.h>

#include <string>

#include "format_settings_guard.h"

namespace {

using format_grouped::WriteLeadingGroup;
using format_grouped::WriteSeparatedGroup;

// A buffer with sentinels, to show exactly what a writer touched.
struct Canvas {
  static constexpr char16_t kUntouched = u'#';
  char16_t units[16];
  Canvas() { std::fill(std::begin(units), std::end(units), kUntouched); }
  // Cuts after the last changed unit, so a gap left in between shows as #. On an untouched buffer
  // npos + 1 wraps to 0 and the result is empty.
  std::u16string Written() const {
    std::u16string s(units, 16);
    return s.substr(0, s.find_last_not_of(kUntouched) + 1);
  }
};

using settings_guard::SeparatorGuard;

TEST(WriteLeadingGroup, WritesDigitsWithoutLeadingZeros) {
  struct Case {
    std::uint32_t group;
    std::u16string written;  // including the NUL a three-digit group stores
    std::ptrdiff_t advance;
  };
  // From 100 on, four units are stored but the cursor moves three, so the next write covers the
  // NUL. The explicit length 4 keeps that NUL in the expected string.
  const Case cases[] = {
      {0, u"0", 1},
      {9, u"9", 1},
      {10, u"10", 2},
      {42, u"42", 2},
      {99, u"99", 2},
      {100, std::u16string(u"100\0", 4), 3},
      {999, std::u16string(u"999\0", 4), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Canvas canvas;
    char16_t* cursor = canvas.units;
    WriteLeadingGroup(c.group, cursor);
    EXPECT_EQ(cursor - canvas.units, c.advance);
    EXPECT_EQ(canvas.Written(), c.written);
  }
}

TEST(WriteSeparatedGroup, WritesTheCurrentSeparatorAndThreeDigits) {
  for (char16_t separator : {u',', u'.', u' ', u'\u00A0', u'\u202F', u'\0'}) {
    SeparatorGuard guard(separator);
    for (auto [group, digits] : {std::pair{0u, u"000"}, {7u, u"007"}, {45u, u"045"}, {999u, u"999"}}) {
      SCOPED_TRACE(testing::Message() << "separator " << int(separator) << " group " << group);
      Canvas canvas;
      char16_t* cursor = canvas.units;
      WriteSeparatedGroup(group, cursor);
      EXPECT_EQ(cursor - canvas.units, 4);
      EXPECT_EQ(canvas.Written(), separator + std::u16string(digits));
    }
  }
}

TEST(GroupWriters, FollowEachOtherWithoutAGapAndReadTheSeparatorEachTime) {
  Canvas canvas;
  char16_t* cursor = canvas.units;
  WriteLeadingGroup(123, cursor);
  {
    SeparatorGuard guard(u',');
    WriteSeparatedGroup(456, cursor);
  }
  {
    SeparatorGuard guard(u'.');
    WriteSeparatedGroup(789, cursor);
  }
  // 3 + 4 + 4 units; the comma has replaced the NUL stored after 123.
  EXPECT_EQ(cursor - canvas.units, 11);
  EXPECT_EQ(canvas.Written(), u"123,456.789");
}

}  // namespace
