// The styles every benchmark of the library writes or reads, and their
// names in the systems the peers take locales from: one table, from which
// each benchmark picks its styles by name. Header only and free of Google
// Benchmark, so that the one-pass programs callgrind counts take the same.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "grouping/style.h"

namespace grouping_bench {

struct LocaleStyle {
  const char* name;  // in every benchmark's row names
  grouping::Style style;
  const char* posixLocale;  // glibc, UTF-8 (snprintf, sscanf, std::locale)
  const char* icuLocale;
  const char* qtLocale;
};

inline const std::vector<LocaleStyle>& LocaleStyles() {
  using grouping::Style;
  static constexpr int kTwosThenThrees[] = {2, 2, 2, 3};
  // Indian grouping (the last three digits, then twos) is hi_IN here, as
  // ICU and Qt name it and as hi_IN_deva, the same with the Devanagari
  // digits, extends it. glibc's hi_IN groups in threes only (its LC_NUMERIC
  // has grouping 3); its en_IN has the 3;2 grouping, so the glibc peers
  // take en_IN, which writes and reads this style's text.
  static const std::vector<LocaleStyle> styles = {
      {"en_US", Style(), "en_US.UTF-8", "en_US", "en_US"},
      {"fr_FR", Style().WithSeparator(U'\u202F').WithDecimalSeparator(U','), "fr_FR.UTF-8", "fr_FR", "fr_FR"},
      {"hi_IN", Style().WithGroupSizes(3, 2), "en_IN.UTF-8", "hi_IN", "hi_IN"},
      {"hi_IN_deva", Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966'), "en_IN.UTF-8", "hi_IN@numbers=deva",
       "hi_IN"},
      // Sizes the writers for threes and for three then twos do not take:
      // fours (glibc's cmn_TW; ICU has no such locale), and twos, twos,
      // twos, then threes (glibc's unm_US).
      {"cmn_TW", Style().WithGroupSizes(4, 4), "cmn_TW.UTF-8", "zh_TW", "zh_TW"},
      {"unm_US", Style().WithGroupSizes(grouping::GroupSizes::FromList(kTwosThenThrees, true)), "unm_US.UTF-8", "en_US",
       "en_US"},
  };
  return styles;
}

// The style of that name; nullptr where the table has none.
inline const LocaleStyle* FindStyle(std::string_view name) {
  for (const LocaleStyle& style : LocaleStyles())
    if (name == style.name) return &style;
  return nullptr;
}

// The style of that name, for the one-pass programs' arguments: where the
// table has none, says so and exits.
inline const grouping::Style& StyleNamedOrExit(const char* name) {
  const LocaleStyle* style = FindStyle(name);
  if (style == nullptr) {
    std::fprintf(stderr, "no style %s\n", name);
    std::exit(2);
  }
  return style->style;
}

}  // namespace grouping_bench
