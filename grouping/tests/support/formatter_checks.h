// Checks a formatter's Write against the reference, including that it
// stores nothing beyond the room it publishes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "grouping/formatter.h"
#include "reference_text.h"

namespace testref {

// The output code unit types the library writes.
template <typename F>
void ForEachCodeUnit(F&& f) {
  f(char{});
  f(char8_t{});
  f(char16_t{});
  f(char32_t{});
  f(wchar_t{});
}

// Writes value into a buffer of exactly BufferLength<Int>() units with
// guard units behind it, and returns false (after reporting) when the text
// differs from the reference or a guard unit changed.
template <typename CharT, typename Int>
bool WritesTheReference(const grouping::Formatter<CharT>& formatter, const std::basic_string<CharT>& expected,
                        Int value) {
  constexpr std::size_t kGuard = 32;
  constexpr auto kGuardUnit = static_cast<CharT>(0x5A);
  const std::size_t room = formatter.template BufferLength<Int>();
  CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<Int> + kGuard];
  std::fill(std::begin(buffer), std::end(buffer), kGuardUnit);
  const CharT* end = formatter.Write(buffer, value);
  const std::basic_string_view<CharT> got(buffer, static_cast<std::size_t>(end - buffer));
  bool ok = true;
  if (got != expected) {
    ADD_FAILURE() << "value " << +value << ": got [" << Hex(got) << "], expected [" << Hex<CharT>(expected) << "]";
    ok = false;
  }
  if (room > grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<Int> ||
      got.size() > formatter.template MaxTextLength<Int>()) {
    ADD_FAILURE() << "value " << +value << ": published room " << room << " or text length " << got.size()
                  << " beyond the published bounds";
    ok = false;
  }
  if (std::any_of(buffer + room, std::end(buffer), [&](CharT unit) { return unit != kGuardUnit; })) {
    ADD_FAILURE() << "value " << +value << ": stored beyond the " << room << " units of room";
    ok = false;
  }
  return ok;
}

// The bounded write into every room from none to one unit more than the
// text: the text exactly, or value_too_large, with guard units proving that
// nothing is stored behind the returned end on success or past the range's
// end on failure; and into a heap block of exactly the room, where the
// address sanitizer sees any store beyond it.
template <typename CharT, typename Int>
bool BoundedWritesTheReference(const grouping::Formatter<CharT>& formatter, const std::basic_string<CharT>& expected,
                               Int value) {
  constexpr auto kGuardUnit = static_cast<CharT>(0x5A);
  const std::size_t length = expected.size();
  for (std::size_t room = 0; room <= length + 1; ++room) {
    std::basic_string<CharT> guarded(length + 16, kGuardUnit);
    const grouping::WriteResult<CharT> result = formatter.Write(guarded.data(), guarded.data() + room, value);
    const bool fits = room >= length;
    const std::size_t end = fits ? length : room;
    const bool right = fits ? result == grouping::WriteResult<CharT>{guarded.data() + length, std::errc{}} &&
                                  guarded.compare(0, length, expected) == 0
                            : result == grouping::WriteResult<CharT>{guarded.data() + room, std::errc::value_too_large};
    const std::unique_ptr<CharT[]> exact(new CharT[room == 0 ? 1 : room]);
    const grouping::WriteResult<CharT> intoExact = formatter.Write(exact.get(), exact.get() + room, value);
    if (!right || (intoExact.ec == std::errc{}) != fits ||
        std::any_of(guarded.begin() + static_cast<std::ptrdiff_t>(end), guarded.end(),
                    [&](CharT unit) { return unit != kGuardUnit; })) {
      ADD_FAILURE() << "value " << +value << " into " << room << " units: " << static_cast<int>(result.ec) << " at "
                    << result.ptr - guarded.data() << ", [" << Hex<CharT>(guarded) << "], expected ["
                    << Hex<CharT>(expected) << "]";
      return false;
    }
  }
  return true;
}

// The edges are also where the proofs' encoded reference (ReferenceUnits)
// is held to the plain one.
template <typename CharT, typename Int>
bool WritesTheReference(const grouping::Formatter<CharT>& formatter, Int value) {
  const std::basic_string<CharT> expected = Encoded<CharT>(ReferenceText(formatter.GetStyle(), value));
  CharT units[kMaxReferenceLength * 4];
  const std::basic_string_view<CharT> proofs(units, ReferenceUnits(formatter.GetStyle(), value, units));
  if (proofs != expected) {
    ADD_FAILURE() << "value " << +value << ": the proofs' reference [" << Hex(proofs) << "], the plain one ["
                  << Hex<CharT>(expected) << "]";
    return false;
  }
  return WritesTheReference(formatter, expected, value) && BoundedWritesTheReference(formatter, expected, value);
}

}  // namespace testref
