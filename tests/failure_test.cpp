/*
 * Checks how runtime failures turn into text, in two stages. First an I/O error code becomes a
 * message, either a fixed one or a generic one carrying the number; then the exception, a module
 * name and an address become a two-line report with CR LF line ends. A small exception class
 * defined here supplies freely chosen messages, so that the closing period can be tested. The last
 * test overfills the report to pin its length limit.
 */
#include <gtest/gtest.h>

#include "runtime/failure.h"
#include "runtime/failure_report.h"

namespace {

TEST(EInOutError, MessageFollowsTheCode) {
  // Code 3 keeps its %s as it stands: nothing is filled in. Codes without a text show their signed
  // decimal number, down to INT32_MIN, whose magnitude does not fit an int32_t.
  const std::pair<std::int32_t, std::u16string_view> cases[] = {
      {2, u"The specified file was not found"},
      {3, u"Invalid file name - %s"},
      {4, u"Too many open files"},
      {5, u"File access denied"},
      {100, u"Read beyond end of file"},
      {101, u"Disk full"},
      {106, u"Invalid numeric input"},
      {105, u"I/O error 105"},
      {1032, u"I/O error 1032"},
      {-7, u"I/O error -7"},
      {INT32_MIN, u"I/O error -2147483648"},
  };
  for (const auto& [code, message] : cases) {
    SCOPED_TRACE(code);
    const rt::EInOutError failure(code);
    EXPECT_EQ(failure.Message(), message);
    EXPECT_EQ(failure.ErrorCode, code);
    EXPECT_STREQ(failure.ClassName(), "EInOutError");
  }
}

// A failure with any message, to see how the report ends it.
class ETestFailure : public rt::Exception {
 public:
  explicit ETestFailure(std::u16string_view message) : Exception(message, nullptr) {}
  const char* ClassName() const noexcept override { return "ETestFailure"; }
};

TEST(FailureReport, HasTheExactShape) {
  struct Case {
    std::u16string report;
    std::u16string_view expected;
  };
  // Each report is copied into an owning string, because the object FailureReportText returns is
  // gone before the loop reads the table.
  const Case cases[] = {
      {std::u16string(rt::FailureReportText(rt::EInOutError(105), u"grouped-bench", 0x1A2B).View()),
       u"Exception EInOutError in module grouped-bench at 00001A2B.\r\nI/O error 105.\r\n"},
      {std::u16string(rt::FailureReportText(rt::EZeroDivide(), u"x.exe", 0xDEADBEEF).View()),
       u"Exception EZeroDivide in module x.exe at DEADBEEF.\r\nFloating point division by zero.\r\n"},
      {std::u16string(rt::FailureReportText(rt::EInvalidOp(), u"m", 0).View()),
       u"Exception EInvalidOp in module m at 00000000.\r\nInvalid floating point operation.\r\n"},
      {std::u16string(rt::FailureReportText(rt::EOutOfMemory(), u"m", 0).View()),
       u"Exception EOutOfMemory in module m at 00000000.\r\nOut of memory.\r\n"},
      // A message that already ends in "." gets no second one; an empty one
      // gets none at all.
      {std::u16string(rt::FailureReportText(ETestFailure(u"Stopped."), u"m", 0).View()),
       u"Exception ETestFailure in module m at 00000000.\r\nStopped.\r\n"},
      {std::u16string(rt::FailureReportText(ETestFailure(u""), u"m", 0).View()),
       u"Exception ETestFailure in module m at 00000000.\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.report, c.expected);
}

TEST(FailureReport, IsCutAt1024Units) {
  const std::u16string longName(2000, u'n');
  const auto report = rt::FailureReportText(rt::EInOutError(5), longName, 0);
  EXPECT_EQ(report.length, 1024u);
  EXPECT_EQ(report.View().substr(0, 27), u"Exception EInOutError in mo");
  // The start up to the name takes 32 units, so 992 of the 2000 n's fit and the address and
  // message are lost.
  EXPECT_EQ(report.View().substr(1000), std::u16string(24, u'n'));
}

}  // namespace
