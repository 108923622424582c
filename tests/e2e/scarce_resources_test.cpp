// Storage and descriptors scarce from the process's first moments.
//
// The program runs with its address space limited, from limits at which it does not load at all up to
// beyond what a normal run needs. Where the C library maps files (the
// locale's data, a converter module) and the C++ run-time reserves storage
// for raising failures, a lack of storage can read as something else: a
// locale that is not there, a codeset without a converter, an abort. Every
// run must end exactly as a normal run does, or with the buffered output
// written and the exact EOutOfMemory report and exit code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "expected_output.h"
#include "program_runner.h"

namespace e2e {
namespace {

constexpr std::size_t kKiB = 1024;
// Below any limit at which the program loads; coarse steps find where it
// starts to, fine steps go on from there through the window where each
// piece of start-up runs short, until runs have been normal for a while;
// coarse steps again up to well beyond a normal run's need.
constexpr std::size_t kFirstLimit = 1024 * kKiB;
constexpr std::size_t kCoarseStep = 64 * kKiB;
constexpr std::size_t kFineStep = 4 * kKiB;
constexpr int kSettledRuns = 16;
constexpr std::size_t kBeyondSettled = 1024 * kKiB;
constexpr std::size_t kLastLimit = std::size_t{64} * 1024 * kKiB;

// The dynamic loader's refusal to start the program: not the program's own
// doing, and never an exit code the program uses.
constexpr int kDidNotLoad = 127;

class AddressSpace : public testing::TestWithParam<LocaleCase> {
 protected:
  // Runs the program under `limit`; true when the run was normal.
  bool RunUnder(std::size_t limit) {
    const LocaleCase& locale = GetParam();
    SCOPED_TRACE(testing::Message() << "address space limited to " << limit / kKiB << " KiB");
    const RunResult run = RunProgram(locale.environment, StdOut::Captured, {}, 0, limit);
    ++runs_;
    EXPECT_EQ(run.termSignal, 0) << run.err;
    if (run.exitCode == kDidNotLoad && run.err.find("Exception") == std::string::npos) return false;
    loaded_ = true;
    if (run.exitCode == 0) {
      EXPECT_EQ(run.err, "");
      ExpectReport(run.out, locale);
      return true;
    }
    EXPECT_EQ(run.exitCode, 1) << run.err;
    ExpectFailureReport(run.err, "EOutOfMemory", "Out of memory\\.");
    ExpectReportPrefix(run.out, locale);
    return false;
  }

  int runs_ = 0;
  bool loaded_ = false;
};

TEST_P(AddressSpace, EveryLimitEndsAsANormalRunOrInTheReport) {
  const auto started = std::chrono::steady_clock::now();
  std::size_t limit = kFirstLimit;
  while (!loaded_ && limit < kLastLimit && !HasFailure()) {
    RunUnder(limit);
    limit += kCoarseStep;
  }
  ASSERT_TRUE(loaded_) << "the program never loaded";
  // Back to the last coarse limit at which it did not.
  limit -= 2 * kCoarseStep;
  int normalInARow = 0;
  while (normalInARow < kSettledRuns && limit < kLastLimit && !HasFailure()) {
    normalInARow = RunUnder(limit) ? normalInARow + 1 : 0;
    limit += kFineStep;
  }
  ASSERT_EQ(normalInARow, kSettledRuns) << "no run was normal below " << kLastLimit / kKiB << " KiB";
  for (const std::size_t end = limit + kBeyondSettled; limit < end && !HasFailure(); limit += kCoarseStep)
    RunUnder(limit);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d limits tried in %.1f s, normal from %zu KiB on\n", runs_, seconds,
              (limit - kBeyondSettled) / kKiB - kSettledRuns * kFineStep / kKiB);
}

std::vector<std::string> LocaleEnvironment(const std::string& locale) {
  return {"LOCPATH=" LOCALE_DIR, "LC_ALL=" + locale};
}

// Separators that a failed locale load, or a converter missing for lack of
// storage, would change: '.' and ',' against ',' and '.'; U+202F against '?';
// a codeset that needs a converter module.
INSTANTIATE_TEST_SUITE_P(
    Locales, AddressSpace,
    testing::Values(LocaleCase{"de_DE", LocaleEnvironment("de_DE.UTF-8"), 46, ".", ","},
                    LocaleCase{"fr_FR", LocaleEnvironment("fr_FR.UTF-8"), 0x202F, "\xE2\x80\xAF", ","},
                    LocaleCase{"pl_PL_ISO_8859_2", LocaleEnvironment("pl_PL.ISO-8859-2"), 0xA0, "\xA0", ","}),
    [](const testing::TestParamInfo<LocaleCase>& param) { return param.param.name; });

// With no descriptor left, the locale's data cannot be opened: that must be
// reported as the lack it is, not read as a locale that is not there.
TEST(ScarceDescriptors, NoneLeftEndsInTooManyOpenFiles) {
  const RunResult run = RunProgram({"LOCPATH=" LOCALE_DIR, "LC_ALL=de_DE.UTF-8", PRELOAD_SETTING DESCRIPTOR_HOG_PATH});
  EXPECT_EQ(run.termSignal, 0);
  EXPECT_EQ(run.exitCode, 1);
  ExpectFailureReport(run.err, "EInOutError", "Too many open files\\.");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace e2e
