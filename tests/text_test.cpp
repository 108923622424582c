#include "runtime/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runtime/block_storage.h"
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

TEST(Text, FailedAllocationRaisesOutOfMemory) {
  rt::testing::FailNextTextAllocation();
  EXPECT_THROW((void)Text::FromUnits(u"x"), rt::EOutOfMemory);
  // Only the next allocation fails.
  EXPECT_EQ(Text::FromUnits(u"x").View(), u"x");
}

TEST(Text, RenewingASmallTextItAloneHoldsKeepsItsStorageButCountsAsFresh) {
  Text text = Text::FromUnits(u"1,000");
  const char16_t* storage = text.Data();
  const auto before = rt::testing::TextAllocationCount();
  char16_t* units = text.Renew(14);
  EXPECT_EQ(units, storage);
  EXPECT_EQ(text.Length(), 14);
  EXPECT_EQ(text.RefCount(), 1);
  EXPECT_EQ(units[14], u'\0');
  EXPECT_EQ(rt::testing::TextAllocationCount() - before, 1u);

  // The renewal is an allocation: a failure there leaves the variable empty.
  rt::testing::FailNextTextAllocation();
  EXPECT_THROW(text.Renew(3), rt::EOutOfMemory);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(Text, RenewingASharedOrLongTextReplacesIt) {
  Text text = Text::FromUnits(u"shared");
  Text other = text;
  EXPECT_NE(text.Renew(6), other.Data());
  EXPECT_EQ(other.View(), u"shared");
  EXPECT_EQ(other.RefCount(), 1);

  // 17 units still fit a small block, 18 do not: that text gets a block of
  // its own.
  Text small = Text::FromUnits(std::u16string(17, u'x'));
  const char16_t* smallStorage = small.Data();
  EXPECT_EQ(small.Renew(16), smallStorage);
  EXPECT_NE(small.Renew(18), smallStorage);
  EXPECT_EQ(small.Length(), 18);
}

TEST(SmallBlocks, AFreedBlockIsTheNextOneHandedOut) {
  Text first = Text::FromUnits(u"-123,456,789");
  const char16_t* storage = first.Data();
  first.Release();
  EXPECT_EQ(Text::FromUnits(u"7").Data(), storage);
}

TEST(SmallBlocks, AThreadKeepsABoundedNumber) {
  std::vector<Text> texts;
  texts.reserve(200);
  for (int i = 0; i < 200; ++i) texts.push_back(Text::FromUnits(u"123"));
  texts.clear();
  EXPECT_EQ(rt::testing::KeptSmallBlockCount(), rt::kMaxKeptSmallBlocks);
}

TEST(SmallBlocks, TextsMadeOnOneThreadCanBeReleasedOnAnother) {
  // Blocks made here are released by a thread that then ends: its list takes
  // them and gives them back to the system at its end (the leak checker of a
  // sanitizer build would see anything lost), while this thread's list is
  // left as it was.
  std::vector<Text> texts;
  texts.reserve(10);
  for (int i = 0; i < 10; ++i) texts.push_back(Text::FromUnits(u"-2,147,483,647"));
  const std::size_t keptHere = rt::testing::KeptSmallBlockCount();
  std::thread([moved = std::move(texts)]() mutable {
    moved.clear();
    EXPECT_EQ(rt::testing::KeptSmallBlockCount(), 10u);
    Text reused = Text::FromUnits(u"1");
    EXPECT_EQ(rt::testing::KeptSmallBlockCount(), 9u);
  }).join();
  EXPECT_EQ(rt::testing::KeptSmallBlockCount(), keptHere);
}

}  // namespace
