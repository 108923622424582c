// snprintf's grouping flag under the glibc locale of the style (newlocale),
// made this thread's locale (uselocale) only while the peer writes: the rest
// of the program prints in the C locale.
#include <cstdio>

#include "harness/posix_locale.h"
#include "library_peer.h"

namespace grouping_bench {
namespace {

constexpr std::size_t kRoom = 64;

locale_t& Locale() {
  static locale_t locale = nullptr;
  return locale;
}

// POSIX's grouping flag, which -Wpedantic flags as outside ISO C.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
int SnprintfGrouped(char* buffer, std::int64_t value) {
  return std::snprintf(buffer, kRoom, "%'lld", static_cast<long long>(value));
}
#pragma GCC diagnostic pop

const Registration kSnprintf(LibraryRow::Snprintf,
                             {.name = "snprintf %'lld",
                              .kind = PeerKind::Grouped,
                              .fast = false,
                              .prepare =
                                  [](const LocaleStyle& style) { return OpenPosixLocale(Locale(), style.posixLocale); },
                              .sample =
                                  [](Workload workload, std::size_t index) {
                                    const InLocale inLocale(Locale());
                                    return SampleOf(workload, index, [](std::int64_t value) {
                                      char buffer[kRoom];
                                      const int length = SnprintfGrouped(buffer, value);
                                      return std::string(buffer, static_cast<std::size_t>(length));
                                    });
                                  },
                              .time =
                                  [](benchmark::State& state, Workload workload) {
                                    const InLocale inLocale(Locale());
                                    TimeConversions(state, workload, [](std::int64_t value) {
                                      char buffer[kRoom];
                                      const int length = SnprintfGrouped(buffer, value);
                                      benchmark::DoNotOptimize(buffer);
                                      return length;
                                    });
                                  }});

}  // namespace
}  // namespace grouping_bench
