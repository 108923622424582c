// ICU: the C formatting API into a UChar buffer, and the C++ number
// formatter into a UnicodeString.
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>
#include <unicode/unum.h>

#include <stdexcept>

#include "peer.h"

namespace compare {
namespace {

// Opens the formatter on the first call and keeps it for the whole process. If opening fails, the
// exception leaves the static uninitialized, so prepare reports the failure before anything is
// timed.
UNumberFormat* CFormatter() {
  static UNumberFormat* formatter = [] {
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* f = unum_open(UNUM_DECIMAL, nullptr, 0, "en_US", nullptr, &status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return f;
  }();
  return formatter;
}

const Registration kUnumFormat({
    .rank = 10,
    .name = "ICU unum_format",
    .kind = PeerKind::Grouped,
    .fast = false,
    .prepare = [] { (void)CFormatter(); },
    .sample =
        [](std::int32_t value) {
          // The longest grouped int32_t, -2,147,483,648, takes 14 units, so 32 leave ample room.
          UChar buffer[32];
          UErrorCode status = U_ZERO_ERROR;
          // The returned length bounds the text handed to ToUtf8, so nothing here depends on a
          // terminator.
          const int32_t length = unum_format(CFormatter(), value, buffer, 32, nullptr, &status);
          return ToUtf8(buffer, static_cast<std::size_t>(length));
        },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          UNumberFormat* formatter = CFormatter();
          TimeConversions(state, workload, [&](std::int32_t value) {
            UChar buffer[32];
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length = unum_format(formatter, value, buffer, 32, nullptr, &status);
            // The length alone would not show that the characters are needed, so the buffer goes
            // through the barrier as well.
            benchmark::DoNotOptimize(buffer);
            return length;
          });
        },
});

// The locale is fixed when the formatter is built; each conversion then supplies only the value
// and a status.
const icu::number::LocalizedNumberFormatter& CppFormatter() {
  static const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("en", "US"));
  return formatter;
}

const Registration kIcuFormatInt({
    .rank = 11,
    .name = "ICU formatInt",
    .kind = PeerKind::Grouped,
    .fast = false,
    .prepare = [] { (void)CppFormatter(); },
    .sample =
        [](std::int32_t value) {
          UErrorCode status = U_ZERO_ERROR;
          // One status passes through both steps: by ICU's convention, a failure in formatInt
          // makes toString do nothing.
          const icu::UnicodeString text = CppFormatter().formatInt(value, status).toString(status);
          return ToUtf8(text.getBuffer(), static_cast<std::size_t>(text.length()));
        },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          const auto& formatter = CppFormatter();
          TimeConversions(state, workload, [&](std::int32_t value) {
            UErrorCode status = U_ZERO_ERROR;
            // Returns the finished UnicodeString, so building the string counts in the time, not
            // only the formatting.
            return formatter.formatInt(value, status).toString(status);
          });
        },
});

}  // namespace
}  // namespace compare
