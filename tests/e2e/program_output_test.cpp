// The real program under real locales: exact bytes and exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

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
      // No locale chosen (the "C" family, a name that is not installed, or
      // none at all) groups like Windows' invariant locale.
      {"C", LocaleEnvironment("C"), 44, ",", "."},
      {"POSIX", LocaleEnvironment("POSIX"), 44, ",", "."},
      {"C_UTF_8", LocaleEnvironment("C.UTF-8"), 44, ",", "."},
      {"NotInstalled", LocaleEnvironment("xx_NOWHERE.UTF-8"), 44, ",", "."},
      {"NoneSet", {"LOCPATH=" LOCALE_DIR}, 44, ",", "."},
      // A real locale whose thousands separator is empty: U+0000.
      {"pt_PT_EmptySeparator", LocaleEnvironment("pt_PT.UTF-8"), 0, "", ","},
      {"TwoUnitSeparator", LocaleEnvironment("xx_TWO_UNIT.UTF-8"), 44, ",", "."},
      // A separator the codeset's converter gives only at the end of the text.
      {"HeldBackSeparator", LocaleEnvironment("xx_NBSP.TCVN5712-1"), 0xA0, "\xA0", "."},
      // Installed, but a category's data cannot be used: as if not installed.
      {"NumericMissing", LocaleEnvironment("xx_NUMERIC_MISSING.UTF-8"), 44, ",", "."},
      {"NumericEmpty", LocaleEnvironment("xx_NUMERIC_EMPTY.UTF-8"), 44, ",", "."},
      {"NumericCutShort", LocaleEnvironment("xx_NUMERIC_CUT.UTF-8"), 44, ",", "."},
      {"NumericAFolder", LocaleEnvironment("xx_NUMERIC_FOLDER.UTF-8"), 44, ",", "."},
      {"CtypeCutShort", LocaleEnvironment("xx_CTYPE_CUT.UTF-8"), 46, ".", ","},
      // A name whose codeset is not the one the data is written in.
      {"CodesetNotTheData", LocaleEnvironment("xx_WRONG_CODESET.ISO-8859-1"), 44, ",", "."},
      // A composite name: each category follows the rules for the name it has.
      {"CompositeNumericC", LocaleEnvironment("LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=C"), 44, ",", "."},
      {"CompositeNumericGerman", LocaleEnvironment("LC_CTYPE=C;LC_NUMERIC=de_DE.UTF-8"), 46, ".", ","},
      // A codeset without a converter still reads ASCII separators.
      {"CodesetWithoutConverter", LocaleEnvironment("de_DE.XX-PLAIN-ASCII"), 46, ".", ","},
  };
  return cases;
}

constexpr const char* kDiskFullMessage = "Disk full\\.";
constexpr const char* kNoReaderMessage = "I/O error 1032\\.";  // 1000 + EPIPE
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

#ifndef E2E_UNDER_WINE
// An unreadable file is no obstacle to a process that may read anything.
TEST(ProgramOutput, UnreadableNumericDataCountsAsNotInstalled) {
  if (geteuid() == 0) GTEST_SKIP() << "every file is readable to this user";
  const RunResult run = RunProgram(LocaleEnvironment("xx_NUMERIC_UNREADABLE.UTF-8"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  ExpectReport(run.out, {"NumericUnreadable", {}, 44, ",", "."});
}
#endif

TEST(ProgramArguments, ChangeNothing) {
  const RunResult withArguments = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::Captured, {"-x", "42"});
  EXPECT_EQ(withArguments.exitCode, 0);
  EXPECT_EQ(withArguments.err, "");
  ExpectReport(withArguments.out, LocaleCases().front());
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

#ifndef E2E_UNDER_WINE
// Output that is open but cannot take the bytes. A run writes about 230
// bytes to a file: one full 128-byte buffer during the run, the rest at exit.
TEST(ProgramFaults, FileAtItsSizeLimitAtTheFinalWriteReportsDiskFull) {
  const RunResult run = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::CappedFile, {}, 128);
  EXPECT_EQ(run.termSignal, 0);
  EXPECT_EQ(run.exitCode, 1) << "the last write failed: the run did not end well";
  ExpectFailureReport(run.err, "EInOutError", "Disk full\\.");
  EXPECT_EQ(run.out.size(), 128u);
  ExpectReportPrefix(run.out, LocaleCases().front());
}

TEST(ProgramFaults, FileAtItsSizeLimitAtTheFirstWriteReportsDiskFull) {
  const RunResult run = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::CappedFile, {}, 100);
  EXPECT_EQ(run.termSignal, 0);
  EXPECT_EQ(run.exitCode, 1);
  ExpectFailureReport(run.err, "EInOutError", "Disk full\\.");
  EXPECT_EQ(run.out.size(), 100u);
  ExpectReportPrefix(run.out, LocaleCases().front());
}

// The parent left the pipe non-blocking, and its reader is behind: the
// output is delayed, not lost.
TEST(ProgramFaults, NonBlockingPipeThatIsFullWaitsForTheReader) {
  const RunResult run = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::NonBlockingFullPipe);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  ExpectReport(run.out, LocaleCases().front());
}

TEST(ProgramFaults, OutputOpenForReadingOnlyReportsAccessDenied) {
  const RunResult run = RunProgram(LocaleEnvironment("en_US.UTF-8"), StdOut::ReadOnly);
  EXPECT_EQ(run.exitCode, 1);
  ExpectFailureReport(run.err, "EInOutError", "File access denied\\.");
}
#endif

}  // namespace
}  // namespace e2e
