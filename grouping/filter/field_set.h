// The fields a run rewrites, as the command line lists them: "1", "2,4",
// "3-5", "7-" (the seventh and every later one), "-3" (the first three) and
// "-" (all), counted from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace regroup {

class FieldSet {
 public:
  static constexpr std::size_t kOpen = std::numeric_limits<std::size_t>::max();

  // Field 1 alone.
  FieldSet() { Add(1, 1); }

  // Nothing for a list that is not one (an empty item, a 0, a range that
  // runs backwards, a number too large to be a field).
  static std::optional<FieldSet> Parse(std::string_view list);

  bool Contains(std::size_t field) const noexcept {
    if (field < 64) return ((low_ >> field) & 1U) != 0;
    for (const auto& [first, last] : ranges_)
      if (field >= first && field <= last) return true;
    return false;
  }

  // The last field selected, kOpen when a range is open to the end: fields
  // past it need not be looked at.
  std::size_t Last() const noexcept { return last_; }

 private:
  struct Empty {};
  explicit FieldSet(Empty) {}

  void Add(std::size_t first, std::size_t last) {
    ranges_.emplace_back(first, last);
    for (std::size_t field = first; field < 64 && field <= last; ++field) low_ |= std::uint64_t{1} << field;
    if (last_ == 0 || last > last_) last_ = last;
  }

  std::vector<std::pair<std::size_t, std::size_t>> ranges_;
  std::uint64_t low_ = 0;
  std::size_t last_ = 0;
};

inline std::optional<FieldSet> FieldSet::Parse(std::string_view list) {
  // A field number: digits only, at most what a line of a bounded length
  // could hold many times over.
  constexpr std::size_t kMostField = 1'000'000'000;
  const auto number = [](std::string_view text) -> std::optional<std::size_t> {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::size_t value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (value == 0 || value > kMostField) return std::nullopt;
    return value;
  };
  FieldSet set{Empty{}};
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      const auto field = number(item);
      if (!field) return std::nullopt;
      set.Add(*field, *field);
    } else {
      const std::string_view from = item.substr(0, dash);
      const std::string_view to = item.substr(dash + 1);
      const auto first = from.empty() ? std::optional<std::size_t>(1) : number(from);
      const auto last = to.empty() ? std::optional<std::size_t>(kOpen) : number(to);
      if (!first || !last || *first > *last) return std::nullopt;
      set.Add(*first, *last);
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return set;
}

}  // namespace regroup
