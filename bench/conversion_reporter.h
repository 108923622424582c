// The console table Google Benchmark prints, plus each run's ns per
// conversion kept for a summary.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "workloads.h"

namespace bench {

class ConversionReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
      if (const double ns = NsPerConversion(run); ns > 0) nsPerConversion_[run.run_name.str()] = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // ns per conversion by benchmark name; runs that recorded no conversions
  // are absent.
  const std::map<std::string, double>& NsPerConversionByName() const { return nsPerConversion_; }

 private:
  std::map<std::string, double> nsPerConversion_;
};

}  // namespace bench
