// How Windows writes the number and currency settings the adapters read,
// taken apart without calling the system, so that every form can be checked
// (the locales at hand show only a few of them). Not installed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grouping::windows_detail {

static_assert(sizeof(wchar_t) == 2, "Windows text is UTF-16");

// Group sizes from the units outward, as GroupSizes::FromList takes them.
struct GroupSizeList {
  std::vector<int> sizes;
  bool lastRepeats = false;

  friend bool operator==(const GroupSizeList&, const GroupSizeList&) = default;
};

// LOCALE_SGROUPING: sizes of one or two digits separated by ';'. A final 0
// repeats the size before it ("3;0", "3;2;0"); without one the last size
// ends the grouping ("3" groups only the last three digits). "0" alone is
// no grouping. Nothing when the text is not such a list.
inline std::optional<GroupSizeList> ParseGroupingList(std::wstring_view text) {
  GroupSizeList list;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find(L';', start), text.size());
    const std::wstring_view piece = text.substr(start, end - start);
    if (piece.empty() || piece.size() > 2) return std::nullopt;
    int size = 0;
    for (wchar_t c : piece) {
      if (c < L'0' || c > L'9') return std::nullopt;
      size = size * 10 + (c - L'0');
    }
    list.sizes.push_back(size);
    if (end == text.size()) break;
    start = end + 1;
  }
  if (list.sizes.back() == 0) {
    list.sizes.pop_back();
    list.lastRepeats = true;
  }
  return list;
}

// What goes before the digits of a negative number under LOCALE_INEGNUMBER
// `pattern`, or nothing when the pattern puts the sign elsewhere: 0 is
// "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -".
inline std::optional<std::wstring> NegativePrefix(std::wstring_view sign, unsigned pattern) {
  if (pattern == 1) return std::wstring(sign);
  if (pattern == 2) return std::wstring(sign) + L' ';
  return std::nullopt;
}

// The text GetCurrencyFormatEx writes around a positive amount under
// LOCALE_ICURRENCY `order`, "\u00A4" standing for the symbol and "#" for
// the amount: 0 is "$1.1", 1 "1.1$", 2 "$ 1.1", 3 "1.1 $". Nothing for
// any other order.
inline std::optional<std::wstring> PositiveCurrencyPattern(unsigned order) {
  static constexpr const wchar_t* kPatterns[] = {L"\u00A4#", L"#\u00A4", L"\u00A4 #", L"# \u00A4"};
  if (order >= std::size(kPatterns)) return std::nullopt;
  return std::wstring(kPatterns[order]);
}

// The same around a negative amount under LOCALE_INEGCURR, "-" standing
// for the sign (LOCALE_SNEGATIVESIGN): 0 is "($1.1)", 1 "-$1.1", 2 "$-1.1",
// 3 "$1.1-", 4 "(1.1$)", 5 "-1.1$", 6 "1.1-$", 7 "1.1$-", 8 "-1.1 $", 9
// "-$ 1.1", 10 "1.1 $-", 11 "$ 1.1-", 12 "$ -1.1", 13 "1.1- $", 14
// "($ 1.1)", 15 "(1.1 $)".
inline constexpr std::wstring_view kNegativeCurrencyPatterns[] = {
    L"(\u00A4#)", L"-\u00A4#",  L"\u00A4-#",  L"\u00A4#-",  L"(#\u00A4)", L"-#\u00A4",  L"#-\u00A4",   L"#\u00A4-",
    L"-# \u00A4", L"-\u00A4 #", L"# \u00A4-", L"\u00A4 #-", L"\u00A4 -#", L"#- \u00A4", L"(\u00A4 #)", L"(# \u00A4)",
};

// Whether the negative pattern `order` (0 to 15) writes the sign; the
// others mark a negative amount by parentheses alone.
inline bool NegativeCurrencyPatternHasSign(unsigned order) {
  return kNegativeCurrencyPatterns[order].find(L'-') != std::wstring_view::npos;
}

// The negative pattern `order` with `sign` put in, or nothing for an order
// beyond 15.
inline std::optional<std::wstring> NegativeCurrencyPattern(unsigned order, std::wstring_view sign) {
  if (order >= std::size(kNegativeCurrencyPatterns)) return std::nullopt;
  std::wstring pattern;
  for (const wchar_t c : kNegativeCurrencyPatterns[order]) {
    if (c == L'-') {
      pattern += sign;
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace grouping::windows_detail
