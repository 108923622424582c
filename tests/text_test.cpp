#include "runtime/text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/failure.h"

namespace {

using rt::Text;

TEST(Text, EmptyVariableHasLengthZeroAndNoBlock) {
  Text text;
  EXPECT_EQ(text.Length(), 0);
  EXPECT_EQ(text.Data(), nullptr);
  EXPECT_EQ(text.RefCount(), 0);
}

TEST(Text, FreshBlockHasTheHeaderLayoutAndATrailingNul) {
  Text text = Text::FromUnits(u"abc");
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.Data()) - 12;
  std::uint16_t codePage = 0;
  std::uint16_t elementSize = 0;
  std::int32_t refCount = 0;
  std::int32_t length = 0;
  std::memcpy(&codePage, bytes, 2);
  std::memcpy(&elementSize, bytes + 2, 2);
  std::memcpy(&refCount, bytes + 4, 4);
  std::memcpy(&length, bytes + 8, 4);
  EXPECT_EQ(codePage, 1200);
  EXPECT_EQ(elementSize, 2);
  EXPECT_EQ(refCount, 1);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(text.Data()[3], u'\0');
  EXPECT_EQ(text.View(), u"abc");
}

TEST(Text, CopiesShareTheBlockAndTheLastReleaseFreesIt) {
  Text first = Text::FromUnits(u"shared");
  Text second = first;
  EXPECT_EQ(second.Data(), first.Data());
  EXPECT_EQ(first.RefCount(), 2);
  first.Release();
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(second.RefCount(), 1);
  EXPECT_EQ(second.View(), u"shared");
  Text third;
  third = std::move(second);
  EXPECT_TRUE(second.IsEmpty());  // NOLINT(bugprone-use-after-move): moved-from state is defined
  EXPECT_EQ(third.RefCount(), 1);
}

constexpr rt::TextConstant kConstant{u"constant"};

TEST(Text, ConstantsAreNeverCountedOrFreed) {
  Text a = kConstant;
  {
    Text b = a;
    EXPECT_EQ(b.RefCount(), -1);
    b.Release();
  }
  a.Release();
  Text c = kConstant;
  EXPECT_EQ(c.View(), u"constant");
  EXPECT_EQ(c.Data()[8], u'\0');
  EXPECT_EQ(kConstant.header.refCount, -1);
}

TEST(Text, SetLengthOfASoleHolderKeepsItsFirstUnits) {
  Text text = Text::FromUnits(u"abcdef");
  text.SetLength(3);
  EXPECT_EQ(text.View(), u"abc");
  EXPECT_EQ(text.Data()[3], u'\0');
  text.SetLength(5);
  EXPECT_EQ(text.Length(), 5);
  EXPECT_EQ(text.View().substr(0, 3), u"abc");
  EXPECT_EQ(text.Data()[5], u'\0');
  text.SetLength(0);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(Text, SetLengthOfASharedOrConstantTextLeavesTheOtherHolderUnchanged) {
  Text original = Text::FromUnits(u"abcd");
  Text copy = original;
  copy.SetLength(2);
  EXPECT_NE(copy.Data(), original.Data());
  EXPECT_EQ(copy.View(), u"ab");
  EXPECT_EQ(copy.RefCount(), 1);
  EXPECT_EQ(original.View(), u"abcd");
  EXPECT_EQ(original.RefCount(), 1);

  Text fromConstant = kConstant;
  fromConstant.SetLength(4);
  EXPECT_EQ(fromConstant.View(), u"cons");
  EXPECT_EQ(fromConstant.RefCount(), 1);
  EXPECT_EQ(Text(kConstant).View(), u"constant");
}

TEST(Text, ReleaseAllEmptiesEveryVariable) {
  Text a = Text::FromUnits(u"a");
  Text b = kConstant;
  Text c;
  rt::ReleaseAll(a, b, c);
  EXPECT_TRUE(a.IsEmpty() && b.IsEmpty() && c.IsEmpty());
}

TEST(Text, FailedAllocationRaisesOutOfMemory) {
  rt::testing::FailNextTextAllocation();
  EXPECT_THROW((void)Text::FromUnits(u"x"), rt::EOutOfMemory);
  // Only the next allocation fails.
  EXPECT_EQ(Text::FromUnits(u"x").View(), u"x");

  Text text = Text::FromUnits(u"abc");
  rt::testing::FailNextTextAllocation();
  EXPECT_THROW(text.SetLength(10), rt::EOutOfMemory);
  EXPECT_EQ(text.View(), u"abc");

  EXPECT_THROW(text.SetLength(0x7FFFFFFF), rt::EOutOfMemory);
}

}  // namespace
