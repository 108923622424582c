// What a bounded write returns, in std::to_chars' convention.
// Stable interface.
//
//   char line[16];
//   auto [ptr, ec] = formatter.Write(line, line + sizeof line, 1234567);
//   if (ec == std::errc{}) { /* the text is [line, ptr) */ }
//
// On success `ptr` is the end of the text and `ec` is std::errc{}; when the
// text does not fit, `ptr` is the range's end and `ec` is
// std::errc::value_too_large, and what the range holds is unspecified.
#pragma once

#include <system_error>

namespace grouping {

template <typename CharT>
struct WriteResult {
  CharT* ptr;
  std::errc ec;

  // True when the text was written.
  constexpr explicit operator bool() const noexcept { return ec == std::errc{}; }

  friend constexpr bool operator==(const WriteResult&, const WriteResult&) noexcept = default;
};

}  // namespace grouping
