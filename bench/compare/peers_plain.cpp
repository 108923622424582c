// FormatGrouped itself, the standard library's peers, and the empty loop.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

#include "grouping/format_grouped.h"
#include "peer.h"

namespace compare {
namespace {

const Registration kFormatGrouped({
    0,
    "FormatGrouped",
    true,
    true,
    [] { rt::FormatSettings.ThousandSeparator = u','; },
    [](std::int32_t value) {
      rt::Text text;
      grouping::FormatGrouped(value, text);
      return ToUtf8(text.Data(), static_cast<std::size_t>(text.Length()));
    },
    [](benchmark::State& state, Workload workload) {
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
    true,
    false,
    [] { (void)ImbuedStream(); },
    [](std::int32_t value) {
      auto& stream = ImbuedStream();
      stream.str({});
      stream << value;
      return stream.str();
    },
    [](benchmark::State& state, Workload workload) {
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
    true,
    false,
    [] { std::setlocale(LC_NUMERIC, kLocaleName); },
    Snprintf,
    [](benchmark::State& state, Workload workload) {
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
    false,
    true,
    [] {},
    [](std::int32_t value) {
      char buffer[16];
      return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    },
    [](benchmark::State& state, Workload workload) {
      TimeConversions(state, workload, [](std::int32_t value) {
        char buffer[16];
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        benchmark::DoNotOptimize(buffer);
        return end;
      });
    },
});

const Registration kEmpty({
    99,
    "empty loop",
    false,
    true,
    [] {},
    [](std::int32_t) { return std::string(); },
    [](benchmark::State& state, Workload workload) {
      TimeConversions(state, workload, [](std::int32_t value) { return value; });
    },
});

}  // namespace

std::vector<Peer>& Peers() {
  static std::vector<Peer> peers;
  return peers;
}

std::string ToUtf8(const char16_t* units, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace compare
