// {fmt}: the library's Grouped values in "{:.2f}" and "{}"; "{:.2Lf}" and
// "{:L}" under the std::locale of the style, into a char buffer and into a
// wchar_t one (the standard library's numpunct<char> holds one char as the
// separator, numpunct<wchar_t> a whole code point); and "{:.2f}" and "{}"
// as an ungrouped baseline. (The installed {fmt} has no format_facet.)
#include <fmt/format.h>
#include <fmt/xchar.h>

#include <locale>
#include <memory>

#include "decimal_peer.h"
#include "grouping/fmt.h"
#include "harness/library_formatter.h"

namespace grouping_bench {
namespace {

// Room for any double in either form: DBL_MAX's 309 digits, their
// separators and two fraction digits.
constexpr std::size_t kRoom = 512;

// The std::locale shared by the narrow and the wide locale rows. It is null until Prepare first
// succeeds, and the rows dereference it without a test, so Prepare has to return nullptr before
// either of them samples or times. As a function-local static the pointer is constructed on the
// first call, whatever the order of static initialisation.
std::unique_ptr<std::locale>& Locale() {
  static std::unique_ptr<std::locale> locale;
  return locale;
}

// Returns nullptr once the style's locale is in place, otherwise the reason it is not.
const char* Prepare(const LocaleStyle& style) {
  try {
    // The new locale is complete before the old one is released. If the constructor throws,
    // Locale() still holds the previous style's locale, so the returned text, not a null pointer,
    // is the sign of failure.
    Locale() = std::make_unique<std::locale>(style.posixLocale);
  } catch (const std::runtime_error&) {
    return "the C++ library has no such locale";
  }
  return nullptr;
}

// The text of a format string and one value, made by format_to into a
// buffer of CharT.
template <typename CharT, typename Format>
std::string Sample(Format format) {
  CharT buffer[kRoom];
  // format_to writes no terminating null, so the returned end pointer is what gives the length.
  CharT* end = format(buffer);
  // char text is taken byte for byte; wide text is converted, so that both kinds of row hand the
  // check a char string it can compare.
  if constexpr (sizeof(CharT) == 1) {
    return std::string(buffer, end);
  } else {
    return ToUtf8(buffer, static_cast<std::size_t>(end - buffer));
  }
}

// format_to of a locale and a wide format string, through vformat_to as
// format_to itself goes (the installed {fmt}'s wide format_to with a locale
// does not compile).
wchar_t* FormatWide(wchar_t* out, const std::locale& locale, fmt::wstring_view format, double value) {
  // The argument store is a temporary that lives to the end of this expression, long enough for
  // vformat_to to read it; a view of it kept in a variable would dangle. The format string is
  // parsed at run time, so a mistake in it shows as an exception when a row runs, not as a compile
  // error.
  return fmt::vformat_to(out, locale, format, fmt::make_wformat_args(value));
}

// Formats like Sample but builds no string, so only the formatting is timed. The length counts
// CharT elements, not bytes: "1234,56" grouped with U+202F is 8 elements of wchar_t, but 10 bytes
// in UTF-8, where that separator takes three.
template <typename CharT, typename Format>
std::ptrdiff_t TimeOne(Format format) {
  CharT buffer[kRoom];
  const CharT* end = format(buffer);
  benchmark::DoNotOptimize(buffer);
  return end - buffer;
}

// The library's values in the same format strings as the ungrouped
// baseline's below, with the formatter of the style.
const Registration kLibraryInFmt(
    DecimalRow::LibraryInFmt,
    {.name = "grouping::Grouped in fmt::format_to",
     .kind = PeerKind::Ours,
     .calls = "format_to(char*, \"{:.2f}\", Grouped(Scaled(units, 2), f)), the same with Grouped(d, f), \"{}\" with "
              "Grouped(d, f)",
     .prepare = PrepareFormatter<char>,
     .sample =
         [](Workload workload, std::size_t index) {
           // The formatter is dereferenced without a test, so PrepareFormatter<char> has to run
           // for the style first.
           const grouping::Formatter<char>& f = *LibraryFormatter<char>();
           return SampleOf(
               workload, index,
               [&](std::int64_t units) {
                 return Sample<char>([&](char* out) {
                   // The integer cents go in with their scale, 123456 and 2 for 1234.56; the other
                   // {fmt} rows divide by 100.0 and format a double.
                   return fmt::format_to(out, "{:.2f}", grouping::Grouped(grouping::Scaled(units, 2), f));
                 });
               },
               [&](double value) {
                 return Sample<char>(
                     [&](char* out) { return fmt::format_to(out, "{:.2f}", grouping::Grouped(value, f)); });
               },
               [&](double value) {
                 return Sample<char>([&](char* out) { return fmt::format_to(out, "{}", grouping::Grouped(value, f)); });
               });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           // Looked up once here, so that the timed loop holds only the formatting.
           const grouping::Formatter<char>& f = *LibraryFormatter<char>();
           TimeWorkload(
               state, workload,
               [&](std::int64_t units) {
                 return TimeOne<char>([&](char* out) {
                   return fmt::format_to(out, "{:.2f}", grouping::Grouped(grouping::Scaled(units, 2), f));
                 });
               },
               [&](double value) {
                 return TimeOne<char>(
                     [&](char* out) { return fmt::format_to(out, "{:.2f}", grouping::Grouped(value, f)); });
               },
               [&](double value) {
                 return TimeOne<char>(
                     [&](char* out) { return fmt::format_to(out, "{}", grouping::Grouped(value, f)); });
               });
         }});

const Registration kFmtLocale(
    DecimalRow::FmtLocale,
    {.name = "fmt::format_to locale",
     .kind = PeerKind::Grouped,
     .calls = "format_to(char*, locale, \"{:.2Lf}\", units / 100.0), the same with d, \"{:L}\" with d",
     .prepare = Prepare,
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index,
               [](std::int64_t units) {
                 return Sample<char>([&](char* out) {
                   // Both the locale argument and the L option are needed: without L, {fmt} does
                   // not consult the locale and writes no separators. 123456 cents give "1,234.56"
                   // under a locale with a comma, a point and groups of three.
                   return fmt::format_to(out, *Locale(), "{:.2Lf}", static_cast<double>(units) / 100.0);
                 });
               },
               [](double value) {
                 return Sample<char>([&](char* out) { return fmt::format_to(out, *Locale(), "{:.2Lf}", value); });
               },
               [](double value) {
                 return Sample<char>([&](char* out) { return fmt::format_to(out, *Locale(), "{:L}", value); });
               });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           // This refers to the object Locale() owns, so Prepare must not run again until the
           // timing is over: it would destroy the locale under the loop.
           const std::locale& locale = *Locale();
           TimeWorkload(
               state, workload,
               [&](std::int64_t units) {
                 return TimeOne<char>([&](char* out) {
                   return fmt::format_to(out, locale, "{:.2Lf}", static_cast<double>(units) / 100.0);
                 });
               },
               [&](double value) {
                 return TimeOne<char>([&](char* out) { return fmt::format_to(out, locale, "{:.2Lf}", value); });
               },
               [&](double value) {
                 return TimeOne<char>([&](char* out) { return fmt::format_to(out, locale, "{:L}", value); });
               });
         }});

