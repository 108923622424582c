// {fmt}: locale-aware formatting with "{:L}", and format_int, its fastest
// way to write a plain integer.
#include <fmt/format.h>

#include <locale>

#include "peer.h"

namespace compare {
namespace {

// Built on the first call, which prepare makes, so the cost of loading the locale, or the
// exception for an unknown name, comes before timing.
const std::locale& Locale() {
  static const std::locale locale(kLocaleName);
  return locale;
}

const Registration kFmtLocale({
    .rank = 22,
    .name = "fmt::format {:L}",
    .kind = PeerKind::Grouped,
    .fast = false,
    .prepare = [] { (void)Locale(); },
    .sample = [](std::int32_t value) { return fmt::format(Locale(), "{:L}", value); },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          // Fetched once outside the lambda, so the static's initialization guard is not tested
          // for each value.
          const std::locale& locale = Locale();
          TimeConversions(state, workload, [&](std::int32_t value) { return fmt::format(locale, "{:L}", value); });
        },
});

const Registration kFormatInt({
    .rank = 31,
    .name = "fmt::format_int",
    .kind = PeerKind::Plain,
    .fast = true,
    .prepare = [] {},
    .sample = [](std::int32_t value) { return fmt::format_int(value).str(); },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          TimeConversions(state, workload, [](std::int32_t value) {
            // The digits live inside this object, which dies when the lambda returns. The pointer
            // is therefore handed to the barrier here, and only the size, a plain value, is
            // returned.
            const fmt::format_int text(value);
            benchmark::DoNotOptimize(text.data());
            return text.size();
          });
        },
});

}  // namespace
}  // namespace compare
