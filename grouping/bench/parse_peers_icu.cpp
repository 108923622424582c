// ICU: unum_parseInt64 (unum_parse for 32-bit values) with the locale's
// decimal format, opened once per style and set to read integers only, and
// unum_parseDouble with a second one that reads fractions, on the UTF-16
// texts; the parse position tells whether it read the whole text.
#include <unicode/unum.h>

#include <type_traits>

#include "parse_peer.h"

namespace grouping_bench {
namespace {

// Measures ICU's number parser on grouped text. The prepare callback must run before the others:
// it opens two formats into static pointers, which are handed out by reference so that it can
// replace them. Sampling and timing then pick one format by workload and pass each text to the
// same parse helper, which reports success only for a text read to its end.
UNumberFormat*& Format() {
  static UNumberFormat* format = nullptr;
  return format;
}

UNumberFormat*& DecimalFormat() {
  static UNumberFormat* format = nullptr;
  return format;
}

const UNumberFormat* FormatFor(Workload workload) { return IsFloating(workload) ? DecimalFormat() : Format(); }

bool UnumParse(const UNumberFormat* format, const char16_t* first, const char16_t* last, auto& value) {
  // ICU takes a 32-bit length in UTF-16 units instead of an end pointer, so a text must be shorter
  // than 2^31 units.
  const auto length = static_cast<int32_t>(last - first);
  const auto* text = reinterpret_cast<const UChar*>(first);
  // The position goes in as the index to start from and comes out as the index where parsing
  // stopped, so it has to be 0 for each text.
  int32_t position = 0;
  // ICU functions return at once when the status they are given already holds a failure, so it is
  // set afresh for each call.
  UErrorCode status = U_ZERO_ERROR;
  if constexpr (std::is_floating_point_v<std::remove_reference_t<decltype(value)>>) {
    value = unum_parseDouble(format, text, length, &position, &status);
  } else if constexpr (sizeof(value) == 8) {
    value = unum_parseInt64(format, text, length, &position, &status);
  } else {
    value = unum_parse(format, text, length, &position, &status);
  }
  // A parse that stops early still counts as a success for ICU. If it stopped after "1,234" in
  // "1,234x", the position would be 5 against a length of 6, and the text is refused here.
  return U_SUCCESS(status) && position == length;
}

const Registration kUnumParse(ParseRow::IcuUnum,
                              {.name = "ICU unum_parse*",
                               .kind = PeerKind::Grouped,
                               .calls = "unum_parseInt64 (unum_parse for random32), UNUM_DECIMAL, "
                                        "UNUM_PARSE_INT_ONLY; unum_parseDouble for doubles; UTF-16",
                               .prepare = [](const LocaleStyle& style) -> const char* {
                                 for (UNumberFormat** format : {&Format(), &DecimalFormat()}) {
                                   // Closes the format of the style before; on the first prepare
                                   // both pointers are still null.
                                   if (*format != nullptr) unum_close(*format);
                                   UErrorCode status = U_ZERO_ERROR;
                                   *format = unum_open(UNUM_DECIMAL, nullptr, 0, style.icuLocale, nullptr, &status);
                                   if (U_FAILURE(status)) return "unum_open fails";
                                 }
                                 // Set on the integer format alone, since the other must read past
                                 // the decimal separator. A newly opened format does not have it,
                                 // so it is set again for each style.
                                 unum_setAttribute(Format(), UNUM_PARSE_INT_ONLY, 1);
                                 return nullptr;
                               },
                               .sample =
                                   [](Workload workload, std::size_t index) {
                                     const UNumberFormat* format = FormatFor(workload);
                                     return ReadOne(workload, Grouped16(workload), index,
                                                    [&](const char16_t* first, const char16_t* last, auto& value) {
                                                      return UnumParse(format, first, last, value);
                                                    });
                                   },
                               .time =
                                   [](benchmark::State& state, Workload workload) {
                                     // Chosen once before the timing, so the choice is not part of
                                     // each conversion.
                                     const UNumberFormat* format = FormatFor(workload);
                                     TimeReads(state, workload, Grouped16(workload),
                                               [&](const char16_t* first, const char16_t* last, auto& value) {
                                                 return UnumParse(format, first, last, value);
                                               });
                                   }});

}  // namespace
}  // namespace grouping_bench
