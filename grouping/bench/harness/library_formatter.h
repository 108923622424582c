// The library's formatter for the style in use, one per code unit type,
// for the rows of the library's own formatters: PrepareFormatter<CharT> is
// such a row's set-up.
#pragma once

#include <memory>

#include "grouping/formatter.h"
#include "styles.h"

namespace grouping_bench {

template <typename CharT>
std::unique_ptr<grouping::Formatter<CharT>>& LibraryFormatter() {
  static std::unique_ptr<grouping::Formatter<CharT>> formatter;
  return formatter;
}

template <typename CharT>
const char* PrepareFormatter(const LocaleStyle& style) {
  LibraryFormatter<CharT>() = std::make_unique<grouping::Formatter<CharT>>(style.style);
  return nullptr;
}

}  // namespace grouping_bench
