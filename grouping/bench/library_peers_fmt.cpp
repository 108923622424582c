// {fmt}: "{:L}" under the std::locale of the style, and format_int as the
// plain baseline. (The installed {fmt} has no format_facet.)
#include <fmt/format.h>

#include <locale>
#include <memory>

#include "library_peer.h"

namespace library_bench {
namespace {

std::unique_ptr<std::locale>& Locale() {
  static std::unique_ptr<std::locale> locale;
  return locale;
}

const Registration kFmtLocale(Row::FmtLocale,
                              {.name = "fmt::format {:L}",
                               .kind = PeerKind::Grouped,
                               .fast = false,
                               .prepare =
                                   [](const LocaleStyle& style) {
                                     try {
                                       Locale() = std::make_unique<std::locale>(style.posixLocale);
                                     } catch (const std::runtime_error&) {
                                       return false;
                                     }
                                     return true;
                                   },
                               .sample = [](std::int64_t value) { return fmt::format(*Locale(), "{:L}", value); },
                               .time =
                                   [](benchmark::State& state, Workload workload) {
                                     const std::locale& locale = *Locale();
                                     TimeConversions(state, workload,
                                                     [&](auto value) { return fmt::format(locale, "{:L}", value); });
                                   }});

const Registration kFormatInt(Row::FmtFormatInt,
                              {.name = "fmt::format_int",
                               .kind = PeerKind::Baseline,
                               .fast = true,
                               .prepare = [](const LocaleStyle&) { return true; },
                               .sample = [](std::int64_t value) { return fmt::format_int(value).str(); },
                               .time =
                                   [](benchmark::State& state, Workload workload) {
                                     TimeConversions(state, workload, [](auto value) {
                                       const fmt::format_int text(value);
                                       benchmark::DoNotOptimize(text.data());
                                       return text.size();
                                     });
                                   }});

}  // namespace
}  // namespace library_bench
