/*
 * Fills the program-wide separators from the user's locale; each falls back to its own default
 * independently of the other.
 */
#include "runtime/format_settings.h"

#include "runtime/os.h"

namespace rt {

char16_t SeparatorFromLocale(const std::optional<std::u16string>& localeString, char16_t fallback) {
  if (!localeString || localeString->size() > 1) return fallback;
  // At most one unit is left here, and the empty check keeps front() off an empty string.
  return localeString->empty() ? u'\0' : localeString->front();
}

void LoadFormatSettings() {
  const os::LocaleSeparatorStrings strings = os::ReadLocaleSeparators();
  FormatSettings.ThousandSeparator = SeparatorFromLocale(strings.thousand, kDefaultThousandSeparator);
  FormatSettings.DecimalSeparator = SeparatorFromLocale(strings.decimal, kDefaultDecimalSeparator);
}

}  // namespace rt
