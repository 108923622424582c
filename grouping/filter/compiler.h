// regroup's few compiler specifics. It builds with g++ and clang, which
// speak the GNU dialect; any other compiler gets plain inline functions.
#pragma once

#if defined(__GNUC__) && defined(NDEBUG)
// Always inlined into its caller, so that the loop over a record's fields
// holds the rewriting of a field; only in optimised builds, so that debug
// builds can be stepped.
#define REGROUP_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define REGROUP_ALWAYS_INLINE inline
#endif

#if defined(__GNUC__)
// Kept out of its caller: the rare path (a refusal and its message) stays
// out of the loop's code.
#define REGROUP_NOINLINE [[gnu::noinline]]
#else
#define REGROUP_NOINLINE
#endif
