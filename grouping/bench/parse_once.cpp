// Ten passes of one parser over one of parse_bench's workloads, in en_US,
// fr_FR or hi_IN with ASCII digits, for callgrind to count
// (count_parse_instructions.sh): the instructions per value of a row are
// the run's less the run that only walks the texts ("none"), over 655360.
//
//   parse_once {random64|random32|fixed2|shortest} {none|strict|lenient|from_chars} {en_US|fr_FR|hi_IN}
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "grouping/formatter.h"
#include "grouping/parse.h"
#include "harness/workloads.h"

namespace {

enum class Row { None, Strict, Lenient, FromChars };

// Names other than fr_FR and hi_IN, en_US among them, get the default style. fr_FR sets the
// decimal separator too, because the fixed2 and shortest texts have fraction digits and the same
// style both writes and reads them.
grouping::Style StyleNamed(std::string_view name) {
  if (name == "fr_FR") return grouping::Style().WithSeparator(U'\u202F').WithDecimalSeparator(U',');
  if (name == "hi_IN") return grouping::Style().WithGroupSizes(3, 2);
  return grouping::Style();
}

// Each text read into V by the row, its values summed so that no read is
// left out.
template <typename V>
double Passes(Row row, const grouping::Style& style, const std::vector<std::string>& grouped,
              const std::vector<std::string>& plain) {
  // Both parsers are built whichever row runs, so their construction costs the same in each run
  // and drops out when the "none" run is subtracted.
  const grouping::Parser<char> strict(style);
  const grouping::Parser<char> lenient(style, grouping::ParseMode::Lenient);
  // A double can take the sum of each V used here. Large int64_t values are rounded in it, which
  // does no harm: the sum only has to depend on each read.
  double sum = 0;
  for (int pass = 0; pass < 10; ++pass) {
    for (std::size_t i = 0; i < grouped.size(); ++i) {
      V value{};
      switch (row) {
        // Adds the text's length instead of a value; `continue` goes on to the next text and so
        // skips the addition after the switch.
        case Row::None: sum += static_cast<double>(grouped[i].size()); continue;
        case Row::Strict: strict.Parse(std::string_view(grouped[i]), value); break;
        case Row::Lenient: lenient.Parse(std::string_view(grouped[i]), value); break;
        // Reads the digits without separators at the same index, so `grouped` and `plain` must be
        // filled in step, one entry in each per value.
        case Row::FromChars: std::from_chars(plain[i].data(), plain[i].data() + plain[i].size(), value); break;
      }
      sum += static_cast<double>(value);
    }
  }
  return sum;
}

int Run(int argc, char** argv) {
  using namespace grouping_bench;
  // The program's name and its three arguments make four.
  if (argc != 4) {
    std::fprintf(stderr, "usage: parse_once WORKLOAD ROW STYLE\n");
    return 2;
  }
  const std::string workload = argv[1];
  const std::string rowName = argv[2];
  // A name that is none of the three tested here selects from_chars.
  const Row row = rowName == "none"      ? Row::None
                  : rowName == "strict"  ? Row::Strict
                  : rowName == "lenient" ? Row::Lenient
                                         : Row::FromChars;
  // One style serves the formatter that writes the texts and the parsers in Passes that read them,
  // so the separators agree.
  const grouping::Style style = StyleNamed(argv[3]);
  const grouping::Formatter<char> formatter(style);
  const grouping::Formatter<char> digits(grouping::Style().WithoutSeparator());
  std::vector<std::string> grouped;
  std::vector<std::string> plain;
  const bool floating = workload == "fixed2" || workload == "shortest";
  if (floating) {
    for (double value : PriceValues()) {
      if (workload == "fixed2") {
        grouped.push_back(formatter.ToString(grouping::Fixed(value, 2)));
        plain.push_back(digits.ToString(grouping::Fixed(value, 2)));
      } else {
        grouped.push_back(formatter.ToString(value));
        plain.push_back(digits.ToString(value));
      }
    }
  } else {
    const bool wide = workload == "random64";
    for (std::int64_t value : SpreadValues(wide ? Workload::Spread64 : Workload::Spread32)) {
      // The cast makes the 32-bit workload go through the formatter's int32_t conversion; random64
      // keeps the full type.
      grouped.push_back(wide ? formatter.ToString(value) : formatter.ToString(static_cast<std::int32_t>(value)));
      plain.push_back(std::to_string(value));
    }
  }
  // V follows the workload, so each text is read into the type it was written from. A workload
  // name that matches none of the others is handled as random32, here as in the choice of values
  // above.
  const double sum = floating                 ? Passes<double>(row, style, grouped, plain)
                     : workload == "random64" ? Passes<std::int64_t>(row, style, grouped, plain)
                                              : Passes<std::int32_t>(row, style, grouped, plain);
  // Printing the sum makes the reads observable, so the compiler cannot drop them.
  std::printf("%g\n", sum);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // An exception ends as a message and status 1, apart from status 2 for a wrong argument count.
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "parse_once: %s\n", error.what());
    return 1;
  }
}
