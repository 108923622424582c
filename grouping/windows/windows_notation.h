// How Windows writes the number settings the adapter reads, taken apart
// without calling the system, so that every form can be checked (the
// locales at hand show only a few of them). Not installed.
#pragma once

#include <algorithm>
#include <cstddef>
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

}  // namespace grouping::windows_detail
