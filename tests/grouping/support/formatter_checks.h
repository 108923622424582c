// Checks a formatter's Write against the reference, including that it
// stores nothing beyond the room it publishes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

// The bounded write into ranges of the text's length, a little more, and
// one unit less: the text exactly, or value_too_large, and no unit stored
// past the range's end or behind the returned end.
template <typename CharT, typename Int>
bool BoundedWritesTheReference(const grouping::Formatter<CharT>& formatter, const std::basic_string<CharT>& expected,
                               Int value) {
  constexpr auto kGuardUnit = static_cast<CharT>(0x5A);
  const std::size_t length = expected.size();
  bool ok = true;
  for (const std::size_t room : {length, length + 7, length - 1}) {
    if (room > length + 7) continue;  // no room below an empty text
    std::basic_string<CharT> buffer(length + 16, kGuardUnit);
    const grouping::WriteResult<CharT> result = formatter.Write(buffer.data(), buffer.data() + room, value);
    const bool fits = room >= length;
    const std::size_t end = fits ? length : room;
    const bool right = fits ? result == grouping::WriteResult<CharT>{buffer.data() + length, std::errc{}} &&
                                  buffer.compare(0, length, expected) == 0
                            : result == grouping::WriteResult<CharT>{buffer.data() + room, std::errc::value_too_large};
    if (!right || std::any_of(buffer.begin() + static_cast<std::ptrdiff_t>(end), buffer.end(),
                              [&](CharT unit) { return unit != kGuardUnit; })) {
      ADD_FAILURE() << "value " << +value << " into " << room << " units: " << static_cast<int>(result.ec) << " at "
                    << result.ptr - buffer.data() << ", [" << Hex<CharT>(buffer) << "], expected ["
                    << Hex<CharT>(expected) << "]";
      ok = false;
    }
  }
  return ok;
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
