// The style a StyleRequest names, from the C library's or ICU's locale
// data and the fields set over it.
#pragma once

#include <grouping/style.h>

#include "options.h"

namespace regroup {

// Throws grouping::LocaleError for a locale that cannot be had or written,
// and grouping::StyleError for a field the style refuses.
grouping::Style StyleFor(const StyleRequest& request);

}  // namespace regroup
