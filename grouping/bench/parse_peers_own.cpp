// The library's parsers on UTF-8 and UTF-16 text, strict and lenient; the
// standard library's plain conversions on the same values' ASCII digits as
// baselines; and the naive way to read grouped text with them: take the
// separators out, then std::from_chars.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "grouping/detail/unicode.h"
#include "grouping/parse.h"
#include "parse_peer.h"

namespace grouping_bench {
namespace {

template <typename CharT, grouping::ParseMode mode>
std::unique_ptr<grouping::Parser<CharT>>& Parser() {
  static std::unique_ptr<grouping::Parser<CharT>> parser;
  return parser;
}

template <typename CharT>
const Texts<CharT>& GroupedTexts(Workload workload) {
  if constexpr (sizeof(CharT) == 1) {
    return Grouped(workload);
  } else {
    return Grouped16(workload);
  }
}

template <typename CharT, grouping::ParseMode mode>
Peer LibraryPeer(const char* name, const char* calls) {
  return {.name = name,
          .kind = PeerKind::Ours,
          .calls = calls,
          .prepare = [](const LocaleStyle& style) -> const char* {
            Parser<CharT, mode>() = std::make_unique<grouping::Parser<CharT>>(style.style, mode);
            return nullptr;
          },
          .sample =
              [](Workload workload, std::size_t index) {
                const grouping::Parser<CharT>& parser = *Parser<CharT, mode>();
                return ReadOne(workload, GroupedTexts<CharT>(workload), index,
                               [&](const CharT* first, const CharT* last, auto& value) {
                                 return static_cast<bool>(parser.Parse(first, last, value));
                               });
              },
          .time =
              [](benchmark::State& state, Workload workload) {
                const grouping::Parser<CharT>& parser = *Parser<CharT, mode>();
                TimeReads(state, workload, GroupedTexts<CharT>(workload),
                          [&](const CharT* first, const CharT* last, auto& value) {
                            return static_cast<bool>(parser.Parse(first, last, value));
                          });
              }};
}

using grouping::ParseMode;

const Registration kStrict(ParseRow::LibraryStrict,
                           LibraryPeer<char, ParseMode::Strict>(
                               "Parser<char> strict", "Parser<char>(style).Parse(first, last, value), UTF-8"));
const Registration kLenient(
    ParseRow::LibraryLenient,
    LibraryPeer<char, ParseMode::Lenient>("Parser<char> lenient",
                                          "Parser<char>(style, ParseMode::Lenient).Parse, the same texts"));
const Registration kStrict16(ParseRow::LibraryStrict16,
                             LibraryPeer<char16_t, ParseMode::Strict>("Parser<char16_t> strict",
                                                                      "Parser<char16_t>(style).Parse, UTF-16"));
const Registration kLenient16(ParseRow::LibraryLenient16,
                              LibraryPeer<char16_t, ParseMode::Lenient>(
                                  "Parser<char16_t> lenient", "Parser<char16_t>(style, ParseMode::Lenient).Parse"));

// The style's separator in UTF-8, for the naive reader.
struct Separator {
  char units[4] = {};
  std::size_t length = 0;
};

Separator& StyleSeparator() {
  static Separator separator;
  return separator;
}

// Copies the text without its separators, then reads the copy: what a
// program without a grouped parser writes.
template <typename Int>
bool StripThenFromChars(const char* first, const char* last, Int& value, const Separator& separator) {
  char digits[32];
  char* out = digits;
  for (const char* p = first; p != last;) {
    if (*p == separator.units[0] && static_cast<std::size_t>(last - p) >= separator.length &&
        std::memcmp(p, separator.units, separator.length) == 0) {
      p += separator.length;
      continue;
    }
    if (out == digits + sizeof digits) return false;
    *out++ = *p++;
  }
  const auto [ptr, ec] = std::from_chars(digits, out, value);
  return ec == std::errc{} && ptr == out;
}

const Registration kStripFromChars(
    ParseRow::StripFromChars,
    {.name = "strip + std::from_chars",
     .kind = PeerKind::Naive,
     .calls = "the separator's bytes left out of a copy, then std::from_chars on it; UTF-8",
     .prepare = [](const LocaleStyle& style) -> const char* {
       Separator& separator = StyleSeparator();
       separator = Separator();
       if (!style.style.WritesSeparators()) return nullptr;
       separator.length = grouping::detail::EncodeScalar(style.style.Separator(), separator.units);
       return nullptr;
     },
     .sample =
         [](Workload workload, std::size_t index) {
           return ReadOne(workload, Grouped(workload), index, [](const char* first, const char* last, auto& value) {
             return StripThenFromChars(first, last, value, StyleSeparator());
           });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           const Separator separator = StyleSeparator();
           TimeReads(state, workload, Grouped(workload), [&](const char* first, const char* last, auto& value) {
             return StripThenFromChars(first, last, value, separator);
           });
         }});

constexpr auto kReadFromChars = [](const char* first, const char* last, auto& value) {
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc{} && ptr == last;
};

const Registration kFromChars(
    ParseRow::StdFromChars,
    {.name = "std::from_chars",
     .kind = PeerKind::Baseline,
     .calls = "std::from_chars on the same values' ASCII digits, no separators",
     .sample = [](Workload workload,
                  std::size_t index) { return ReadOne(workload, Plain(workload), index, kReadFromChars); },
     .time = [](benchmark::State& state,
                Workload workload) { TimeReads(state, workload, Plain(workload), kReadFromChars); }});

// strtoll for both widths (a 32-bit value is narrowed), as C programs do.
constexpr auto kReadStrtoll = [](const char* first, const char* last, auto& value) {
  char* end = nullptr;
  const long long read = std::strtoll(first, &end, 10);
  value = static_cast<std::remove_reference_t<decltype(value)>>(read);
  return end == last;
};

const Registration kStrtoll(
    ParseRow::Strtoll,
    {.name = "strtoll",
     .kind = PeerKind::Baseline,
     .calls = "strtoll(text, &end, 10) on the ASCII digits (narrowed for random32)",
     .sample = [](Workload workload,
                  std::size_t index) { return ReadOne(workload, Plain(workload), index, kReadStrtoll); },
     .time = [](benchmark::State& state,
                Workload workload) { TimeReads(state, workload, Plain(workload), kReadStrtoll); }});

}  // namespace
}  // namespace grouping_bench
