// The library's doors beside its raw Write, and the format libraries' own:
// each formats the same random int64_t values in en_US, fr_FR (U+202F) and
// hi_IN (3;2), and a table gives the ns per value and the ratios the doors
// are held to (the bounded write against Write; {fmt} with a grouped value
// against {fmt} with the plain integer and the same format options; both
// against {fmt}'s own grouping, {:L}, under the locale).
//
//   build/release/bench/doors_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <locale>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grouping/fmt.h"
#include "grouping/formatter.h"

namespace {

struct LocaleStyle {
  const char* name;
  grouping::Style style;
  const char* locale;
};

const std::vector<LocaleStyle> kStyles = {
    {"en_US", grouping::Style(), "en_US.UTF-8"},
    {"fr_FR", grouping::Style().WithSeparator(U'\u202F'), "fr_FR.UTF-8"},
    {"hi_IN", grouping::Style().WithGroupSizes(3, 2), "hi_IN.UTF-8"},
};

const std::vector<std::int64_t>& Values() {
  static const std::vector<std::int64_t> values = [] {
    std::mt19937_64 engine(20261216);
    std::vector<std::int64_t> v(1 << 16);
    for (auto& x : v) x = static_cast<std::int64_t>(engine());
    return v;
  }();
  return values;
}

// Runs convert(value) over every value per iteration; reports ns per value.
template <typename Convert>
void Time(benchmark::State& state, Convert convert) {
  const std::vector<std::int64_t>& values = Values();
  for (auto _ : state) {
    for (std::int64_t value : values) {
      auto&& result = convert(value);
      benchmark::DoNotOptimize(result);
      benchmark::ClobberMemory();
    }
  }
  state.counters["values"] =
      benchmark::Counter(static_cast<double>(values.size()), benchmark::Counter::kIsIterationInvariantRate,
                         benchmark::Counter::OneK::kIs1000);
}

class Table : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto values = run.counters.find("values");
      if (values != run.counters.end() && values->second.value > 0)
        ns_[run.run_name.str()] = 1e9 / values->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Ns(const std::string& name) const {
    const auto found = ns_.find(name);
    return found == ns_.end() ? NAN : found->second;
  }

 private:
  std::map<std::string, double> ns_;
};

const char* const kRows[] = {
    "Write (raw, room published)", "Write [first, last)",       "AppendTo(std::string)",
    "fmt::format {} Grouped",      "fmt::format_to {} Grouped", "fmt::format {:>20} Grouped",
    "fmt::format {} int (plain)",  "fmt::format {:>20} int",    "fmt::format {:L} int (locale)",
};

void Register(const LocaleStyle& locale) {
  const auto formatter = std::make_shared<grouping::Formatter<char>>(locale.style);
  const auto localeObject = std::make_shared<std::locale>(locale.locale);
  const std::string prefix = std::string(locale.name) + "/";
  const auto add = [&](const char* row, auto body) {
    benchmark::RegisterBenchmark((prefix + row).c_str(), [formatter, localeObject, body](benchmark::State& state) {
      body(state, *formatter, *localeObject);
    });
  };
  add(kRows[0], [](benchmark::State& state, const grouping::Formatter<char>& f, const std::locale&) {
    Time(state, [&](std::int64_t v) {
      char buffer[grouping::Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>];
      return f.Write(buffer, v) - buffer;
    });
  });
  add(kRows[1], [](benchmark::State& state, const grouping::Formatter<char>& f, const std::locale&) {
    Time(state, [&](std::int64_t v) {
      char buffer[32];
      return f.Write(buffer, buffer + sizeof buffer, v).ptr - buffer;
    });
  });
  add(kRows[2], [](benchmark::State& state, const grouping::Formatter<char>& f, const std::locale&) {
    std::string text;
    Time(state, [&](std::int64_t v) {
      text.clear();
      f.AppendTo(text, v);
      return text.size();
    });
  });
  add(kRows[3], [](benchmark::State& state, const grouping::Formatter<char>& f, const std::locale&) {
    Time(state, [&](std::int64_t v) { return fmt::format("{}", grouping::Grouped(v, f)); });
  });
  add(kRows[4], [](benchmark::State& state, const grouping::Formatter<char>& f, const std::locale&) {
    std::string text;
    Time(state, [&](std::int64_t v) {
      text.clear();
      fmt::format_to(std::back_inserter(text), "{}", grouping::Grouped(v, f));
      return text.size();
    });
  });
  add(kRows[5], [](benchmark::State& state, const grouping::Formatter<char>& f, const std::locale&) {
    Time(state, [&](std::int64_t v) { return fmt::format("{:>20}", grouping::Grouped(v, f)); });
  });
  add(kRows[6], [](benchmark::State& state, const grouping::Formatter<char>&, const std::locale&) {
    Time(state, [&](std::int64_t v) { return fmt::format("{}", v); });
  });
  add(kRows[7], [](benchmark::State& state, const grouping::Formatter<char>&, const std::locale&) {
    Time(state, [&](std::int64_t v) { return fmt::format("{:>20}", v); });
  });
  add(kRows[8], [](benchmark::State& state, const grouping::Formatter<char>&, const std::locale& l) {
    Time(state, [&](std::int64_t v) { return fmt::format(l, "{:L}", v); });
  });
}

}  // namespace

int main(int argc, char** argv) {
  // The locales the build compiled, for machines that lack them.
  setenv("LOCPATH", BENCH_LOCALE_DIR, 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const LocaleStyle& style : kStyles) Register(style);
  Table table;
  benchmark::RunSpecifiedBenchmarks(&table);
  std::printf("\nns per int64_t value (x Write; x the plain fmt row with the same options; x {:L})\n%-32s", "");
  for (const LocaleStyle& style : kStyles) std::printf("%34s", style.name);
  std::printf("\n");
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    std::printf("%-32s", kRows[row]);
    for (const LocaleStyle& style : kStyles) {
      const std::string prefix = std::string(style.name) + "/";
      const double ns = table.Ns(prefix + kRows[row]);
      const double write = table.Ns(prefix + kRows[0]);
      const std::size_t plainRow = row == 5 ? 7 : 6;
      const double plain = table.Ns(prefix + kRows[plainRow]);
      const double locale = table.Ns(prefix + kRows[8]);
      char cell[64];
      std::snprintf(cell, sizeof cell, "%.2f (%.2fx; %.2fx; %.2fx)", ns, ns / write, ns / plain, ns / locale);
      std::printf("%34s", std::isnan(ns) ? "-" : cell);
    }
    std::printf("\n");
  }
  benchmark::Shutdown();
}
