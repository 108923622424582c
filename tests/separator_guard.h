// Sets the thousands separator for one scope and restores the settings after.
#pragma once

#include "runtime/format_settings.h"

namespace testref {

class SeparatorGuard {
 public:
  explicit SeparatorGuard(char16_t separator) : saved_(rt::FormatSettings) {
    rt::FormatSettings.ThousandSeparator = separator;
  }
  SeparatorGuard(const SeparatorGuard&) = delete;
  SeparatorGuard& operator=(const SeparatorGuard&) = delete;
  ~SeparatorGuard() { rt::FormatSettings = saved_; }

 private:
  rt::TFormatSettings saved_;
};

}  // namespace testref
