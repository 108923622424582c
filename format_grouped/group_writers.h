// Writers that store one base-1000 group at the write cursor and move it on.
// Both trust the caller for room at the cursor, and state that a group lies
// between 0 and 999 (a trap in the sanitizer build).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "format_grouped/digit_tables.h"
#include "runtime/compiler.h"
#include "runtime/format_settings.h"

namespace format_grouped {

namespace detail {

inline void StoreUnits32(char16_t* at, std::uint32_t twoUnits) noexcept { std::memcpy(at, &twoUnits, 4); }

// Four units, first unit at the lowest address: one 64-bit store where the
// target has one, two 32-bit stores elsewhere.
inline void StoreUnits64(char16_t* at, std::uint64_t fourUnits) noexcept { std::memcpy(at, &fourUnits, 8); }

}  // namespace detail

// Groups travel at the width of an address, so that indexing the tables with
// one costs no widening.
using Group = std::size_t;

// Writes the group without leading zeros and moves the cursor by its 1 to 3
// digits. A three-digit group also stores U+0000 on the unit behind it, which
// the caller must have room for.
inline void WriteLeadingGroup(Group group, char16_t*& cursor) noexcept {
  rt::Assume(group < 1000);
  if (group < 10) {
    *cursor = static_cast<char16_t>(u'0' + group);
    cursor += 1;
  } else if (group < 100) {
    detail::StoreUnits32(cursor, DigitPairs[group]);
    cursor += 2;
  } else {
    detail::StoreUnits64(cursor, DigitTriples[group]);
    cursor += 3;
  }
}

// Writes the current thousands separator and the group's three digits, and
// moves the cursor by 4. The separator is read afresh on every call, so a
// change of the setting shows in the next group written.
inline void WriteSeparatedGroup(Group group, char16_t*& cursor) noexcept {
  rt::Assume(group < 1000);
  const std::uint64_t separator = rt::FormatSettings.ThousandSeparator;
  detail::StoreUnits64(cursor, SeparatedTriples[group] | separator);
  cursor += 4;
}

}  // namespace format_grouped
