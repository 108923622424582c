// sscanf's grouping flag under the glibc locale of the style (newlocale),
// made this thread's locale (uselocale) only while the peer reads: the rest
// of the program prints in the C locale. %n tells whether it read the whole
// text.
#include <locale.h>

#include <cstdio>

#include "parse_peer.h"

namespace grouping_bench {
namespace {

locale_t& Locale() {
  static locale_t locale = nullptr;
  return locale;
}

// The style's locale as this thread's for the object's lifetime.
class InLocale {
 public:
  InLocale() : previous_(uselocale(Locale())) {}
  ~InLocale() { uselocale(previous_); }
  InLocale(const InLocale&) = delete;
  InLocale& operator=(const InLocale&) = delete;

 private:
  locale_t previous_;
};

// POSIX's grouping flag, which -Wpedantic flags as outside ISO C.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
constexpr auto kReadSscanf = [](const char* first, const char* last, auto& value) {
  int length = -1;
  if constexpr (sizeof(value) == 8) {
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

const Registration kSscanf(ParseRow::Sscanf,
                           {.name = "sscanf %'lld",
                            .kind = PeerKind::Grouped,
                            .calls = "sscanf(text, \"%'lld%n\") (\"%'d%n\" for random32) under newlocale + "
                                     "uselocale; UTF-8",
                            .prepare =
                                [](const LocaleStyle& style) {
                                  if (Locale() != nullptr) freelocale(Locale());
                                  Locale() = newlocale(LC_ALL_MASK, style.posixLocale, nullptr);
                                  return Locale() != nullptr ? nullptr : "the C library has no such locale";
                                },
                            .sample =
                                [](Workload workload, std::size_t index) {
                                  const InLocale inLocale;
                                  return ReadOne(workload, Grouped(workload), index, kReadSscanf);
                                },
                            .time =
                                [](benchmark::State& state, Workload workload) {
                                  const InLocale inLocale;
                                  TimeReads(state, workload, Grouped(workload), kReadSscanf);
                                }});

}  // namespace
}  // namespace grouping_bench
