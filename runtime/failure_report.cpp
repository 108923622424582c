#include "runtime/failure_report.h"

#include "runtime/os.h"
#include "runtime/text_file.h"

namespace rt {

std::u16string FailureReportText(const Exception& failure, std::u16string_view moduleName, std::uint32_t codeOffset) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string report = u"Exception ";
  for (const char* p = failure.ClassName(); *p != '\0'; ++p) report += static_cast<char16_t>(*p);
  report += u" in module ";
  report += moduleName;
  report += u" at ";
  for (int shift = 28; shift >= 0; shift -= 4) report += kHex[(codeOffset >> shift) & 0xF];
  report += u".\r\n";
  const std::u16string_view message = failure.Message();
  report += message;
  if (!message.empty() && message.back() != u'.') report += u'.';
  report += u"\r\n";
  if (report.size() > kFailureReportMaxUnits) report.resize(kFailureReportMaxUnits);
  return report;
}

void ReportFailure(const Exception& failure) noexcept {
  FlushStdOutQuietly();
  try {
    std::string bytes;
    os::Encode(FailureReportText(failure, os::ModuleFileName(), os::ModuleOffset(failure.RaiseAddress())),
               os::StdStream::Error, bytes);
    bytes += "\r\n";
    (void)os::WriteAll(os::StdStream::Error, bytes.data(), bytes.size());
  } catch (...) {
    // Out of storage even for the report: the exit code still tells.
  }
}

}  // namespace rt
