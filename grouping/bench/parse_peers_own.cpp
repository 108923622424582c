// The library's parsers on UTF-8 and UTF-16 text, strict and lenient; the
// standard library's plain conversions on the same values' ASCII digits as
// baselines; and the naive ways to read grouped text with them: take the
// separators out (and put "." for the decimal separator), then
// std::from_chars, or strtoll and strtod.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

#include "grouping/detail/unicode.h"
#include "grouping/parse.h"
#include "parse_peer.h"

namespace grouping_bench {
namespace {

// Compares the library's own parsers with what the C and C++ standard libraries offer for the same
// numbers. Its readers take a text's two ends and a value to fill, and return whether the reading
// succeeded; the shared sampling and timing helpers call them. The library rows and the stripping
// rows depend on the style, so their prepare must run first to fill the static parser or
// separators. The baselines read plain digits and have no such state.
template <typename CharT, grouping::ParseMode mode>
std::unique_ptr<grouping::Parser<CharT>>& Parser() {
  // One pointer per character type and mode, so that preparing the lenient row leaves the strict
  // row's parser alone.
  static std::unique_ptr<grouping::Parser<CharT>> parser;
  return parser;
}

template <typename CharT>
const Texts<CharT>& GroupedTexts(Workload workload) {
  // The two branches return different types, so the choice has to be made at compile time.
  if constexpr (sizeof(CharT) == 1) {
    return Grouped(workload);
  } else {
    return Grouped16(workload);
  }
}

// The mode is a template argument so that the lambdas can name their own static parser without
// capturing anything.
template <typename CharT, grouping::ParseMode mode>
Peer LibraryPeer(const char* name, const char* calls) {
  return {.name = name,
          .kind = PeerKind::Ours,
          .calls = calls,
          .prepare = [](const LocaleStyle& style) -> const char* {
            // Replaces the parser of the style before, so a reference taken from it must not be
            // kept across a prepare.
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
                // Bound once before the timing, so the loop does not look the parser up for each
                // text.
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

// The style's separator and decimal separator in UTF-8, for the naive
// readers.
struct Separator {
  // Four bytes is the longest UTF-8 form of one code point; U+202F, for instance, takes three. A
  // length of 0 means that there is no such separator.
  char units[4] = {};
  std::size_t length = 0;
};

struct Separators {
  Separator separator;
  Separator point;
};

Separators& StyleSeparators() {
  static Separators separators;
  return separators;
}

const char* PrepareSeparators(const LocaleStyle& style) {
  Separators& separators = StyleSeparators();
  // Cleared first because a style that writes no separators skips the assignment below and would
  // otherwise keep those of the style before.
  separators = Separators();
  separators.point.length = grouping::detail::EncodeScalar(style.style.DecimalSeparator(), separators.point.units);
  if (style.style.WritesSeparators())
    separators.separator.length = grouping::detail::EncodeScalar(style.style.Separator(), separators.separator.units);
  return nullptr;
}

bool At(const char* p, const char* last, const Separator& separator) {
  // Reads *p before looking at the room left, so p must be before last. The first byte turns most
  // digits away without a memcmp, and the length test has to come before memcmp, which would
  // otherwise read past the end of the text.
  return separator.length != 0 && *p == separator.units[0] && static_cast<std::size_t>(last - p) >= separator.length &&
         std::memcmp(p, separator.units, separator.length) == 0;
}

// Copies the text without its separators and with "." for its decimal
// separator, null-terminated, into `digits` (room for 32); false when it
// does not fit. What a program without a grouped parser writes.
bool Stripped(const char* first, const char* last, const Separators& separators, char (&digits)[32], char*& end) {
  // With "." as separator and "," as decimal separator, "1.234,5" becomes "1234.5": the "." is
  // skipped, the "," is replaced, and the other bytes are copied one by one.
  char* out = digits;
  for (const char* p = first; p != last;) {
    // Keeps the last place for the null, so at most 31 characters fit. The test comes before each
    // step, so once 31 are written even a separator still to be skipped makes the copy fail. The
    // array is passed by reference, which is why sizeof gives 32 and not a pointer's size.
    if (out == digits + sizeof digits - 1) return false;
    if (At(p, last, separators.separator)) {
      p += separators.separator.length;
    } else if (At(p, last, separators.point)) {
      p += separators.point.length;
      *out++ = '.';
    } else {
      *out++ = *p++;
    }
  }
  *out = '\0';
  // Points at the null itself, so [digits, end) is the text and the strto functions stop exactly
  // at end.
  end = out;
  return true;
}

template <typename V>
bool StripThenFromChars(const char* first, const char* last, V& value, const Separators& separators) {
  char digits[32];
  char* end = nullptr;
  if (!Stripped(first, last, separators, digits, end)) return false;
  const auto [ptr, ec] = std::from_chars(digits, end, value);
  // std::from_chars stops without an error at the first character it cannot use, so the pointer
  // must be compared too: "12x" gives no error but leaves ptr one short of end.
  return ec == std::errc{} && ptr == end;
}

// strtoll for integers (a 32-bit value is narrowed), strtod for doubles.
template <typename V>
V StrtoAny(const char* text, char** end) {
  if constexpr (std::is_floating_point_v<V>) {
    // strtod takes its decimal point from the current C locale, so the "." that Stripped writes is
    // read as one only while that locale uses ".".
    return std::strtod(text, end);
  } else {
    // The cast does not report a value too large for V, so the texts must hold values that fit the
    // workload's type.
    return static_cast<V>(std::strtoll(text, end, 10));
  }
}

template <typename V>
bool StripThenStrto(const char* first, const char* last, V& value, const Separators& separators) {
  char digits[32];
  char* end = nullptr;
  if (!Stripped(first, last, separators, digits, end)) return false;
  char* read = nullptr;
  value = StrtoAny<V>(digits, &read);
  // The strto functions take no length; the null that Stripped writes is what stops them.
  return read == end;
}

const Registration kStripFromChars(
    ParseRow::StripFromChars,
    {.name = "strip + std::from_chars",
     .kind = PeerKind::Naive,
     .calls = "the separator's bytes left out of a copy (\".\" for the decimal separator's), then std::from_chars "
              "on it; UTF-8",
     .prepare = PrepareSeparators,
     .sample =
         [](Workload workload, std::size_t index) {
           return ReadOne(workload, Grouped(workload), index, [](const char* first, const char* last, auto& value) {
             return StripThenFromChars(first, last, value, StyleSeparators());
           });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           // Copied out before the timing, so the loop does not call StyleSeparators for each text
           // as the sample does.
           const Separators separators = StyleSeparators();
           TimeReads(state, workload, Grouped(workload), [&](const char* first, const char* last, auto& value) {
             return StripThenFromChars(first, last, value, separators);
           });
         }});

const Registration kStripStrtod(
    ParseRow::StripStrtod,
    {.name = "strip + strtoll/strtod",
     .kind = PeerKind::Naive,
     .calls = "the same copy, then strtoll(copy, &end, 10) (narrowed for random32), strtod for doubles; UTF-8",
     .prepare = PrepareSeparators,
     .sample =
         [](Workload workload, std::size_t index) {
           return ReadOne(workload, Grouped(workload), index, [](const char* first, const char* last, auto& value) {
             return StripThenStrto(first, last, value, StyleSeparators());
           });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           const Separators separators = StyleSeparators();
           TimeReads(state, workload, Grouped(workload), [&](const char* first, const char* last, auto& value) {
             return StripThenStrto(first, last, value, separators);
           });
         }});

// Generic in the value, whose type selects the std::from_chars overload: integer or floating. It
// reads within [first, last), so the texts need nothing between them.
constexpr auto kReadFromChars = [](const char* first, const char* last, auto& value) {
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc{} && ptr == last;
};

// No prepare here: the digits carry no separators, so no state depends on the style.
const Registration kFromChars(
    ParseRow::StdFromChars,
    {.name = "std::from_chars",
     .kind = PeerKind::Baseline,
     .calls = "std::from_chars on the same values' ASCII digits, no separators",
     .sample = [](Workload workload,
                  std::size_t index) { return ReadOne(workload, Plain(workload), index, kReadFromChars); },
     .time = [](benchmark::State& state,
                Workload workload) { TimeReads(state, workload, Plain(workload), kReadFromChars); }});

// strtoll for both widths (a 32-bit value is narrowed), and strtod for
// doubles, as C programs do.
constexpr auto kReadStrtoll = [](const char* first, const char* last, auto& value) {
  // strtoll is not told where the text ends, so the character after it must be one that stops the
  // number. Were "12" followed directly by "34", it would read 1234 and end past last, and the
  // comparison would fail.
  char* end = nullptr;
  // decltype(value) is a reference type here, which StrtoAny could neither test as floating nor
  // return by value.
  value = StrtoAny<std::remove_reference_t<decltype(value)>>(first, &end);
  return end == last;
};

const Registration kStrtoll(
    ParseRow::Strtoll,
    {.name = "strtoll/strtod",
     .kind = PeerKind::Baseline,
     .calls = "strtoll(text, &end, 10) on the ASCII digits (narrowed for random32), strtod for doubles",
     .sample = [](Workload workload,
                  std::size_t index) { return ReadOne(workload, Plain(workload), index, kReadStrtoll); },
     .time = [](benchmark::State& state,
                Workload workload) { TimeReads(state, workload, Plain(workload), kReadStrtoll); }});

}  // namespace
}  // namespace grouping_bench
