// snprintf's grouping flag with two fraction digits, under the glibc locale
// of the style (newlocale), made this thread's locale (uselocale) only while
// the peer writes: the rest of the program prints in the C locale.
#include <cstdio>

#include "decimal_peer.h"
#include "harness/posix_locale.h"

namespace grouping_bench {
namespace {

constexpr std::size_t kRoom = 512;

locale_t& Locale() {
  static locale_t locale = nullptr;
  return locale;
}

// POSIX's grouping flag, which -Wpedantic flags as outside ISO C.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
int SnprintfGrouped(char* buffer, double value) { return std::snprintf(buffer, kRoom, "%'.2f", value); }
#pragma GCC diagnostic pop

std::string Sample(double value) {
  const InLocale inLocale(Locale());
  char buffer[kRoom];
  const int length = SnprintfGrouped(buffer, value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

int TimeOne(double value) {
  char buffer[kRoom];
  const int length = SnprintfGrouped(buffer, value);
  benchmark::DoNotOptimize(buffer);
  return length;
}

const Registration kSnprintf(
    DecimalRow::Snprintf,
    {.name = "snprintf %'.2f",
     .kind = PeerKind::Grouped,
     .calls = "snprintf(\"%'.2f\", units / 100.0), snprintf(\"%'.2f\", d), -",
     .prepare = [](const LocaleStyle& style) { return OpenPosixLocale(Locale(), style.posixLocale); },
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index, [](std::int64_t units) { return Sample(static_cast<double>(units) / 100.0); }, Sample,
               [](double) { return std::string(); });
         },
     .lacks =
         [](Workload workload) {
           return workload == Workload::Shortest ? "printf has no shortest form (%g writes a set number of "
                                                   "significant digits)"
                                                 : nullptr;
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           const InLocale inLocale(Locale());
           if (workload == Workload::Cents) {
             TimeValues(state, CentsValues(),
                        [](std::int64_t units) { return TimeOne(static_cast<double>(units) / 100.0); });
           } else {
             TimeValues(state, PriceValues(), TimeOne);
           }
         }});

}  // namespace
}  // namespace grouping_bench
