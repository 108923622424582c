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

// Rank 0 sorts this peer to the front, where main takes it as the reference for the agreement
// check and PrintTable as the divisor of the ratios. A lower rank elsewhere would change both.
const Registration kFormatGrouped({
    .rank = 0,
    .name = "FormatGrouped",
    .kind = PeerKind::Grouped,
    .fast = true,
    .prepare = [] { rt::FormatSettings.ThousandSeparator = u','; },
    .sample =
        [](std::int32_t value) {
          rt::Text text;
          format_grouped::FormatGrouped(value, text);
          return ToUtf8(text.Data(), static_cast<std::size_t>(text.Length()));
        },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          // One variable for the whole run, as the program's sweep uses it.
          rt::Text text;
          // The text is captured by reference and carries over from value to value, so each call
          // meets the previous result. The returned pointer lets the barrier see the characters.
          TimeConversions(state, workload, [&text](std::int32_t value) {
            format_grouped::FormatGrouped(value, text);
            return text.Data();
          });
        },
});

// The locale is imbued once and stays with the stream when its text is replaced, so the
// conversions do not pay for a locale lookup by name.
std::ostringstream& ImbuedStream() {
  static std::ostringstream stream = [] {
    std::ostringstream s;
    s.imbue(std::locale(kLocaleName));
    return s;
  }();
  return stream;
}

const Registration kOstream({
    .rank = 20,
    .name = "std::ostringstream",
    .kind = PeerKind::Grouped,
    .fast = false,
    .prepare = [] { (void)ImbuedStream(); },
    .sample =
        [](std::int32_t value) {
          auto& stream = ImbuedStream();
          // Empties the text left by the previous value; without this, 1 followed by 2 would read
          // "12".
          stream.str({});
          stream << value;
          return stream.str();
        },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          auto& stream = ImbuedStream();
          TimeConversions(state, workload, [&](std::int32_t value) {
            stream.str({});
            stream << value;
            // Copies the text out of the stream, so the time includes making a string, as it does
            // for the other peers that return one.
            return stream.str();
          });
        },
});

// POSIX's grouping flag, which -Wpedantic flags as outside ISO C.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
constexpr const char* kGroupedDecimal = "%'d";

// snprintf returns the length without the terminator. The longest en_US result, -2,147,483,648,
// has 14 characters, so nothing is cut off and the length stays within the buffer.
std::string Snprintf(std::int32_t value) {
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, kGroupedDecimal, value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

const Registration kSnprintf({
    .rank = 21,
    .name = "snprintf %'d",
    .kind = PeerKind::Grouped,
    .fast = false,
    .prepare = [] { std::setlocale(LC_NUMERIC, kLocaleName); },
    .sample = Snprintf,
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          TimeConversions(state, workload, [](std::int32_t value) {
            char buffer[32];
            // Adding the first character makes the result depend on the buffer's contents as well
            // as the length: 1000 gives "1,000", so 5 plus the code of '1'.
            return std::snprintf(buffer, sizeof buffer, kGroupedDecimal, value) + buffer[0];
          });
        },
});

#pragma GCC diagnostic pop

const Registration kToChars({
    .rank = 30,
    .name = "std::to_chars",
    .kind = PeerKind::Plain,
    .fast = true,
    .prepare = [] {},
    .sample =
        [](std::int32_t value) {
          char buffer[16];
          // The longest int32_t, -2147483648, has 11 characters, so 16 always suffice and ptr is
          // the end of the digits. No terminator is written, hence the pointer pair.
          return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          TimeConversions(state, workload, [](std::int32_t value) {
            char buffer[16];
            const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            // Only the length is returned, so the barrier on the buffer is what keeps the digits
            // from being optimised away.
            benchmark::DoNotOptimize(buffer);
            return end - buffer;
          });
        },
});

// Agrees accepts this kind before it would call sample, so the empty string is never compared.
const Registration kEmpty({
    .rank = 99,
    .name = "empty loop",
    .kind = PeerKind::EmptyLoop,
    .fast = true,
    .prepare = [] {},
    .sample = [](std::int32_t) { return std::string(); },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          // Handing the value straight back leaves the walk over the workload and the barriers as
          // the measured cost.
          TimeConversions(state, workload, [](std::int32_t value) { return value; });
        },
});

}  // namespace
}  // namespace compare
