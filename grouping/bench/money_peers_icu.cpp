// ICU: the locale's currency format (UNUM_CURRENCY, the locale's own
// currency) into UTF-16, the cents given exactly as the decimal text
// "1234.56" (unum_formatDecimal), made from the cents in the loop.
#include <unicode/unum.h>

#include "money_peer.h"

namespace grouping_bench {
namespace {

constexpr int32_t kRoom = 512;

// Holds the one formatter that prepare, sample and time share. It is returned as a reference to
// the pointer so that prepare can replace it, and it is null until prepare has run once.
UNumberFormat*& Currency() {
  static UNumberFormat* formatter = nullptr;
  return formatter;
}

// The end that CentsToChars returns gives the length, so the text needs no terminating null. The
// result counts UTF-16 units written to `out`, which must have room for kRoom of them.
int32_t Format(const UNumberFormat* formatter, std::int64_t units, UChar* out) {
  char text[32];
  const char* end = CentsToChars(text, text + sizeof text, units);
  UErrorCode status = U_ZERO_ERROR;
  return unum_formatDecimal(formatter, text, static_cast<int32_t>(end - text), out, kRoom, nullptr, &status);
}

const Registration kIcu(MoneyRow::IcuCurrency,
                        {.name = "ICU UNUM_CURRENCY",
                         .kind = PeerKind::Grouped,
                         .calls = "unum_formatDecimal(\"1234.56\") with the locale's currency format",
                         .prepare = [](const LocaleStyle& style) -> const char* {
                           // Prepare runs again for another style, so the previous formatter is
                           // closed before its pointer is overwritten; otherwise each change of
                           // style would leak one. The first call finds null and skips this.
                           if (Currency() != nullptr) unum_close(Currency());
                           UErrorCode status = U_ZERO_ERROR;
                           // No pattern is passed: with UNUM_CURRENCY, ICU takes the pattern and
                           // the currency from the locale.
                           Currency() = unum_open(UNUM_CURRENCY, nullptr, 0, style.icuLocale, nullptr, &status);
                           return U_FAILURE(status) ? "unum_open fails" : nullptr;
                         },
                         .sample = [](Workload, std::size_t index) -> std::optional<std::string> {
                           UChar buffer[kRoom];
                           const int32_t length = Format(Currency(), CentsValues()[index], buffer);
                           return ToUtf8(buffer, static_cast<std::size_t>(length));
                         },
                         .time =
                             [](benchmark::State& state, Workload) {
                               // Fetched once before the loop, so that reaching the static is not
                               // part of the measured time.
                               const UNumberFormat* formatter = Currency();
                               TimeValues(state, CentsValues(), [&](std::int64_t units) {
                                 UChar buffer[kRoom];
                                 const int32_t length = Format(formatter, units, buffer);
                                 // The units in the buffer are read by nobody, so this keeps the
                                 // compiler from treating the writes as dead.
                                 benchmark::DoNotOptimize(buffer);
                                 return length;
                               });
                             }});

}  // namespace
}  // namespace grouping_bench
