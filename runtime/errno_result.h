// How a failed call's errno reads as an I/O result on the POSIX side.
#pragma once

#include <cstdint>

namespace rt::os {

// Errors without a message of their own show as "I/O error N" with N this
// base plus errno: above every code that has a message, so never mistaken
// for one (EPIPE, 32, shows as 1032).
inline constexpr std::int32_t kUnmappedErrnoBase = 1000;

// The code whose message means the same as `error`, else kUnmappedErrnoBase
// plus `error`.
std::int32_t InOutResultOfErrno(int error) noexcept;

}  // namespace rt::os
