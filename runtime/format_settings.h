// The locale's number format settings, loaded once by start-up.
#pragma once

namespace rt {

struct TFormatSettings {
  char16_t ThousandSeparator;
  char16_t DecimalSeparator;
};

// The program-wide record. It holds the defaults until start-up reads the
// user's locale; tests set the fields directly.
inline TFormatSettings FormatSettings{u',', u'.'};

}  // namespace rt
