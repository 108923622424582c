// The real program under real locales: exact bytes and exit codes.
#include <gtest/gtest.h>

#include <regex>

#include "expected_output.h"
#include "program_runner.h"

namespace e2e {
namespace {

#ifdef E2E_UNDER_WINE
// Wine takes the Windows locale from LANG; a pipe gets the ANSI code page,
// 1252 for all three.
std::vector<std::string> LocaleEnvironment(const std::string& locale) { return {WINE_ENVIRONMENT, "LANG=" + locale}; }

const std::vector<LocaleCase>& LocaleCases() {
  static const std::vector<LocaleCase> cases = {
      {"en_US", LocaleEnvironment("en_US.UTF-8"), 44, ",", "."},
      {"de_DE", LocaleEnvironment("de_DE.UTF-8"), 46, ".", ","},
      {"fr_FR", LocaleEnvironment("fr_FR.UTF-8"), 0xA0, "\xA0", ","},
  };
  return cases;
}

// Windows reports the system's own error codes.
constexpr const char* kDiskFullMessage = "I/O error 112\\.";  // ERROR_DISK_FULL
constexpr const char* kNoReaderMessage = "I/O error 233\\.";  // ERROR_PIPE_NOT_CONNECTED
#else
std::vector<std::string> LocaleEnvironment(const std::string& locale) {
  return {"LOCPATH=" LOCALE_DIR, "LC_ALL=" + locale};
}

const std::vector<LocaleCase>& LocaleCases() {
  static const std::vector<LocaleCase> cases = {
      {"en_US", LocaleEnvironment("en_US.UTF-8"), 44, ",", "."},
      {"de_DE", LocaleEnvironment("de_DE.UTF-8"), 46, ".", ","},
      {"fr_FR", LocaleEnvironment("fr_FR.UTF-8"), 0x202F, "\xE2\x80\xAF", ","},
      {"pl_PL_ISO_8859_2", LocaleEnvironment("pl_PL.ISO-8859-2"), 0xA0, "\xA0", ","},
      {"C", LocaleEnvironment("C"), 0, "", "."},
      {"NotInstalled", LocaleEnvironment("xx_NOWHERE.UTF-8"), 0, "", "."},
      {"TwoUnitSeparator", LocaleEnvironment("xx_TWO_UNIT.UTF-8"), 44, ",", "."},
  };
  return cases;
}

constexpr const char* kDiskFullMessage = "Disk full\\.";
constexpr const char* kNoReaderMessage = "I/O error 1032\\.";  // 1000 + EPIPE
#endif

#ifndef E2E_MODULE_NAME
#define E2E_MODULE_NAME "grouped-bench"
#endif

class ProgramOutput : public testing::TestWithParam<LocaleCase> {};

TEST_P(ProgramOutput, WritesTheReportBytesExactly) {
  const LocaleCase& locale = GetParam();
  const RunResult run = RunProgram(locale.environment);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  ExpectReport(run.out, locale);
}

INSTANTIATE_TEST_SUITE_P(Locales, ProgramOutput, testing::ValuesIn(LocaleCases()),
                         [](const testing::TestParamInfo<LocaleCase>& param) { return param.param.name; });

TEST(ProgramArguments, ChangeNothing) {
  const RunResult plain = RunProgram(LocaleEnvironment("en_US.UTF-8"));
  const RunResult withArguments = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::Captured, {"-x", "42"});
  EXPECT_EQ(withArguments.exitCode, 0);
  EXPECT_EQ(withArguments.out.substr(0, 24), plain.out.substr(0, 24));
  EXPECT_EQ(withArguments.out.substr(withArguments.out.find("Kontrola")), plain.out.substr(plain.out.find("Kontrola")));
}

// The report of a failure: "Exception <class> in module grouped-bench at
// <8 hex digits>.\r\n<message>\r\n\r\n".
void ExpectFailureReport(const std::string& err, const std::string& className, const std::string& message) {
  const std::string module = std::regex_replace(E2E_MODULE_NAME, std::regex("\\."), "\\.");
  const std::regex shape("Exception " + className + " in module " + module + " at [0-9A-F]{8}\\.\r\n" + message +
                         "\r\n\r\n");
  EXPECT_TRUE(std::regex_match(err, shape)) << "stderr was: " << err;
}

TEST(ProgramFaults, ClosedStandardOutputEndsAfterTheHeaderWith105) {
  const RunResult run = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::Closed);
  EXPECT_EQ(run.exitCode, 1);
  ExpectFailureReport(run.err, "EInOutError", "I/O error 105\\.");
}

TEST(ProgramFaults, PipeWithoutAReaderEndsWithAReportNotASignal) {
  const RunResult run = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::ReaderGone);
  EXPECT_EQ(run.termSignal, 0);
  EXPECT_EQ(run.exitCode, 1);
  ExpectFailureReport(run.err, "EInOutError", kNoReaderMessage);
}

TEST(ProgramFaults, DeviceThatRefusesWritesReportsDiskFull) {
  const RunResult run = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::DeviceFull);
  EXPECT_EQ(run.exitCode, 1);
  ExpectFailureReport(run.err, "EInOutError", kDiskFullMessage);
}

}  // namespace
}  // namespace e2e
