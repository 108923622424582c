// Storage running out at every point of a run: the program runs under an
// allocator that makes its Nth allocation fail, for every N from the first
// to the last allocation a normal run makes. Each run must end exactly as a
// normal run does, or with the buffered output written and the exact
// EOutOfMemory report and exit code 1: never a signal, another exit code or
// another separator. The locale's separator ('.') differs from the one a
// failed locale load would fall back to (',').
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "expected_output.h"
#include "program_runner.h"

namespace e2e {
namespace {

const LocaleCase kGerman{"de_DE", {}, 46, ".", ","};

// Runs are split into shards that CTest runs side by side.
constexpr int kShards = 4;

// Every pass takes 125 ms by the stepped clock of the preloaded library: all
// runs write the same pass times, and so make the same allocations, however
// busy the machine is.
constexpr const char* kClockStep = "GROUPED_TEST_CLOCK_STEP=125000000";
constexpr const char* kTimingLines =
    "Last time = [125]\r\nMin time = [125], Average time = [125], Max time = [125]\r\n";

std::vector<std::string> Environment(const std::vector<std::string>& allocatorSettings) {
  std::vector<std::string> environment = {"LOCPATH=" LOCALE_DIR, "LC_ALL=de_DE.UTF-8",
                                          PRELOAD_SETTING FAILING_ALLOCATOR_PATH, kClockStep};
  environment.insert(environment.end(), allocatorSettings.begin(), allocatorSettings.end());
  return environment;
}

// How many allocations a normal run makes. Its report must hold the stepped
// clock's pass times.
std::uint64_t AllocationsOfANormalRun() {
  char path[] = "/tmp/grouped_bench_allocations_XXXXXX";
  const int fd = mkstemp(path);
  close(fd);
  const RunResult run = RunProgram(Environment({std::string("GROUPED_TEST_ALLOCATION_COUNT=") + path}));
  std::ifstream file(path);
  std::uint64_t count = 0;
  file >> count;
  std::remove(path);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ExpectedHeader(kGerman.separatorCode) + ExpectedAuthorLine(kGerman.decimalBytes) + kTimingLines +
                         ExpectedControlListing(kGerman.separatorBytes))
      << "the program's passes are not timed by the stepped clock";
  return count;
}

// Every `stride`th allocation point (all of them by default), and the last.
std::vector<std::uint64_t> AllocationPoints(std::uint64_t count) {
  std::uint64_t stride = 1;
  if (const char* setting = std::getenv("GROUPED_TEST_ALLOCATION_STRIDE"))
    stride = std::max(1ull, std::stoull(setting));
  std::vector<std::uint64_t> points;
  for (std::uint64_t n = 1; n <= count; n += stride) points.push_back(n);
  if (!points.empty() && points.back() != count) points.push_back(count);
  return points;
}

class AllocationFaults : public testing::TestWithParam<int> {};

TEST_P(AllocationFaults, EveryFailedAllocationEndsInTheReportOrChangesNothing) {
  const std::uint64_t count = AllocationsOfANormalRun();
  ASSERT_GT(count, 0u) << "the allocator under the program counted nothing";
  RecordProperty("allocations_of_a_normal_run", static_cast<int>(count));

  const std::vector<std::uint64_t> points = AllocationPoints(count);
  int normal = 0;
  int reported = 0;
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < points.size(); i += kShards) {
    const std::uint64_t n = points[i];
    SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << count << " fails");
    const RunResult run = RunProgram(Environment({"GROUPED_TEST_FAIL_ALLOCATION=" + std::to_string(n)}));
    ASSERT_EQ(run.termSignal, 0) << run.err;
    if (run.exitCode == 0) {
      ++normal;
      EXPECT_EQ(run.err, "");
      ExpectReport(run.out, kGerman);
    } else {
      ++reported;
      ASSERT_EQ(run.exitCode, 1) << run.err;
      ExpectFailureReport(run.err, "EOutOfMemory", "Out of memory\\.");
      ExpectReportPrefix(run.out, kGerman);
    }
    if (HasFailure()) return;
  }
  std::printf("%llu allocations in a normal run; this shard: %d runs as normal, %d with the report\n",
              static_cast<unsigned long long>(count), normal, reported);
}

INSTANTIATE_TEST_SUITE_P(Shards, AllocationFaults, testing::Range(0, kShards));

// With standard output and standard error on one file, the buffered output
// must be written before the report, which then follows it whole: the file
// holds exactly what the two streams get apart, in that order.
TEST(AllocationFaultReport, FollowsTheBufferedOutputOnASharedFile) {
  const std::uint64_t count = AllocationsOfANormalRun();
  ASSERT_GT(count, 0u);
  // The last allocation, the same in every run, comes after the run has
  // written output.
  const std::vector<std::string> environment = Environment({"GROUPED_TEST_FAIL_ALLOCATION=" + std::to_string(count)});
  const RunResult apart = RunProgram(environment);
  ASSERT_EQ(apart.exitCode, 1) << apart.err;
  ExpectFailureReport(apart.err, "EOutOfMemory", "Out of memory\\.");
  ASSERT_FALSE(apart.out.empty());
  const RunResult shared = RunProgram(environment, StdOut::FileWithStdErr);
  EXPECT_EQ(shared.exitCode, 1);
  EXPECT_EQ(shared.out, apart.out + apart.err);
}

}  // namespace
}  // namespace e2e
