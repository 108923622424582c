// Keeps the format settings a test changes from leaking into the next one.
#pragma once

#include "runtime/format_settings.h"

namespace settings_guard {

// Restores the whole settings record at the end of its scope.
class FormatSettingsGuard {
 public:
  FormatSettingsGuard() = default;
  FormatSettingsGuard(const FormatSettingsGuard&) = delete;
  FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;
  ~FormatSettingsGuard() { rt::FormatSettings = saved_; }

 private:
  rt::TFormatSettings saved_ = rt::FormatSettings;
};

// Sets the thousands separator for one scope.
class SeparatorGuard : public FormatSettingsGuard {
 public:
  explicit SeparatorGuard(char16_t separator) { rt::FormatSettings.ThousandSeparator = separator; }
};

}  // namespace settings_guard
