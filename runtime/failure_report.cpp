#include "runtime/failure_report.h"

#include "runtime/os.h"
#include "runtime/std_out_file.h"

namespace rt {
namespace {

// Appends to the report, dropping whatever goes beyond its last unit.
class ReportWriter {
 public:
  explicit ReportWriter(FailureReportUnits& report) : report_(report) { report_.length = 0; }
  void Append(char16_t unit) {
    if (report_.length < kFailureReportMaxUnits) report_.units[report_.length++] = unit;
  }
  void Append(std::u16string_view units) {
    for (char16_t unit : units) Append(unit);
  }
  void AppendAscii(const char* text) {
    for (; *text != '\0'; ++text) Append(static_cast<char16_t>(*text));
  }

 private:
  FailureReportUnits& report_;
};

}  // namespace

FailureReportUnits FailureReportText(const Exception& failure, std::u16string_view moduleName,
                                     std::uint32_t codeOffset) noexcept {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  FailureReportUnits report;
  ReportWriter writer(report);
  writer.Append(u"Exception ");
  writer.AppendAscii(failure.ClassName());
  writer.Append(u" in module ");
  writer.Append(moduleName);
  writer.Append(u" at ");
  for (int shift = 28; shift >= 0; shift -= 4) writer.Append(kHex[(codeOffset >> shift) & 0xF]);
  writer.Append(u".\r\n");
  const std::u16string_view message = failure.Message();
  writer.Append(message);
  if (!message.empty() && message.back() != u'.') writer.Append(u'.');
  writer.Append(u"\r\n");
  return report;
}

void ReportFailure(const Exception& failure) noexcept {
  // The output written so far goes ahead of the report. A failure of this
  // write is not reported: the report in hand is the one the run ends with.
  (void)FlushStdOut();
  static char16_t moduleName[512];
  const std::size_t moduleLength = os::ModuleFileName(moduleName, std::size(moduleName));
  const FailureReportUnits report =
      FailureReportText(failure, {moduleName, moduleLength}, os::ModuleOffset(failure.RaiseAddress()));
  static char bytes[kFailureReportMaxUnits * os::kMaxBytesPerUnit + 2];
  std::int32_t encodeFailure = 0;
  std::size_t count = os::Encode(report.View(), os::StdStream::Error, bytes, encodeFailure);
  if (encodeFailure != 0) {
    // The report is not dropped for want of a conversion: ASCII as it
    // stands, the rest as '?'.
    for (const char16_t unit : report.View()) bytes[count++] = unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  bytes[count++] = '\r';
  bytes[count++] = '\n';
  (void)os::WriteAll(os::StdStream::Error, bytes, count);
}

}  // namespace rt
