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

#include <cstdint>
#include <cstdlib>
#include <string_view>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define GROUPING_X86_VECTOR_WRITERS 1
#define GROUPING_TARGET_AVX2 __attribute__((target("avx2")))
#define GROUPING_TARGET_AVX512 __attribute__((target("avx2,bmi2,avx512f,avx512bw,avx512vl,avx512vbmi")))
#else
#define GROUPING_X86_VECTOR_WRITERS 0
#endif

namespace grouping {

// The ways a BatchWriter can write: the vector writers, and the scalar
// one that every processor runs.
enum class BatchPath : std::uint8_t {
  Scalar,  // Formatter::Write, value after value
  Avx2,    // 32-byte vectors (AVX2)
  Avx512,  // 64-byte vectors with byte permutes (AVX-512 F, BW, VL and VBMI, and BMI2)
};

namespace detail::simd {

inline bool ProcessorRuns(BatchPath path) noexcept {
#if GROUPING_X86_VECTOR_WRITERS
  __builtin_cpu_init();
  switch (path) {
    case BatchPath::Scalar: return true;
    case BatchPath::Avx2: return __builtin_cpu_supports("avx2") != 0;
    case BatchPath::Avx512:
      return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi2") != 0 &&
             __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
             __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("avx512vbmi") != 0;
  }
  return false;
#else
  return path == BatchPath::Scalar;
#endif
}

// The best path the processor runs, lowered by the environment variable
// GROUPING_BATCH_PATH ("scalar", "avx2" or "avx512") for measurements and
// tests; a name the processor cannot run, or no name, leaves the best.
inline BatchPath FindBestPath() noexcept {
  BatchPath best = BatchPath::Scalar;
  if (ProcessorRuns(BatchPath::Avx512)) {
    best = BatchPath::Avx512;
  } else if (ProcessorRuns(BatchPath::Avx2)) {
    best = BatchPath::Avx2;
  }
  // Read once, before any thread could change the environment.
  const char* chosen = std::getenv("GROUPING_BATCH_PATH");  // NOLINT(concurrency-mt-unsafe)
  if (chosen == nullptr) return best;
  const std::string_view name(chosen);
  const BatchPath wanted = name == "scalar"   ? BatchPath::Scalar
                           : name == "avx2"   ? BatchPath::Avx2
                           : name == "avx512" ? BatchPath::Avx512
                                              : best;
  return wanted <= best && ProcessorRuns(wanted) ? wanted : best;
}

inline BatchPath BestPath() noexcept {
  static const BatchPath best = FindBestPath();
  return best;
}

}  // namespace detail::simd
}  // namespace grouping
