// The library's formatters into UTF-8 and UTF-16, and the standard
// library's plain conversion as the baseline every ratio is taken to.
#include <charconv>
#include <memory>

#include "decimal_peer.h"
#include "grouping/formatter.h"
#include "runtime/compiler.h"

namespace decimal_bench {
namespace {

template <typename CharT>
std::unique_ptr<grouping::Formatter<CharT>>& Formatter() {
  static std::unique_ptr<grouping::Formatter<CharT>> formatter;
  return formatter;
}

template <typename CharT>
bool Prepare(const LocaleStyle& style) {
  Formatter<CharT>() = std::make_unique<grouping::Formatter<CharT>>(style.style);
  return true;
}

template <typename CharT, typename V>
std::string Sample(V value) {
  const std::basic_string<CharT> text = Formatter<CharT>()->ToString(value);
  if constexpr (sizeof(CharT) == 1) {
    return std::string(text.begin(), text.end());
  } else {
    return ToUtf8(text.data(), text.size());
  }
}

// Write into a stack buffer of the room any style needs for the value's
// type, as a caller that keeps one buffer for every style writes.
template <typename CharT, typename V>
GROUPED_ALWAYS_INLINE std::ptrdiff_t WriteOne(const grouping::Formatter<CharT>& formatter, V value) {
  CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<V>];
  const CharT* end = formatter.Write(buffer, value);
  benchmark::DoNotOptimize(buffer);
  return end - buffer;
}

template <typename CharT>
void Time(benchmark::State& state, Workload workload) {
  const grouping::Formatter<CharT>& formatter = *Formatter<CharT>();
  TimeWorkload(
      state, workload, [&](std::int64_t units) { return WriteOne(formatter, grouping::Scaled(units, 2)); },
      [&](double value) { return WriteOne(formatter, grouping::Fixed(value, 2)); },
      [&](double value) { return WriteOne(formatter, value); });
}

constexpr const char* kLibraryCalls = "Write(buffer, Scaled(units, 2)), Write(buffer, Fixed(d, 2)), Write(buffer, d)";

const Registration kUtf8(Row::LibraryUtf8,
                         {.name = "grouping::Formatter<char>",
                          .kind = PeerKind::Ours,
                          .calls = kLibraryCalls,
                          .prepare = Prepare<char>,
                          .cents = [](std::int64_t units) { return Sample<char>(grouping::Scaled(units, 2)); },
                          .fixed2 = [](double value) { return Sample<char>(grouping::Fixed(value, 2)); },
                          .shortest = [](double value) { return Sample<char>(value); },
                          .lacks = nullptr,
                          .time = Time<char>});

const Registration kUtf16(Row::LibraryUtf16,
                          {.name = "grouping::Formatter<char16_t>",
                           .kind = PeerKind::Ours,
                           .calls = kLibraryCalls,
                           .prepare = Prepare<char16_t>,
                           .cents = [](std::int64_t units) { return Sample<char16_t>(grouping::Scaled(units, 2)); },
                           .fixed2 = [](double value) { return Sample<char16_t>(grouping::Fixed(value, 2)); },
                           .shortest = [](double value) { return Sample<char16_t>(value); },
                           .lacks = nullptr,
                           .time = Time<char16_t>});

// Room for any double in either form: DBL_MAX's 309 digits and two more,
// or the shortest form's 24 characters.
constexpr std::size_t kRoom = 320;

// Cents as the integer of whole units, a point and the two digits of the
// cents, as a program writes a non-negative fixed-point price with
// to_chars.
GROUPED_ALWAYS_INLINE char* CentsToChars(char* first, char* last, std::int64_t units) {
  char* end = std::to_chars(first, last, units / 100).ptr;
  const auto cents = static_cast<int>(units % 100);
  end[0] = '.';
  end[1] = static_cast<char>('0' + cents / 10);
  end[2] = static_cast<char>('0' + cents % 10);
  return end + 3;
}

template <typename Convert>
std::string ToCharsSample(Convert convert) {
  char buffer[kRoom];
  return std::string(buffer, convert(buffer, buffer + kRoom));
}

template <typename Convert>
GROUPED_ALWAYS_INLINE std::ptrdiff_t ToCharsOne(Convert convert) {
  char buffer[kRoom];
  const char* end = convert(buffer, buffer + kRoom);
  benchmark::DoNotOptimize(buffer);
  return end - buffer;
}

const Registration kToChars(
    Row::StdToChars,
    {.name = "std::to_chars",
     .kind = PeerKind::Baseline,
     .calls = "to_chars(units / 100) '.' two digits, to_chars(d, fixed, 2), to_chars(d)",
     .prepare = [](const LocaleStyle&) { return true; },
     .cents =
         [](std::int64_t units) {
           return ToCharsSample([&](char* first, char* last) { return CentsToChars(first, last, units); });
         },
     .fixed2 =
         [](double value) {
           return ToCharsSample([&](char* first, char* last) {
             return std::to_chars(first, last, value, std::chars_format::fixed, 2).ptr;
           });
         },
     .shortest =
         [](double value) {
           return ToCharsSample([&](char* first, char* last) { return std::to_chars(first, last, value).ptr; });
         },
     .lacks = nullptr,
     .time =
         [](benchmark::State& state, Workload workload) {
           TimeWorkload(
               state, workload,
               [](std::int64_t units) {
                 return ToCharsOne([&](char* first, char* last) { return CentsToChars(first, last, units); });
               },
               [](double value) {
                 return ToCharsOne([&](char* first, char* last) {
                   return std::to_chars(first, last, value, std::chars_format::fixed, 2).ptr;
                 });
               },
               [](double value) {
                 return ToCharsOne([&](char* first, char* last) { return std::to_chars(first, last, value).ptr; });
               });
         }});

}  // namespace
}  // namespace decimal_bench
