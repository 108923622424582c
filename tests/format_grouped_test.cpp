/*
 * Converts int32_t values into grouped text and checks both the characters and the storage that
 * holds them. A text is overwritten in place only if its variable is the sole holder, it is no
 * constant and its length already fits; otherwise the variable lets go of it and takes a new one.
 * The tests tell these cases apart by data pointers, reference counts and the allocation counter,
 * often with a second variable sharing the old block. Guards set the global separator for one
 * scope.
 */
#include "format_grouped/format_grouped.h"

#include <gtest/gtest.h>

#include <string>

#include "format_settings_guard.h"
#include "reference_grouped.h"
#include "runtime/failure.h"

namespace {

using format_grouped::FormatGrouped;
using format_grouped::PrepareText;
using rt::Text;
using settings_guard::SeparatorGuard;

// Converts into an empty text, so no earlier storage can be reused. The checks need the text still
// alive: one holder, and a NUL right after the last counted unit.
std::u16string Converted(std::int32_t value) {
  Text text;
  FormatGrouped(value, text);
  EXPECT_EQ(text.RefCount(), 1);
  EXPECT_EQ(text.Data()[text.Length()], u'\0') << "terminating NUL overwritten";
  return std::u16string(text.View());
}

TEST(FormatGrouped, CoversEveryBandBothSignsAndTheExtremes) {
  struct Case {
    std::int32_t value;
    const char16_t* text;  // with ',' standing for the separator
  };
  // The last value is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would not have that type.
  const Case cases[] = {
      {0, u"0"},
      {7, u"7"},
      {42, u"42"},
      {999, u"999"},
      {1000, u"1,000"},
      {10000, u"10,000"},
      {123456, u"123,456"},
      {999999, u"999,999"},
      {1000000, u"1,000,000"},
      {10000000, u"10,000,000"},
      {999999999, u"999,999,999"},
      {1000000000, u"1,000,000,000"},
      {2147483647, u"2,147,483,647"},
      {-1, u"-1"},
      {-10, u"-10"},
      {-999, u"-999"},
      {-1000, u"-1,000"},
      {-123456789, u"-123,456,789"},
      {-1000000000, u"-1,000,000,000"},
      {-2147483647, u"-2,147,483,647"},
      {-2147483647 - 1, u"-2,147,483,648"},
  };
  // The NUL separator shows that a text is measured by its stored length: 1000 must still give
  // five units, with the zero in second place.
  for (char16_t separator : {u',', u'.', u'\u00A0', u'\0'}) {
    SeparatorGuard guard(separator);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "value " << c.value << " separator " << int(separator));
      std::u16string expected = c.text;
      for (char16_t& unit : expected)
        if (unit == u',') unit = separator;
      EXPECT_EQ(Converted(c.value), expected);
    }
  }
}

TEST(FormatGrouped, ShowsASeparatorChangeInTheNextSeparatedGroup) {
  Text text;
  {
    SeparatorGuard guard(u',');
    FormatGrouped(-123456789, text);
    EXPECT_EQ(text.View(), u"-123,456,789");
  }
  SeparatorGuard guard(u'\u00A0');
  FormatGrouped(-123456789, text);  // same length: written in place
  EXPECT_EQ(text.View(), u"-123\u00A0456\u00A0789");
}

// Every value written over every other value's text: in place where the
// lengths agree, renewed where they differ. The values' groups all differ,
// so a group written to the wrong place shows.
TEST(FormatGrouped, WritesOverATextOfTheSameOrAnyOtherLength) {
  SeparatorGuard guard(u',');
  // Equal lengths also pair different shapes: -42 and 999 take 3 units, -1234 and 12345 take 6, so
  // a sign left over from the earlier text would show.
  const std::int32_t values[] = {0,         7,         -7,         42,         -42,         999,        -999,
                                 1234,      -1234,     12345,      123456,     -123456,     1234567,    -1234567,
                                 12345678,  123456789, -123456789, 1234567891, -1234567891, 2147483647, -2147483647,
                                 INT32_MIN, 1000,      1000000,    1000000000};
  for (std::int32_t before : values) {
    for (std::int32_t value : values) {
      SCOPED_TRACE(testing::Message() << before << " then " << value);
      Text text;
      FormatGrouped(before, text);
      FormatGrouped(value, text);
      EXPECT_EQ(text.View(), testref::ReferenceGrouped(value, u','));
      EXPECT_EQ(text.Data()[text.Length()], u'\0');
      EXPECT_EQ(text.RefCount(), 1);
    }
  }
}

