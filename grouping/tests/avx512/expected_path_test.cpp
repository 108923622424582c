// Built into the program the emulated AVX-512 processor runs
// (run_under_emulator.sh), which names the path it must take in
// GROUPING_TEST_EXPECTED_BATCH_PATH: the processor runs it and a writer
// takes it by default, so that a run that quietly fell back to a lower path
// fails instead of proving nothing of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "grouping/batch.h"
#include "support/styles.h"

namespace {

using grouping::BatchPath;

std::string PathName(BatchPath path) {
  return path == BatchPath::Avx512 ? "avx512" : path == BatchPath::Avx2 ? "avx2" : "scalar";
}

TEST(Batch, TakesTheExpectedPathByDefault) {
  const char* expected = std::getenv("GROUPING_TEST_EXPECTED_BATCH_PATH");  // NOLINT(concurrency-mt-unsafe)
  ASSERT_NE(expected, nullptr) << "GROUPING_TEST_EXPECTED_BATCH_PATH names the path this run must take";
  const BatchPath best = grouping::BestBatchPath();
  EXPECT_EQ(PathName(best), expected);
  const auto writer = std::make_unique<grouping::BatchWriter<char>>(testref::TestStyles()[0].style);
  EXPECT_EQ(PathName(writer->Path()), expected);
  for (const BatchPath path : {BatchPath::Scalar, BatchPath::Avx2, BatchPath::Avx512})
    EXPECT_EQ(grouping::BatchPathRuns(path), path <= best) << PathName(path);
}

}  // namespace
