// The library's few compiler specifics. It builds with g++ and clang, which
// speak the GNU dialect; any other compiler gets plain inline functions.
//
// Not part of the stable interface.
#pragma once

// Always inlined into every caller, so that a caller's loop holds the whole
// conversion; only in optimised builds, so that debug builds can be stepped.
// A build that would rather compile quickly than convert quickly may define
// GROUPING_ALWAYS_INLINE as plain `inline` (the same in every translation
// unit of a program); the texts are the same either way.
#if defined(GROUPING_ALWAYS_INLINE)
#elif defined(__GNUC__) && defined(NDEBUG)
#define GROUPING_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define GROUPING_ALWAYS_INLINE inline
#endif

#if defined(__GNUC__)
#define GROUPING_UNREACHABLE() __builtin_unreachable()
#else
#define GROUPING_UNREACHABLE() ((void)0)
#endif

namespace grouping::detail {

// A promise to the optimiser. Builds with the undefined-behaviour sanitizer
// trap where a promise is broken.
inline constexpr void Assume(bool condition) noexcept {
  if (!condition) GROUPING_UNREACHABLE();
}

}  // namespace grouping::detail
