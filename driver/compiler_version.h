// The version of the compiler that built the program, as the number the
// report shows: major.minor, so g++ 12.2 gives 12.2 and clang 14.0 gives 14.0.
#pragma once

#include "runtime/compiler.h"

namespace driver {

namespace detail {

constexpr long double MajorMinor(int major, int minor) {
  long double scale = 10;
  for (int rest = minor; rest >= 10; rest /= 10) scale *= 10;
  return major + minor / scale;
}

}  // namespace detail

#if defined(__clang__)
inline constexpr long double kCompilerVersion = detail::MajorMinor(__clang_major__, __clang_minor__);
#else
inline constexpr long double kCompilerVersion = detail::MajorMinor(__GNUC__, __GNUC_MINOR__);
#endif

static_assert(detail::MajorMinor(12, 2) == 12.2L && detail::MajorMinor(3, 25) == 3.25L);

}  // namespace driver
