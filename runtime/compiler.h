// The compiler specifics of the whole project in one place. Every compiler
// that builds it (g++ and clang, natively and as mingw-w64 cross compilers)
// speaks the GNU dialect used here.
#pragma once

#if !defined(__GNUC__)
#error "grouped-bench builds with g++ or clang"
#endif

// Inlined into every caller, also where the optimiser would not: the
// formatter's callers keep the whole conversion inside their loops. Only in
// optimised builds: the debug and sanitizer builds keep their calls, so that
// they can be stepped through.
#if defined(NDEBUG)
#define GROUPED_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define GROUPED_ALWAYS_INLINE inline
#endif
// Kept out of line: a rare path that must not crowd its caller's registers,
// or a function whose return address identifies its caller.
#define GROUPED_NOINLINE [[gnu::noinline]]
// Every call inside the function is inlined, recursively: a timing loop then
// holds the whole work of each step, whatever the optimiser thinks of its size.
#define GROUPED_FLATTEN [[gnu::flatten]]
// Where the current function returns to.
#define GROUPED_RETURN_ADDRESS() __builtin_return_address(0)

namespace rt {

// Tells the optimiser that `condition` holds; nothing checks it at run time.
GROUPED_ALWAYS_INLINE void Assume(bool condition) noexcept {
  if (!condition) __builtin_unreachable();
}

// An optimisation barrier: the optimiser must treat `address` as read and any
// memory as changed, so work whose result nothing else reads is still done.
GROUPED_ALWAYS_INLINE void KeepAlive(const void* address) noexcept { asm volatile("" : : "r"(address) : "memory"); }

}  // namespace rt
