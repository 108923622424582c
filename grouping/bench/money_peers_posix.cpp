// strfmon_l's %n (the locale's own currency form) under the glibc locale of
// the style, with the cents as a double, as a C program writes a price.
#include <monetary.h>

#include "harness/posix_locale.h"
#include "money_peer.h"

namespace grouping_bench {
namespace {

constexpr std::size_t kRoom = 512;

// Returned by reference because OpenPosixLocale receives it in prepare to set it for the style;
// Format then reads the same handle, so prepare has to come first.
locale_t& Locale() {
  static locale_t locale = nullptr;
  return locale;
}

// The locale is an argument of the call, so the process's global locale plays no part. Dividing by
// 100.0 turns 123456 cents into 1234.56; sample and time both go through here, so the text checked
// is made the same way as the text timed.
BENCH_ALWAYS_INLINE ssize_t Format(char* buffer, std::int64_t units) {
  return strfmon_l(buffer, kRoom, Locale(), "%n", static_cast<double>(units) / 100.0);
}

const Registration kStrfmon(MoneyRow::Strfmon,
                            {.name = "strfmon_l %n",
                             .kind = PeerKind::Grouped,
                             .calls = "strfmon_l(\"%n\", units / 100.0)",
                             .prepare =
                                 [](const LocaleStyle& style) { return OpenPosixLocale(Locale(), style.posixLocale); },
                             .sample = [](Workload, std::size_t index) -> std::optional<std::string> {
                               char buffer[kRoom];
                               const ssize_t length = Format(buffer, CentsValues()[index]);
                               // strfmon_l returns -1 when it fails, for example when the text
                               // does not fit in kRoom bytes. This must be tested before the cast
                               // below, which would turn -1 into a huge size.
                               if (length < 0) return std::nullopt;
                               return std::string(buffer, static_cast<std::size_t>(length));
                             },
                             .time =
                                 [](benchmark::State& state, Workload) {
                                   TimeValues(state, CentsValues(), [](std::int64_t units) {
                                     char buffer[kRoom];
                                     const ssize_t length = Format(buffer, units);
                                     benchmark::DoNotOptimize(buffer);
                                     return length;
                                   });
                                 }});

}  // namespace
}  // namespace grouping_bench
