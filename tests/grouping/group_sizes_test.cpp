/*
 * Checks where a group-size rule puts separators, and which lists of sizes reduce to a rule the
 * type supports. The first test draws numbers of a given length by asking the rule about each
 * digit position, then holds the separator count against the same drawing. The second feeds lists
 * to FromList and expects either an equal GroupSizes or a StyleError naming the group sizes field.
 */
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
  // The rule is asked with the number of digits still to come after the nine just written. With
  // sizes 3 and 2 and six digits it says yes at 5 and 3, which draws "9,99,999"; at 0 it must say
  // no, or the text would end in a comma.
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
  // The third argument is the least number of digits before the first separator: with 2, four
  // digits stay "9999" because one digit would stand alone, and five give "99,999".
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
      {GroupSizes::None(), 20, "99999999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    EXPECT_EQ(Drawn(c.sizes, c.digits), c.drawn);
    int commas = 0;
    for (const char* p = c.drawn; *p != '\0'; ++p) commas += *p == ',' ? 1 : 0;
    // The count is a separate answer of the rule, so it could disagree with the positions even
    // when the drawing is right.
    EXPECT_EQ(c.sizes.SeparatorCount(c.digits), commas);
  }
}

// Sizes from the units outward, as C locales and Windows list them.
TEST(GroupSizes, FromAListMatchesASupportedPairOnlyWhenEveryIntegerIsSplitTheSame) {
  struct Case {
    std::vector<int> sizes;
    bool lastRepeats;
    std::optional<GroupSizes> expected;
  };
  const GroupSizes threes(3, 3);
  const GroupSizes indian(3, 2);
  const GroupSizes none = GroupSizes::None();
  // An ending list passes if it covers 20 digits, the length of the largest 64-bit unsigned value.
  // A three and eight twos reach 3 + 16 = 19, so the separator before the 20th digit would be
  // missing; a ninth two reaches 21.
  const Case cases[] = {
      {{3}, true, threes},
      {{3, 3}, true, threes},
      {{3, 2}, true, indian},
      {{3, 2, 2}, true, indian},
      {{}, true, none},
      {{}, false, none},
      {{0}, true, none},
      {{3, 3, 2}, true, std::nullopt},  // twos only from the fourth group
      {{4}, true, std::nullopt},
      {{2, 3}, true, std::nullopt},
      {{3, -1}, true, std::nullopt},
      {{3}, false, std::nullopt},  // one separator, then none
      // Ending the grouping changes nothing once all 20 digits are covered.
      {{3, 3, 3, 3, 3, 3, 3}, false, threes},
      {{3, 2, 2, 2, 2, 2, 2, 2, 2}, false, std::nullopt},  // 19 digits
      {{3, 2, 2, 2, 2, 2, 2, 2, 2, 2}, false, indian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sizes) + (c.lastRepeats ? " repeating" : " ending"));
    try {
      const GroupSizes sizes = GroupSizes::FromList(c.sizes, c.lastRepeats);
      ASSERT_TRUE(c.expected.has_value()) << "accepted";
      EXPECT_EQ(sizes, *c.expected);
    } catch (const StyleError& error) {
      // The same handler serves both outcomes: a throw is right where no rule is expected and a
      // failure where one is.
      EXPECT_FALSE(c.expected.has_value()) << error.what();
      EXPECT_EQ(error.Field(), StyleField::GroupSizes);
    }
  }
  // The list says nothing of minimum grouping digits; they come in as the last argument and must
  // reach the result.
  EXPECT_EQ(GroupSizes::FromList(std::vector<int>{3}, true, 2), GroupSizes(3, 3, 2));
}

}  // namespace