// Uses the same Prepare and the same std::locale as the narrow row; the wide format string makes
// {fmt} read the separator from the wchar_t facet instead of the char one.
const Registration kFmtLocaleWide(
    DecimalRow::FmtLocaleWide,
    {.name = "fmt::format_to locale wchar_t",
     .kind = PeerKind::Grouped,
     .calls = "the same into wchar_t* (UTF-32) with L\"{:.2Lf}\" and L\"{:L}\"",
     .prepare = Prepare,
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index,
               [](std::int64_t units) {
                 return Sample<wchar_t>([&](wchar_t* out) {
                   return FormatWide(out, *Locale(), L"{:.2Lf}", static_cast<double>(units) / 100.0);
                 });
               },
               [](double value) {
                 return Sample<wchar_t>([&](wchar_t* out) { return FormatWide(out, *Locale(), L"{:.2Lf}", value); });
               },
               [](double value) {
                 return Sample<wchar_t>([&](wchar_t* out) { return FormatWide(out, *Locale(), L"{:L}", value); });
               });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           // As in the narrow row, the locale is bound before the loop and must outlive it.
           const std::locale& locale = *Locale();
           TimeWorkload(
               state, workload,
               [&](std::int64_t units) {
                 return TimeOne<wchar_t>([&](wchar_t* out) {
                   return FormatWide(out, locale, L"{:.2Lf}", static_cast<double>(units) / 100.0);
                 });
               },
               [&](double value) {
                 return TimeOne<wchar_t>([&](wchar_t* out) { return FormatWide(out, locale, L"{:.2Lf}", value); });
               },
               [&](double value) {
                 return TimeOne<wchar_t>([&](wchar_t* out) { return FormatWide(out, locale, L"{:L}", value); });
               });
         }});

// There is no .prepare: without the L option the text does not depend on a locale, so this row is
// the same under every style.
const Registration kFmtPlain(
    DecimalRow::FmtPlain,
    {.name = "fmt::format_to",
     .kind = PeerKind::Baseline,
     .calls = "format_to(char*, \"{:.2f}\", units / 100.0), the same with d, \"{}\" with d",
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index,
               [](std::int64_t units) {
                 return Sample<char>(
                     [&](char* out) { return fmt::format_to(out, "{:.2f}", static_cast<double>(units) / 100.0); });
               },
               [](double value) {
                 return Sample<char>([&](char* out) { return fmt::format_to(out, "{:.2f}", value); });
               },
               [](double value) { return Sample<char>([&](char* out) { return fmt::format_to(out, "{}", value); }); });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           TimeWorkload(
               state, workload,
               [](std::int64_t units) {
                 // The cents are divided inside the timed function, so the conversion to double
                 // and the division count towards this workload, as they do in the locale rows.
                 return TimeOne<char>(
                     [&](char* out) { return fmt::format_to(out, "{:.2f}", static_cast<double>(units) / 100.0); });
               },
               [](double value) {
                 return TimeOne<char>([&](char* out) { return fmt::format_to(out, "{:.2f}", value); });
               },
               [](double value) { return TimeOne<char>([&](char* out) { return fmt::format_to(out, "{}", value); }); });
         }});

}  // namespace
}  // namespace grouping_bench
