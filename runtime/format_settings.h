// The locale's number format settings, loaded once by start-up.
#pragma once

#include <optional>
#include <string>

namespace rt {

struct TFormatSettings {
  char16_t ThousandSeparator;
  char16_t DecimalSeparator;
};

inline constexpr char16_t kDefaultThousandSeparator = u',';
inline constexpr char16_t kDefaultDecimalSeparator = u'.';

// The program-wide record. It holds the defaults until start-up reads the
// user's locale; tests set the fields directly.
inline TFormatSettings FormatSettings{kDefaultThousandSeparator, kDefaultDecimalSeparator};

// One separator from the locale's string for it: exactly one unit is taken
// as it is, an empty string gives U+0000, and a longer string or none at all
// (the locale could not give one) gives the fallback.
char16_t SeparatorFromLocale(const std::optional<std::u16string>& localeString, char16_t fallback);

// Reads both separators from the user's locale into FormatSettings.
void LoadFormatSettings();

}  // namespace rt
