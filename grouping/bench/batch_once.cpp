// One pass of a column writer over a workload in one style, for callgrind
// to count (count_batch_instructions.sh): the batch writer on one path, the
// one-value Write in a loop, or an ungrouped conversion in the same loop.
//
//   batch_once STYLE WORKLOAD UNIT ROW   prints the number of values
//   STYLE: en_US fr_FR hi_IN; WORKLOAD: random64 random32 sweep (every
//   101st value of the sweep), cents (Scaled<int64_t>, scale 2) fixed2
//   (Fixed<double>, 2 digits), the amounts for the library's rows only;
//   UNIT: utf8 utf16; ROW: avx512 avx2 scalar (the batch writer's paths),
//   write_loop, fmt_format_int, std_to_chars (UTF-8 only)
//
// It also prints the time stamp counter's ticks over the pass: on the
// emulator that runs the AVX-512 path (grouping/tests/avx512/), whose
// counter advances by one for each instruction, that is the count where
// callgrind, which has no AVX-512, cannot make one.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#if BATCH_BENCH_HAS_FMT
#include <fmt/format.h>
#endif

#include "grouping/batch.h"
#include "harness/styles.h"
#include "harness/workloads.h"

namespace {

constexpr std::size_t kBlock = 4096;

std::uint64_t Ticks() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return 0;
#endif
}

// Writes every value, a block of kBlock at a time, into one buffer.
template <typename CharT, typename Int>
[[gnu::noinline]] std::uint64_t RunColumn(std::string_view row, const grouping::BatchWriter<CharT>& writer,
                                          const std::vector<Int>& values, std::vector<CharT>& buffer) {
  std::uint64_t units = 0;
  const grouping::Formatter<CharT>& formatter = writer.GetFormatter();
  for (std::size_t at = 0; at < values.size(); at += kBlock) {
    const std::span<const Int> block(values.data() + at, std::min(kBlock, values.size() - at));
    CharT* out = buffer.data();
    if (row == "write_loop") {
      for (Int v : block) out = formatter.Write(out, v);
    } else if (row == "std_to_chars") {
      if constexpr (sizeof(CharT) == 1 && grouping::Integer<Int>)
        for (Int v : block) out = std::to_chars(out, out + 32, v).ptr;
    } else if (row == "fmt_format_int") {
#if BATCH_BENCH_HAS_FMT
      if constexpr (sizeof(CharT) == 1 && grouping::Integer<Int>) {
        for (Int v : block) {
          const fmt::format_int text(v);
          std::memcpy(out, text.data(), text.size());
          out += text.size();
        }
      }
#endif
    } else {
      out = writer.Write(block, std::span<CharT>(buffer)).ptr;
    }
    asm volatile("" : : "r"(buffer.data()) : "memory");
    units += static_cast<std::uint64_t>(out - buffer.data());
  }
  return units;
}

template <typename CharT>
int Run(const grouping::Style& style, std::string_view workload, std::string_view row) {
  const grouping::BatchPath path = row == "avx512" ? grouping::BatchPath::Avx512
                                   : row == "avx2" ? grouping::BatchPath::Avx2
                                                   : grouping::BatchPath::Scalar;
  const auto writer = std::make_unique<grouping::BatchWriter<CharT>>(style, path);
  if (writer->Path() != path) {
    std::fprintf(stderr, "this processor does not run that path for that style\n");
    return 1;
  }
  std::vector<CharT> buffer(std::max(writer->template RoomFor<std::int64_t>(kBlock),
                                     writer->template RoomFor<grouping::Fixed<double>>(kBlock)));
  std::size_t count = 0;
  std::uint64_t units = 0;
  std::uint64_t ticks = 0;
  const auto timed = [&](const auto& values) {
    const std::uint64_t start = Ticks();
    units = RunColumn(row, *writer, values, buffer);
    ticks = Ticks() - start;
    count = values.size();
  };
  if (workload == "random64") {
    timed(grouping_bench::Random64Values());
  } else if (workload == "cents") {
    std::vector<grouping::Scaled<std::int64_t>> cents;
    for (const std::int64_t units : grouping_bench::CentsValues()) cents.emplace_back(units, 2);
    timed(cents);
  } else if (workload == "fixed2") {
    std::vector<grouping::Fixed<double>> prices;
    for (const double price : grouping_bench::PriceValues()) prices.emplace_back(price, 2);
    timed(prices);
  } else {
    timed(workload == "random32" ? grouping_bench::Random32Values() : grouping_bench::SweepStridedValues());
  }
  std::printf("%llu units\n%zu values\n%llu ticks\n", static_cast<unsigned long long>(units), count,
              static_cast<unsigned long long>(ticks));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: batch_once STYLE random64|random32|sweep|cents|fixed2 utf8|utf16 ROW\n");
    return 2;
  }
  const grouping::Style& style = grouping_bench::StyleNamedOrExit(argv[1]);
  return std::strcmp(argv[3], "utf16") == 0 ? Run<char16_t>(style, argv[2], argv[4])
                                            : Run<char>(style, argv[2], argv[4]);
}
