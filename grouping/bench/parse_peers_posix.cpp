// sscanf's grouping flag under the glibc locale of the style (newlocale),
// made this thread's locale (uselocale) only while the peer reads: the rest
// of the program prints in the C locale. %n tells whether it read the whole
// text.
#include <cstdio>
#include <type_traits>

#include "harness/posix_locale.h"
#include "parse_peer.h"

namespace grouping_bench {
namespace {

locale_t& Locale() {
  static locale_t locale = nullptr;
  return locale;
}

// POSIX's grouping flag, which -Wpedantic flags as outside ISO C.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
constexpr auto kReadSscanf = [](const char* first, const char* last, auto& value) {
  int length = -1;
  if constexpr (std::is_floating_point_v<std::remove_reference_t<decltype(value)>>) {
    double read = 0;
    if (std::sscanf(first, "%'lf%n", &read, &length) != 1) return false;
    value = read;
  } else if constexpr (sizeof(value) == 8) {
    long long read = 0;
    if (std::sscanf(first, "%'lld%n", &read, &length) != 1) return false;
    value = read;
  } else {
    int read = 0;
    if (std::sscanf(first, "%'d%n", &read, &length) != 1) return false;
    value = read;
  }
  return length == last - first;
};
#pragma GCC diagnostic pop

const Registration kSscanf(
    ParseRow::Sscanf, {.name = "sscanf %'",
                       .kind = PeerKind::Grouped,
                       .calls = "sscanf(text, \"%'lld%n\") (\"%'d%n\" for random32, \"%'lf%n\" for "
                                "doubles) under newlocale + uselocale; UTF-8",
                       .prepare = [](const LocaleStyle& style) { return OpenPosixLocale(Locale(), style.posixLocale); },
                       .sample =
                           [](Workload workload, std::size_t index) {
                             const InLocale inLocale(Locale());
                             return ReadOne(workload, Grouped(workload), index, kReadSscanf);
                           },
                       .time =
                           [](benchmark::State& state, Workload workload) {
                             const InLocale inLocale(Locale());
                             TimeReads(state, workload, Grouped(workload), kReadSscanf);
                           }});

}  // namespace
}  // namespace grouping_bench
