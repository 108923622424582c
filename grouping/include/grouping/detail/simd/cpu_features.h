// Which vector writers this build and this processor can run, found once
// at run time: a program built for any x86-64 processor takes the vector
// writers only where the processor has their instructions.
//
// The vector writers are built for x86-64 with g++ or clang, outside
// Windows (whose 64-bit calling convention does not keep the stack aligned
// for 32- and 64-byte vectors in every compiler); everywhere else the
// scalar writer is the only one.
//
// Not part of the stable interface.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define GROUPING_X86_VECTOR_WRITERS 1
#define GROUPING_TARGET_AVX2 __attribute__((target("avx2")))
#define GROUPING_TARGET_AVX512 __attribute__((target("avx2,bmi,bmi2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512ifma")))
#else
#define GROUPING_X86_VECTOR_WRITERS 0
#endif

namespace grouping::detail::simd {

// Whether this build and this processor run the 32-byte vector writer.
inline bool ProcessorRunsAvx2() noexcept {
#if GROUPING_X86_VECTOR_WRITERS
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

// Whether this build and this processor run the 64-byte vector writer:
// AVX-512 F, BW, VL, VBMI and IFMA, with BMI1 and BMI2 (and AVX2, which its
// last few values use). Every processor with VBMI known so far has IFMA.
inline bool ProcessorRunsAvx512() noexcept {
#if GROUPING_X86_VECTOR_WRITERS
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
         __builtin_cpu_supports("bmi2") != 0 && __builtin_cpu_supports("avx512f") != 0 &&
         __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vl") != 0 &&
         __builtin_cpu_supports("avx512vbmi") != 0;
#else
  return false;
#endif
}

}  // namespace grouping::detail::simd
