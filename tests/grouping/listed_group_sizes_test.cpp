#include "grouping/detail/listed_group_sizes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using grouping::Style;

// Sizes from the units outward, as C locales and Windows list them.
TEST(ListedGroupSizes, MatchesASupportedPairOnlyWhenEveryIntegerIsSplitTheSame) {
  struct Case {
    std::vector<int> sizes;
    bool lastRepeats;
    std::optional<Style> expected;
  };
  const Style threes = Style().WithGroupSizes(3, 3);
  const Style indian = Style().WithGroupSizes(3, 2);
  const Style none = Style().WithGroupSizes(0, 0);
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
      {{3}, false, std::nullopt},  // one separator, then none
      // Ending the grouping changes nothing once all 20 digits are covered.
      {{3, 3, 3, 3, 3, 3, 3}, false, threes},
      {{3, 2, 2, 2, 2, 2, 2, 2, 2}, false, std::nullopt},  // 19 digits
      {{3, 2, 2, 2, 2, 2, 2, 2, 2, 2}, false, indian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sizes) + (c.lastRepeats ? " repeating" : " ending"));
    EXPECT_EQ(grouping::detail::WithListedGroupSizes(Style(), c.sizes, c.lastRepeats), c.expected);
  }
}

}  // namespace
