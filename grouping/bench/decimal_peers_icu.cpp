// ICU: the locale's default decimal format, into UTF-16. Two fraction
// digits exactly for the cents (unum_formatDecimal of the text "1234.56",
// made from the cents in the loop) and the rounded doubles
// (unum_formatDouble); for the shortest form the same format with no least
// fraction digit count and a greatest one no double reaches.
#include <unicode/unum.h>

#include "decimal_peer.h"

namespace grouping_bench {
namespace {

constexpr int32_t kRoom = 512;
// More fraction digits than any double's shortest form has.
constexpr int32_t kAllFractionDigits = 340;

UNumberFormat*& TwoDigits() {
  static UNumberFormat* formatter = nullptr;
  return formatter;
}

UNumberFormat*& AllDigits() {
  static UNumberFormat* formatter = nullptr;
  return formatter;
}

UNumberFormat* Open(const char* locale, int32_t least, int32_t most) {
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* formatter = unum_open(UNUM_DECIMAL, nullptr, 0, locale, nullptr, &status);
  if (U_FAILURE(status)) return nullptr;
  unum_setAttribute(formatter, UNUM_MIN_FRACTION_DIGITS, least);
  unum_setAttribute(formatter, UNUM_MAX_FRACTION_DIGITS, most);
  return formatter;
}

const char* Prepare(const LocaleStyle& style) {
  for (UNumberFormat* formatter : {TwoDigits(), AllDigits()})
    if (formatter != nullptr) unum_close(formatter);
  TwoDigits() = Open(style.icuLocale, 2, 2);
  AllDigits() = Open(style.icuLocale, 0, kAllFractionDigits);
  return TwoDigits() != nullptr && AllDigits() != nullptr ? nullptr : "unum_open fails";
}

// The cents as the decimal text ICU reads: "1234.56".
int32_t FormatCents(const UNumberFormat* formatter, std::int64_t units, UChar* out) {
  char text[32];
  const char* end = CentsToChars(text, text + sizeof text, units);
  UErrorCode status = U_ZERO_ERROR;
  return unum_formatDecimal(formatter, text, static_cast<int32_t>(end - text), out, kRoom, nullptr, &status);
}

int32_t FormatDouble(const UNumberFormat* formatter, double value, UChar* out) {
  UErrorCode status = U_ZERO_ERROR;
  return unum_formatDouble(formatter, value, out, kRoom, nullptr, &status);
}

template <typename Format>
std::string Sample(Format format) {
  UChar buffer[kRoom];
  const int32_t length = format(buffer);
  return ToUtf8(buffer, static_cast<std::size_t>(length));
}

template <typename Format>
int32_t TimeOne(Format format) {
  UChar buffer[kRoom];
  const int32_t length = format(buffer);
  benchmark::DoNotOptimize(buffer);
  return length;
}

const Registration kUnum(
    DecimalRow::IcuUnum,
    {.name = "ICU UNumberFormat",
     .kind = PeerKind::Grouped,
     .calls = "unum_formatDecimal(\"1234.56\"), unum_formatDouble(d) with 2 to 2 and with 0 to 340 fraction digits",
     .prepare = Prepare,
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index,
               [](std::int64_t units) {
                 return Sample([&](UChar* out) { return FormatCents(TwoDigits(), units, out); });
               },
               [](double value) { return Sample([&](UChar* out) { return FormatDouble(TwoDigits(), value, out); }); },
               [](double value) { return Sample([&](UChar* out) { return FormatDouble(AllDigits(), value, out); }); });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           const UNumberFormat* twoDigits = TwoDigits();
           const UNumberFormat* allDigits = AllDigits();
           TimeWorkload(
               state, workload,
               [&](std::int64_t units) {
                 return TimeOne([&](UChar* out) { return FormatCents(twoDigits, units, out); });
               },
               [&](double value) { return TimeOne([&](UChar* out) { return FormatDouble(twoDigits, value, out); }); },
               [&](double value) { return TimeOne([&](UChar* out) { return FormatDouble(allDigits, value, out); }); });
         }});

}  // namespace
}  // namespace grouping_bench
