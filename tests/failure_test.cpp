#include <gtest/gtest.h>

#include "runtime/failure.h"
#include "runtime/failure_report.h"

namespace {

TEST(EInOutError, MessageFollowsTheCode) {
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

TEST(FailureReport, HasTheExactShape) {
  EXPECT_EQ(rt::FailureReportText(rt::EInOutError(105), u"grouped-bench", 0x1A2B),
            u"Exception EInOutError in module grouped-bench at 00001A2B.\r\nI/O error 105.\r\n");
  EXPECT_EQ(rt::FailureReportText(rt::EZeroDivide(), u"x.exe", 0xDEADBEEF),
            u"Exception EZeroDivide in module x.exe at DEADBEEF.\r\nFloating point division by zero.\r\n");
  EXPECT_EQ(rt::FailureReportText(rt::EInvalidOp(), u"m", 0),
            u"Exception EInvalidOp in module m at 00000000.\r\nInvalid floating point operation.\r\n");
  EXPECT_EQ(rt::FailureReportText(rt::EOutOfMemory(), u"m", 0),
            u"Exception EOutOfMemory in module m at 00000000.\r\nOut of memory.\r\n");
}

TEST(FailureReport, IsCutAt1024Units) {
  const std::u16string longName(2000, u'n');
  const std::u16string report = rt::FailureReportText(rt::EInOutError(5), longName, 0);
  EXPECT_EQ(report.size(), 1024u);
  EXPECT_EQ(report.substr(0, 27), u"Exception EInOutError in mo");
}

}  // namespace
