// The library's amounts in std::format strings beside std::format's own
// ungrouped rows, for the standard library that has <format> (clang with
// libc++; std_format_rows.sh builds and runs it): cents, doubles at two
// digits and shortest doubles, the amounts benchmark's values, in en_US.
// Google Benchmark is built against the system's standard library, so the
// rows are timed here: every row's pass over the values, in turn, a number
// of rounds, the fastest pass of each row kept. Each grouped text is first
// checked against the ungrouped row's with its separators taken out.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <format>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/std_format.h"
#include "harness/workloads.h"

namespace {

constexpr int kRounds = 15;

struct Row {
  const char* name;
  char* (*write)(char* out, std::size_t index);
};

const grouping::Formatter<char>& Plain() {
  static const grouping::Formatter<char> formatter;
  return formatter;
}

const std::vector<std::int64_t>& Cents() { return grouping_bench::CentsValues(); }
const std::vector<double>& Prices() { return grouping_bench::PriceValues(); }

const Row kRows[] = {
    {"Grouped(Scaled(units, 2)) {:.2f}",
     [](char* out, std::size_t i) {
       return std::format_to(out, "{:.2f}", grouping::Grouped(grouping::Scaled(Cents()[i], 2), Plain()));
     }},
    {"units / 100.0 {:.2f}",
     [](char* out, std::size_t i) { return std::format_to(out, "{:.2f}", static_cast<double>(Cents()[i]) / 100.0); }},
    {"Grouped(d) {:.2f}",
     [](char* out, std::size_t i) { return std::format_to(out, "{:.2f}", grouping::Grouped(Prices()[i], Plain())); }},
    {"d {:.2f}", [](char* out, std::size_t i) { return std::format_to(out, "{:.2f}", Prices()[i]); }},
    {"Grouped(d) {}",
     [](char* out, std::size_t i) { return std::format_to(out, "{}", grouping::Grouped(Prices()[i], Plain())); }},
    {"d {}", [](char* out, std::size_t i) { return std::format_to(out, "{}", Prices()[i]); }},
};

std::string Ungrouped(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

}  // namespace

int main() {
  const std::size_t count = Cents().size();
  char buffer[512];
  for (std::size_t r = 0; r < std::size(kRows); r += 2) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::string grouped(buffer, kRows[r].write(buffer, i));
      const std::string plain(buffer, kRows[r + 1].write(buffer, i));
      if (Ungrouped(grouped) != plain) {
        std::printf("%s wrote %s where %s wrote %s\n", kRows[r].name, grouped.c_str(), kRows[r + 1].name,
                    plain.c_str());
        return 1;
      }
    }
  }
  double best[std::size(kRows)];
  std::fill(std::begin(best), std::end(best), 1e300);
  std::uintptr_t keep = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t r = 0; r < std::size(kRows); ++r) {
      const auto start = std::chrono::steady_clock::now();
      for (std::size_t i = 0; i < count; ++i) {
        char* end = kRows[r].write(buffer, i);
        asm volatile("" : : "r"(buffer), "r"(end) : "memory");
        keep += static_cast<std::uintptr_t>(end - buffer);
      }
      const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
      best[r] = std::min(best[r], took.count() / static_cast<double>(count));
    }
  }
  std::printf("en_US: ns per value, fastest of %d interleaved passes over %zu values (x the ungrouped row below)\n",
              kRounds, count);
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    if (r % 2 == 0) {
      std::printf("%-36s %8.1f (%.2fx)\n", kRows[r].name, best[r], best[r] / best[r + 1]);
    } else {
      std::printf("%-36s %8.1f\n", kRows[r].name, best[r]);
    }
  }
  return keep == 0 ? 1 : 0;
}
