// What an unhandled failure leaves behind: the report on standard error and
// exit code 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/failure.h"

namespace rt {

inline constexpr std::size_t kFailureReportMaxUnits = 1024;

// The report's text, kept inline: reporting that storage ran out must not
// need any.
struct FailureReportUnits {
  char16_t units[kFailureReportMaxUnits];
  std::size_t length;
  std::u16string_view View() const noexcept { return {units, length}; }
};

// "Exception <class> in module <module> at <offset>.\r\n<message>[.]\r\n",
// the offset as 8 upper-case hex digits, "." added unless the message is empty
// or already ends in one, cut at 1024 units.
FailureReportUnits FailureReportText(const Exception& failure, std::u16string_view moduleName,
                                     std::uint32_t codeOffset) noexcept;

// Writes out what standard output still buffers, then the report and a
// blank line to standard error; the results of these writes are ignored.
// Needs no storage.
void ReportFailure(const Exception& failure) noexcept;

}  // namespace rt
