// The rows of the library's money comparison: cents with their currency in
// the locale's form, written by the library's money formatter and by the
// peers people use for prices (strfmon, ICU's currency format, Qt's
// toCurrencyString), beside the library's own cents without a currency.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "grouping/money_formatter.h"
#include "harness/harness.h"

namespace grouping_bench {

enum class MoneyRow {
  LibraryUtf8,
  LibraryUtf16,
  Strfmon,
  IcuCurrency,
  QtCurrency,
  LibraryCents,
};

// The form every row of the style is checked against: the C locale's, as
// the library's adapter reads it.
std::unique_ptr<grouping::MoneyFormatter<char>>& LibraryMoney();

}  // namespace grouping_bench
