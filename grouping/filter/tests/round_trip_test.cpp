// A CSV of a million random amounts, written plain, rewritten in a
// locale's form and read back into the plain form by regroup: the file it
// started from, byte for byte. Its rows end in LF or CR LF, it has a
// header and text columns, and its amounts are of every length and both
// signs; in en_US the grouped amounts take quotes, which the way back
// takes off.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <grouping/formatter.h>

#include "run_program.h"

namespace {

using regroup_test::Outcome;
using regroup_test::Redirect;
using regroup_test::RunProgram;

constexpr int kRows = 100'000;
constexpr int kAmountColumns = 10;

std::string PlainCsv() {
  static const grouping::Formatter<char> plain(grouping::Style().WithoutSeparator());
  std::mt19937_64 random(42);
  std::string csv = "id,name";
  for (int column = 1; column <= kAmountColumns; ++column) csv += ",amount" + std::to_string(column);
  csv += "\n";
  for (int row = 0; row < kRows; ++row) {
    csv += std::to_string(row) + ",\"item " + std::to_string(row % 97) + ", boxed\"";
    for (int column = 0; column < kAmountColumns; ++column) {
      // Units of 1 to 18 digits, cents.
      const int digits = static_cast<int>(random() % 18) + 1;
      std::uint64_t bound = 1;
      for (int d = 0; d < digits; ++d) bound *= 10;
      auto units = static_cast<std::int64_t>(random() % bound);
      if ((random() & 1) != 0) units = -units;
      csv += ',';
      plain.AppendTo(csv, grouping::Scaled(units, 2));
    }
    csv += row % 7 == 0 ? "\r\n" : "\n";
  }
  return csv;
}

TEST(RoundTrip, AMillionAmountsThroughEachLocaleAndBack) {
  const std::string plain = PlainCsv();
  const std::string grouped = regroup_test::TemporaryPath("grouped.csv");
  for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "en_IN.UTF-8", "en_US.UTF-8"}) {
    SCOPED_TRACE(locale);
    const std::vector<std::string> common = {REGROUP_PROGRAM, "--csv", "--header", "--field=3-"};
    std::vector<std::string> there = common;
    there.push_back(std::string("--to=") + locale);
    const Outcome written = RunProgram(there, Redirect{plain, grouped, -1, {}});
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string text = regroup_test::ReadFile(grouped);
    EXPECT_NE(text, plain);
    std::vector<std::string> back = common;
    back.push_back(std::string("--from=") + locale);
    const Outcome read = RunProgram(back, Redirect{text, "", -1, {}});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(read.out == plain) << "the file read back differs from the one written";
  }
  std::remove(grouped.c_str());
}

}  // namespace
