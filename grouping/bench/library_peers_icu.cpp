// ICU: unum_formatInt64 with the locale's default decimal format, into
// UTF-16.
#include <unicode/unum.h>

#include "library_peer.h"

namespace grouping_bench {
namespace {

// Returns a reference to the pointer, so that prepare can put the next style's formatter in its
// place. The sample and time functions use what the last prepare left here.
UNumberFormat*& Formatter() {
  static UNumberFormat* formatter = nullptr;
  return formatter;
}

// In UTF-16 units. The longest int64_t text with Indian grouping has 19 digits, 8 separators and a
// sign, 28 units, so 64 leaves ample room; it is also the capacity given to ICU, which writes no
// further.
constexpr int32_t kRoom = 64;

const Registration kUnumFormatInt64(LibraryRow::IcuUnum,
                                    {.name = "ICU unum_formatInt64",
                                     .kind = PeerKind::Grouped,
                                     .fast = false,
                                     .prepare = [](const LocaleStyle& style) -> const char* {
                                       // The old formatter is closed before its pointer is
                                       // overwritten, or it would leak; on the first style there
                                       // is none yet.
                                       if (Formatter() != nullptr) unum_close(Formatter());
                                       // ICU functions do nothing when the status passed in
                                       // already holds a failure, so each call here starts from a
                                       // fresh U_ZERO_ERROR.
                                       UErrorCode status = U_ZERO_ERROR;
                                       Formatter() =
                                           unum_open(UNUM_DECIMAL, nullptr, 0, style.icuLocale, nullptr, &status);
                                       // U_SUCCESS also accepts warnings, such as the one for data
                                       // taken from a parent locale.
                                       return U_SUCCESS(status) ? nullptr : "unum_open fails";
                                     },
                                     .sample =
                                         [](Workload workload, std::size_t index) {
                                           // Takes int64_t and not auto: the 32-bit values widen
                                           // here, as unum_formatInt64 has a single integer type.
                                           return SampleOf(workload, index, [](std::int64_t value) {
                                             UChar buffer[kRoom];
                                             UErrorCode status = U_ZERO_ERROR;
                                             const int32_t length =
                                                 unum_formatInt64(Formatter(), value, buffer, kRoom, nullptr, &status);
                                             // The length counts UTF-16 units, not bytes: a U+202F
                                             // separator is one unit here and becomes the three
                                             // bytes E2 80 AF in UTF-8.
                                             return ToUtf8(buffer, static_cast<std::size_t>(length));
                                           });
                                         },
                                     .time =
                                         [](benchmark::State& state, Workload workload) {
                                           // The pointer is read once, so the lookup stays out of
                                           // the timed steps.
                                           UNumberFormat* formatter = Formatter();
                                           TimeConversions(state, workload, [&](std::int64_t value) {
                                             UChar buffer[kRoom];
                                             UErrorCode status = U_ZERO_ERROR;
                                             const int32_t length =
                                                 unum_formatInt64(formatter, value, buffer, kRoom, nullptr, &status);
                                             benchmark::DoNotOptimize(buffer);
                                             return length;
                                           });
                                         }});

}  // namespace
}  // namespace grouping_bench