TEST(PrepareText, ReusesATextItAloneHoldsWithTheWantedLength) {
  SeparatorGuard guard(u',');
  Text text;
  FormatGrouped(1000, text);
  const char16_t* storage = text.Data();
  // Read after the first conversion, so that only the second one is measured; 1,000 and 2,000 both
  // take five units.
  const auto allocations = rt::testing::TextAllocationCount();
  FormatGrouped(2000, text);
  EXPECT_EQ(text.Data(), storage);
  EXPECT_EQ(rt::testing::TextAllocationCount(), allocations);
  EXPECT_EQ(text.View(), u"2,000");
}

TEST(PrepareText, GivesAFreshTextForAnotherLength) {
  Text text;
  FormatGrouped(999, text);
  Text observer = text;  // keeps the old block alive to see that it was let go
  FormatGrouped(1000, text);
  // Meaningful only because observer still holds the old block, so its address cannot be handed
  // out again.
  EXPECT_NE(text.Data(), observer.Data());
  EXPECT_EQ(observer.RefCount(), 1) << "the variable must have released the old text";
  EXPECT_EQ(observer.View(), u"999");
  EXPECT_EQ(text.Length(), 5);
}

TEST(PrepareText, NeverWritesIntoASharedText) {
  Text text;
  FormatGrouped(1000, text);
  Text other = text;
  // The length matches, so the second holder alone forces new storage.
  FormatGrouped(2000, text);
  EXPECT_NE(text.Data(), other.Data());
  EXPECT_EQ(other.View(), u"1,000");
  EXPECT_EQ(other.RefCount(), 1);
  EXPECT_EQ(text.RefCount(), 1);
}

// As long as 1,000, so length alone would allow writing into it.
constexpr rt::TextConstant kFiveUnits{u"fixed"};

TEST(PrepareText, NeverWritesIntoAConstant) {
  Text text = kFiveUnits;
  FormatGrouped(1000, text);
  EXPECT_NE(text.Data(), Text(kFiveUnits).Data());
  EXPECT_EQ(Text(kFiveUnits).View(), u"fixed");
  EXPECT_EQ(text.RefCount(), 1);
}

TEST(PrepareText, AllocationFailureLeavesTheVariableEmptyAndTheOldTextFreed) {
  Text text;
  FormatGrouped(999, text);
  Text observer = text;
  rt::testing::FailNextTextAllocation();
  EXPECT_THROW(FormatGrouped(1000, text), rt::EOutOfMemory);
  EXPECT_TRUE(text.IsEmpty());
  // Down to one holder although the allocation threw: the old text was released and not put back.
  EXPECT_EQ(observer.RefCount(), 1);
}

TEST(PrepareText, ComparesLengthsAsNumbers) {
  Text text;
  char16_t* first = PrepareText(text, 3);
  EXPECT_EQ(PrepareText(text, 3), first);
  EXPECT_EQ(text.Length(), 3);
  PrepareText(text, 4);
  EXPECT_EQ(text.Length(), 4);
  // No writer has run here, so the terminator comes from PrepareText itself.
  EXPECT_EQ(text.Data()[4], u'\0');

  // 2^32 - 3 has the bit pattern of -3 as a stored length; it matches no
  // text and cannot be had: the old text is released first.
  Text observer = text;
  EXPECT_THROW(PrepareText(text, 0xFFFFFFFDu), rt::EOutOfMemory);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(observer.RefCount(), 1);
}

TEST(Splits, DivideExactlyAtTheEdges) {
  for (std::uint32_t n : {0u, 999u, 1000u, 123456u, 999999u, 1000000u, 2147483647u, 4294967295u}) {
    SCOPED_TRACE(n);
    // Quotient first, remainder second: 123456 gives 123 and 456 here, and 0 and 123456 in the
    // split by a million below.
    const auto [thousands, belowThousand] = grouping::detail::SplitBy<1000>(n);
    EXPECT_EQ(thousands, n / 1000);
    EXPECT_EQ(belowThousand, n % 1000);
    const auto [millions, belowMillion] = grouping::detail::SplitBy<1000000>(n);
    EXPECT_EQ(millions, n / 1000000);
    EXPECT_EQ(belowMillion, n % 1000000);
  }
}

}  // namespace
