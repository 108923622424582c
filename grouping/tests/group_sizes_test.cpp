#include "grouping/group_sizes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using grouping::GroupSizes;
using grouping::StyleError;
using grouping::StyleField;

// The separators of a `digits`-digit number as the rule places them, drawn
// over nines: "9,99,999".
std::string Drawn(const GroupSizes& sizes, int digits) {
  std::string text;
  for (int place = digits; place > 0; --place) {
    text += '9';
    if (sizes.SeparatorAt(place - 1, digits)) text += ',';
  }
  return text;
}

TEST(GroupSizes, TheRulePlacesSeparatorsAsEachFormWritesThem) {
  struct Case {
    GroupSizes sizes;
    int digits;
    const char* drawn;
  };
  const Case cases[] = {
      {GroupSizes(), 3, "999"},
      {GroupSizes(), 4, "9,999"},
      {GroupSizes(), 10, "9,999,999,999"},
      {GroupSizes(3, 2), 4, "9,999"},
      {GroupSizes(3, 2), 8, "9,99,99,999"},
      {GroupSizes(3, 2), 20, "9,99,99,99,99,99,99,99,99,999"},
      {GroupSizes(3, 3, 2), 4, "9999"},
      {GroupSizes(3, 3, 2), 5, "99,999"},
      {GroupSizes(3, 2, 2), 4, "9999"},
      {GroupSizes(3, 2, 2), 6, "9,99,999"},
      {GroupSizes(3, 3, 3), 5, "99999"},
      {GroupSizes(3, 3, 3), 6, "999,999"},
      {GroupSizes(4, 4), 9, "9,9999,9999"},
      {GroupSizes(2, 2), 5, "9,99,99"},
      {GroupSizes(1, 1), 4, "9,9,9,9"},
      {GroupSizes(3, 0), 10, "9999999,999"},
      {GroupSizes(9, 1, 3), 11, "99999999999"},
      {GroupSizes(9, 1, 3), 12, "9,9,9,999999999"},
      {GroupSizes::None(), 20, "99999999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    EXPECT_EQ(Drawn(c.sizes, c.digits), c.drawn);
    int commas = 0;
    for (const char* p = c.drawn; *p != '\0'; ++p) commas += *p == ',' ? 1 : 0;
    EXPECT_EQ(c.sizes.SeparatorCount(c.digits), commas);
  }
}

// Sizes from the units outward, as C locales and Windows list them, drawn
// over the longest integer (or refused).
TEST(GroupSizes, FromAListPlacesEachSizeAndRepeatsOrEndsWithTheLast) {
  struct Case {
    std::vector<int> sizes;
    bool lastRepeats;
    const char* drawn;  // nullptr: refused
  };
  const Case cases[] = {
      {{3}, true, "99,999,999,999,999,999,999"},
      {{3, 2}, true, "9,99,99,99,99,99,99,99,99,999"},
      {{3, 2, 2}, true, "9,99,99,99,99,99,99,99,99,999"},
      {{}, true, "99999999999999999999"},
      {{}, false, "99999999999999999999"},
      {{0}, true, "99999999999999999999"},
      {{3}, false, "99999999999999999,999"},                // Windows "3": one separator
      {{3, 2}, false, "999999999999999,99,999"},            // Windows "3;2"
      {{2, 2, 2, 3}, true, "99,999,999,999,999,99,99,99"},  // glibc's unm_US
      {{4}, true, "9999,9999,9999,9999,9999"},              // glibc's cmn_TW
      {{3, 3, 2}, true, "99,99,99,99,99,99,99,999,999"},
      {{9, 9, 9}, false, "99,999999999,999999999"},
      // Sizes past the 20 digits place nothing.
      {{3, 3, 3, 3, 3, 3, 3}, false, "99,999,999,999,999,999,999"},
      {{3, 3, 3, 3, 3, 3, 9}, true, "99,999,999,999,999,999,999"},
      {{3, -1}, true, nullptr},
      {{3, 0, 2}, true, nullptr},
      {{10}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sizes) + (c.lastRepeats ? " repeating" : " ending"));
    try {
      const GroupSizes sizes = GroupSizes::FromList(c.sizes, c.lastRepeats);
      ASSERT_NE(c.drawn, nullptr) << "accepted";
      EXPECT_EQ(Drawn(sizes, 20), c.drawn);
    } catch (const StyleError& error) {
      EXPECT_EQ(c.drawn, nullptr) << error.what();
      EXPECT_EQ(error.Field(), StyleField::GroupSizes);
    }
  }
}

// Equal sizes are the ones that place the same separators, however made;
// the pair's accessors read the first two groups.
TEST(GroupSizes, SizesThatPlaceTheSameSeparatorsAreEqual) {
  EXPECT_EQ(GroupSizes::FromList(std::vector<int>{3}, true, 2), GroupSizes(3, 3, 2));
  EXPECT_EQ(GroupSizes::FromList(std::vector<int>{3, 2, 2}, true), GroupSizes(3, 2));
  EXPECT_EQ(GroupSizes::FromList(std::vector<int>{3}, false), GroupSizes(3, 0));
  EXPECT_EQ(GroupSizes(0, 0, 2), GroupSizes::None().WithMinimumGroupingDigits(2));
  EXPECT_NE(GroupSizes(3, 3, 2), GroupSizes(3, 3, 3));
  EXPECT_NE(GroupSizes(3, 0), GroupSizes(3, 3));

  const GroupSizes listed = GroupSizes::FromList(std::vector<int>{2, 2, 2, 3}, true, 3);
  EXPECT_EQ(listed.Primary(), 2);
  EXPECT_EQ(listed.Secondary(), 2);
  EXPECT_EQ(listed.MinimumGroupingDigits(), 3);
  EXPECT_EQ(GroupSizes(3, 0).Secondary(), 0);
  EXPECT_EQ(GroupSizes::None().Primary(), 0);
  EXPECT_FALSE(GroupSizes::None().IsGrouping());
}

// A double's integer part has up to 309 digits: past the 64 the mask holds,
// a repeating last size goes on, and a list that ends places nothing more.
TEST(GroupSizes, PastTheMaskOnlyTheRepeatingSizeGoesOn) {
  const auto places = [](const GroupSizes& sizes) {
    std::string text;
    for (int place = 60; place < 80; ++place)
      if (sizes.SeparatorAt(place, 309)) text += std::to_string(place) + ' ';
    return text;
  };
  EXPECT_EQ(places(GroupSizes()), "60 63 66 69 72 75 78 ");
  EXPECT_EQ(places(GroupSizes(3, 2)), "61 63 65 67 69 71 73 75 77 79 ");
  EXPECT_EQ(places(GroupSizes::FromList(std::vector<int>{2, 2, 2, 3}, true)), "60 63 66 69 72 75 78 ");
  EXPECT_EQ(places(GroupSizes::FromList(std::vector<int>{4}, true)), "60 64 68 72 76 ");
  EXPECT_EQ(places(GroupSizes(3, 0)), "");
  EXPECT_EQ(places(GroupSizes::None()), "");
  EXPECT_EQ(GroupSizes().SeparatorCount(309), 102);
  // The same separators everywhere, however listed.
  EXPECT_EQ(GroupSizes::FromList(std::vector<int>{3, 3, 3}, true), GroupSizes());
  std::vector<int> longList(21, 3);
  EXPECT_NE(GroupSizes::FromList(longList, false), GroupSizes());
  EXPECT_EQ(places(GroupSizes::FromList(longList, false)), "60 63 ");
}

}  // namespace
