// The library's formatters into UTF-8 and UTF-16, and the standard
// library's plain conversion as the baseline every ratio is taken to.
#include <charconv>

#include "decimal_peer.h"
#include "grouping/formatter.h"
#include "harness/library_formatter.h"

namespace grouping_bench {
namespace {

// Write into a stack buffer of the room any style needs for the value's
// type, as a caller that keeps one buffer for every style writes.
template <typename CharT, typename V>
BENCH_ALWAYS_INLINE std::ptrdiff_t WriteOne(const grouping::Formatter<CharT>& formatter, V value) {
  // This Write gets the start of the buffer and no end, so the size is the only guard against an
  // overrun. It has to come from the same V as the value: Scaled, Fixed and double each ask for
  // their own room.
  CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<V>];
  const CharT* end = formatter.Write(buffer, value);
  // Makes the buffer count as used, so that the optimiser cannot drop the stores that wrote the
  // text.
  benchmark::DoNotOptimize(buffer);
  return end - buffer;
}

// The text as the timed row writes it.
template <typename CharT, typename V>
std::string Sample(V value) {
  CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<V>];
  // Reads the formatter of the current style, so the row's .prepare has to run first.
  const CharT* end = LibraryFormatter<CharT>()->Write(buffer, value);
  return ToUtf8(buffer, static_cast<std::size_t>(end - buffer));
}

template <typename CharT>
std::optional<std::string> SampleLibrary(Workload workload, std::size_t index) {
  // The argument's type picks the form: Scaled(123456, 2) stands for 1234.56, Fixed(1234.5, 2)
  // keeps two digits and gives "1,234.50" in a style with commas and threes, and a bare double
  // gives its shortest form, "1,234.5".
  return SampleOf(
      workload, index, [](std::int64_t units) { return Sample<CharT>(grouping::Scaled(units, 2)); },
      [](double value) { return Sample<CharT>(grouping::Fixed(value, 2)); },
      [](double value) { return Sample<CharT>(value); });
}

// The formatter is bound once before the loop, and WriteOne is forced inline, so neither a lookup
// nor a call of WriteOne is added to each value.
template <typename CharT>
void Time(benchmark::State& state, Workload workload) {
  const grouping::Formatter<CharT>& formatter = *LibraryFormatter<CharT>();
  TimeWorkload(
      state, workload, [&](std::int64_t units) { return WriteOne(formatter, grouping::Scaled(units, 2)); },
      [&](double value) { return WriteOne(formatter, grouping::Fixed(value, 2)); },
      [&](double value) { return WriteOne(formatter, value); });
}

constexpr const char* kLibraryCalls = "Write(buffer, Scaled(units, 2)), Write(buffer, Fixed(d, 2)), Write(buffer, d)";

// The three template arguments have to agree: the sample and the timing read LibraryFormatter of
// their own character type, and .prepare has to be the one for that type.
const Registration kUtf8(DecimalRow::LibraryUtf8, {.name = "grouping::Formatter<char>",
                                                   .kind = PeerKind::Ours,
                                                   .calls = kLibraryCalls,
                                                   .prepare = PrepareFormatter<char>,
                                                   .sample = SampleLibrary<char>,
                                                   .time = Time<char>});

const Registration kUtf16(DecimalRow::LibraryUtf16, {.name = "grouping::Formatter<char16_t>",
                                                     .kind = PeerKind::Ours,
                                                     .calls = kLibraryCalls,
                                                     .prepare = PrepareFormatter<char16_t>,
                                                     .sample = SampleLibrary<char16_t>,
                                                     .time = Time<char16_t>});

// Room for any double in either form: DBL_MAX's 309 digits and two more,
// or the shortest form's 24 characters.
constexpr std::size_t kRoom = 320;

// convert gets the range [first, last) and returns the end of what it wrote; to_chars adds no
// terminating null, so that end sets the string's length.
template <typename Convert>
std::string ToCharsSample(Convert convert) {
  char buffer[kRoom];
  return std::string(buffer, convert(buffer, buffer + kRoom));
}

// The timed counterpart of ToCharsSample: same buffer and same call, but it returns the length and
// builds no string.
template <typename Convert>
BENCH_ALWAYS_INLINE std::ptrdiff_t ToCharsOne(Convert convert) {
  char buffer[kRoom];
  const char* end = convert(buffer, buffer + kRoom);
  benchmark::DoNotOptimize(buffer);
  return end - buffer;
}

// No .prepare is given, since to_chars ignores locales and the text is the same under every style.
const Registration kToChars(
    DecimalRow::StdToChars,
    {.name = "std::to_chars",
     .kind = PeerKind::Baseline,
     .calls = "to_chars(units / 100) '.' two digits, to_chars(d, fixed, 2), to_chars(d)",
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index,
               [](std::int64_t units) {
                 // The cents stay an integer here: 123456 is written as "1234.56" without passing
                 // through a double.
                 return ToCharsSample([&](char* first, char* last) { return CentsToChars(first, last, units); });
               },
               [](double value) {
                 return ToCharsSample([&](char* first, char* last) {
                   // The error code is dropped because the room always suffices: a sign, 309
                   // digits, a point and two decimals make 313 characters, below kRoom's 320.
                   return std::to_chars(first, last, value, std::chars_format::fixed, 2).ptr;
                 });
               },
               [](double value) {
                 return ToCharsSample([&](char* first, char* last) { return std::to_chars(first, last, value).ptr; });
               });
         },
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
                 // Without a format or precision, to_chars writes the fewest digits that read back
                 // to the same double, in fixed or scientific notation, whichever is shorter.
                 return ToCharsOne([&](char* first, char* last) { return std::to_chars(first, last, value).ptr; });
               });
         }});

}  // namespace
}  // namespace grouping_bench
