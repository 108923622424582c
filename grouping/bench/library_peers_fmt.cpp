// {fmt}: "{:L}" under the std::locale of the style, and format_int as the
// plain baseline. (The installed {fmt} has no format_facet.)
#include <fmt/format.h>

#include <locale>
#include <memory>

#include "library_peer.h"

namespace grouping_bench {
namespace {

std::unique_ptr<std::locale>& Locale() {
  // Null until a prepare succeeds. The sample and time functions below dereference it, so a
  // successful prepare has to come before either of them.
  static std::unique_ptr<std::locale> locale;
  return locale;
}

// The kind is Grouped: the text carries the locale's separators and is meant to match the
// library's, unlike the plain digits of the format_int row below.
const Registration kFmtLocale(LibraryRow::FmtLocale, {.name = "fmt::format {:L}",
                                                      .kind = PeerKind::Grouped,
                                                      .fast = false,
                                                      .prepare = [](const LocaleStyle& style) -> const char* {
                                                        try {
                                                          // The constructor throws std::runtime_error for a
                                                          // name the system has no locale for. The throw comes
                                                          // before the assignment, so the holder keeps what it
                                                          // had, and the returned text is the sign of failure;
                                                          // null means the locale is in place.
                                                          Locale() = std::make_unique<std::locale>(style.posixLocale);
                                                        } catch (const std::runtime_error&) {
                                                          return "the C++ library has no such locale";
                                                        }
                                                        return nullptr;
                                                      },
                                                      .sample =
                                                          [](Workload workload, std::size_t index) {
                                                            return SampleOf(workload, index, [](auto value) {
                                                              // The L option takes the separator and the group
                                                              // sizes from the numpunct facet of the locale passed
                                                              // in, so the global locale plays no part.
                                                              return fmt::format(*Locale(), "{:L}", value);
                                                            });
                                                          },
                                                      .time =
                                                          [](benchmark::State& state, Workload workload) {
                                                            // Looked up once before the timing, so that a timed
                                                            // step holds neither the check of the function's
                                                            // static nor the load through the unique_ptr. The
                                                            // reference dies when prepare replaces the locale.
                                                            const std::locale& locale = *Locale();
                                                            TimeConversions(state, workload, [&](auto value) {
                                                              // Returns the string itself, so a step includes
                                                              // making and destroying it. A 19-digit value with
                                                              // six one-byte separators takes 25 characters, more
                                                              // than the in-place room of the common std::string
                                                              // implementations, so such a value also costs an
                                                              // allocation.
                                                              return fmt::format(locale, "{:L}", value);
                                                            });
                                                          }});

// Has no prepare: format_int writes plain digits and knows no locale, so nothing changes from
// style to style.
const Registration kFormatInt(LibraryRow::FmtFormatInt, {.name = "fmt::format_int",
                                                         .kind = PeerKind::Baseline,
                                                         .sample =
                                                             [](Workload workload, std::size_t index) {
                                                               return SampleOf(workload, index, [](auto value) {
                                                                 // The digits live inside the temporary format_int,
                                                                 // so str() copies them out before it is destroyed.
                                                                 return fmt::format_int(value).str();
                                                               });
                                                             },
                                                         .time =
                                                             [](benchmark::State& state, Workload workload) {
                                                               TimeConversions(state, workload, [](auto value) {
                                                                 // The digits are written into the object's own
                                                                 // array, without an allocation. Passing their
                                                                 // address to DoNotOptimize keeps the compiler from
                                                                 // dropping the conversion as unused.
                                                                 const fmt::format_int text(value);
                                                                 benchmark::DoNotOptimize(text.data());
                                                                 return text.size();
                                                               });
                                                             }});

}  // namespace
}  // namespace grouping_bench
