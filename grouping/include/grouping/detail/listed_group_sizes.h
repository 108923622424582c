// Group sizes as C locales and Windows list them: from the units outward,
// the last one either repeating or ending the grouping. Shared by the
// adapters, which each read their own notation into this form.
//
// Not part of the stable interface.
#pragma once

#include <optional>
#include <span>

#include "grouping/style.h"

namespace grouping::detail {

// The most digits an integer of up to 64 bits has (UINT64_MAX).
inline constexpr int kMaxIntegerDigits = 20;

// The style with those sizes, or nothing when no supported pair writes the
// same text for every integer. An empty list, or a first size of 0, means
// no grouping. A list that ends the grouping still matches a repeating pair
// when it already covers every digit an integer can have.
constexpr std::optional<Style> WithListedGroupSizes(const Style& style, std::span<const int> sizes, bool lastRepeats) {
  if (sizes.empty() || sizes[0] == 0) return style.WithGroupSizes(0, 0);
  int covered = 0;
  for (int size : sizes) {
    if (size <= 0) return std::nullopt;
    covered += size;
  }
  if (!lastRepeats && covered < kMaxIntegerDigits) return std::nullopt;
  const int primary = sizes[0];
  const int secondary = sizes.size() > 1 ? sizes[1] : primary;
  // Past the first size every group has the secondary size, up to the
  // digits that can occur; a later size that differs would split them
  // differently.
  int position = primary;
  for (std::size_t i = 1; i < sizes.size() && position < kMaxIntegerDigits; ++i) {
    if (sizes[i] != secondary) return std::nullopt;
    position += sizes[i];
  }
  if (!((primary == 3 && (secondary == 3 || secondary == 2)))) return std::nullopt;
  return style.WithGroupSizes(primary, secondary);
}

}  // namespace grouping::detail
