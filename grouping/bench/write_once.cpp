// One pass of the library's Write over a workload in one style, for
// callgrind to count (count_library_instructions.sh): the instructions per
// conversion do not depend on how busy the machine is.
//
//   write_once STYLE WORKLOAD UNIT   prints the number of conversions
//   STYLE: en_US fr_FR hi_IN cmn_TW unm_US; WORKLOAD: random64 random32
//   sweep; UNIT: utf8 utf16, or utf8-bounded for the bounded write into a
//   range as long as the longest text
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "grouping/formatter.h"
#include "harness/styles.h"
#include "harness/workloads.h"

namespace {

bool bounded = false;

// Whether the tree compiled against has the bounded write (an older tree
// for comparison may not).
template <typename Formatter>
constexpr bool kHasBoundedWrite = requires(const Formatter& f, typename Formatter::CharType* p) {
  f.Write(p, p, 1);
};

template <typename CharT, typename Int>
[[gnu::noinline]] std::uint64_t RunWrites(const grouping::Formatter<CharT>& formatter, const std::vector<Int>& values) {
  CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<Int>];
  std::uint64_t units = 0;
  for (Int value : values) {
    units += static_cast<std::uint64_t>(formatter.Write(buffer, value) - buffer);
    asm volatile("" : : "r"(buffer) : "memory");
  }
  return units;
}

// The bounded write, in a loop of its own so that the one above is the same
// code in every tree. The room is a caller's line of its own, here as long
// as the longest text.
template <typename CharT, typename Int>
[[gnu::noinline]] std::uint64_t RunBoundedWrites(const grouping::Formatter<CharT>& formatter,
                                                 const std::vector<Int>& values) {
  std::uint64_t units = 0;
  if constexpr (kHasBoundedWrite<grouping::Formatter<CharT>>) {
    CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<Int>];
    CharT* last = buffer + formatter.template MaxTextLength<Int>();
    for (Int value : values) {
      units += static_cast<std::uint64_t>(formatter.Write(buffer, last, value).ptr - buffer);
      asm volatile("" : : "r"(buffer) : "memory");
    }
  }
  return units;
}

template <typename CharT, typename Int>
std::uint64_t RunEither(const grouping::Formatter<CharT>& formatter, const std::vector<Int>& values) {
  return bounded ? RunBoundedWrites(formatter, values) : RunWrites(formatter, values);
}

template <typename CharT>
std::size_t Run(const grouping::Style& style, std::string_view workload) {
  const auto formatter = std::make_unique<grouping::Formatter<CharT>>(style);
  if (workload == "random64") {
    const std::vector<std::int64_t>& values = grouping_bench::Random64Values();
    std::printf("%llu units\n", static_cast<unsigned long long>(RunEither(*formatter, values)));
    return values.size();
  }
  const std::vector<std::int32_t>& values =
      workload == "random32" ? grouping_bench::Random32Values() : grouping_bench::SweepStridedValues();
  std::printf("%llu units\n", static_cast<unsigned long long>(RunEither(*formatter, values)));
  return values.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: write_once STYLE random64|random32|sweep utf8|utf16|utf8-bounded\n");
    return 2;
  }
  const grouping::Style& style = grouping_bench::StyleNamedOrExit(argv[1]);
  bounded = std::strcmp(argv[3], "utf8-bounded") == 0;
  if (bounded && !kHasBoundedWrite<grouping::Formatter<char>>) {
    std::fprintf(stderr, "this tree has no bounded write\n");
    return 2;
  }
  const std::size_t count =
      std::strcmp(argv[3], "utf16") == 0 ? Run<char16_t>(style, argv[2]) : Run<char>(style, argv[2]);
  std::printf("%zu conversions\n", count);
}
