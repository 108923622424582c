// FormatGrouped itself, the standard library's peers, and the empty loop.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

#include "format_grouped/format_grouped.h"
#include "peer.h"

namespace compare {
namespace {

const Registration kFormatGrouped({
    0,
    "FormatGrouped",
    PeerKind::Grouped,
    true,
    [] { rt::FormatSettings.ThousandSeparator = u','; },
    [](std::int32_t value) {
      rt::Text text;
      grouping::FormatGrouped(value, text);
      return ToUtf8(text.Data(), static_cast<std::size_t>(text.Length()));
    },
    [](benchmark::State& state, bench::Workload workload) {
      // One variable for the whole run, as the program's sweep uses it.
      rt::Text text;
      TimeConversions(state, workload, [&text](std::int32_t value) {
        grouping::FormatGrouped(value, text);
        return text.Data();
      });
    },
});

std::ostringstream& ImbuedStream() {
  static std::ostringstream stream = [] {
    std::ostringstream s;
    s.imbue(std::locale(kLocaleName));
    return s;
  }();
  return stream;
}

const Registration kOstream({
    20,
    "std::ostringstream",
    PeerKind::Grouped,
    false,
    [] { (void)ImbuedStream(); },
    [](std::int32_t value) {
      auto& stream = ImbuedStream();
      stream.str({});
      stream << value;
      return stream.str();
    },
    [](benchmark::State& state, bench::Workload workload) {
      auto& stream = ImbuedStream();
      TimeConversions(state, workload, [&](std::int32_t value) {
        stream.str({});
        stream << value;
        return stream.str();
      });
    },
});

// POSIX's grouping flag, which -Wpedantic flags as outside ISO C.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
constexpr const char* kGroupedDecimal = "%'d";

std::string Snprintf(std::int32_t value) {
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, kGroupedDecimal, value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

const Registration kSnprintf({
    21,
    "snprintf %'d",
    PeerKind::Grouped,
    false,
    [] { std::setlocale(LC_NUMERIC, kLocaleName); },
    Snprintf,
    [](benchmark::State& state, bench::Workload workload) {
      TimeConversions(state, workload, [](std::int32_t value) {
        char buffer[32];
        return std::snprintf(buffer, sizeof buffer, kGroupedDecimal, value) + buffer[0];
      });
    },
});

#pragma GCC diagnostic pop

const Registration kToChars({
    30,
    "std::to_chars",
    PeerKind::Plain,
    true,
    [] {},
    [](std::int32_t value) {
      char buffer[16];
      return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    },
    [](benchmark::State& state, bench::Workload workload) {
      TimeConversions(state, workload, [](std::int32_t value) {
        char buffer[16];
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        benchmark::DoNotOptimize(buffer);
        return end - buffer;
      });
    },
});

const Registration kEmpty({
    99,
    "empty loop",
    PeerKind::EmptyLoop,
    true,
    [] {},
    [](std::int32_t) { return std::string(); },
    [](benchmark::State& state, bench::Workload workload) {
      TimeConversions(state, workload, [](std::int32_t value) { return value; });
    },
});

}  // namespace
}  // namespace compare
