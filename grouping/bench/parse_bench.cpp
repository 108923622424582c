// Reading grouped numbers back: the library's parsers beside the peers
// people use to read a locale's grouped text, and the plain conversions on
// the same values' digits, style by style, all in one run. Four workloads
// of 65536 values each, made once from one seed: integers whose digit
// counts are spread evenly (uniform values nearly all have the most
// digits), int64_t of 1 to 19 digits and int32_t of 1 to 10, either sign,
// read into their own type; and the prices of 0 to 10^9 (workloads.h) as
// doubles at two fraction digits and in their shortest digits, read into a
// double. The grouped texts are the library's Formatter's for the style. Before it
// is timed, each row reads every text of a workload and must get its value
// back; a row that refuses a text or reads another value is left out of
// that column with the first text it got wrong. A table per style gives ns
// per value with the ratio to std::from_chars on the same values' ASCII
// digits and to the library's strict UTF-8 parser. Google Benchmark's own
// flags apply.
//
//   build/release/grouping/bench/parse_bench [--benchmark_min_time=0.2]
#include <charconv>

#include "grouping/formatter.h"
#include "parse_peer.h"

namespace grouping_bench {
namespace {

struct StyleTexts {
  const LocaleStyle* style = nullptr;
  Texts<char> grouped[4], plain[4];
  Texts<char16_t> grouped16[4];
  Column<char> column[4];
  Column<char16_t> column16[4];
};

template <typename CharT>
Column<CharT> ColumnOf(const Texts<CharT>& texts) {
  Column<CharT> column;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    column.texts.append(texts.View(i));
    column.ends.push_back(column.texts.size());
    if (i > 0) column.line.push_back(CharT{';'});
    column.line.append(texts.View(i));
  }
  return column;
}

StyleTexts& Current() {
  static StyleTexts texts;
  return texts;
}

std::size_t IndexOf(Workload workload) {
  switch (workload) {
    case Workload::Spread64: return 0;
    case Workload::Spread32: return 1;
    case Workload::Fixed2: return 2;
    default: return 3;
  }
}

// Every value of the workload in decimal digits: what every row must read.
// A double at two digits reads as the double nearest them.
std::vector<std::string> Expected(const LocaleStyle&, Workload workload, PeerKind) {
  std::vector<std::string> values;
  if (IsFloating(workload)) {
    const Texts<char>& plain = Plain(workload);
    for (std::size_t i = 0; i < plain.size(); ++i) {
      double value = 0;
      std::from_chars(plain.First(i), plain.Last(i), value);
      values.push_back(DoubleText(value));
    }
    return values;
  }
  for (std::int64_t value : SpreadValues(workload)) values.push_back(std::to_string(value));
  return values;
}

std::string Item(Workload workload, std::size_t index) {
  std::string item = "\"";
  item.append(Visible(Grouped(workload).View(index))).append("\" (\"");
  item.append(Plain(workload).View(index)).append("\" without separators)");
  return item;
}

}  // namespace

void UseStyle(const LocaleStyle& style) {
  StyleTexts& texts = Current();
  texts = StyleTexts();
  texts.style = &style;
  const grouping::Formatter<char> formatter(style.style);
  const grouping::Formatter<char16_t> formatter16(style.style);
  const grouping::Formatter<char> plain(grouping::Style().WithoutSeparator());
  for (Workload workload : {Workload::Fixed2, Workload::Shortest}) {
    const std::size_t w = IndexOf(workload);
    for (double value : PriceValues()) {
      if (workload == Workload::Fixed2) {
        texts.grouped[w].Add(formatter.ToString(grouping::Fixed(value, 2)));
        texts.grouped16[w].Add(formatter16.ToString(grouping::Fixed(value, 2)));
        texts.plain[w].Add(plain.ToString(grouping::Fixed(value, 2)));
      } else {
        texts.grouped[w].Add(formatter.ToString(value));
        texts.grouped16[w].Add(formatter16.ToString(value));
        texts.plain[w].Add(plain.ToString(value));
      }
    }
    texts.column[w] = ColumnOf(texts.grouped[w]);
    texts.column16[w] = ColumnOf(texts.grouped16[w]);
  }
  for (Workload workload : {Workload::Spread64, Workload::Spread32}) {
    const std::size_t w = IndexOf(workload);
    for (std::int64_t value : SpreadValues(workload)) {
      if (workload == Workload::Spread64) {
        texts.grouped[w].Add(formatter.ToString(value));
        texts.grouped16[w].Add(formatter16.ToString(value));
      } else {
        texts.grouped[w].Add(formatter.ToString(static_cast<std::int32_t>(value)));
        texts.grouped16[w].Add(formatter16.ToString(static_cast<std::int32_t>(value)));
      }
      char digits[24];
      texts.plain[w].Add({digits, static_cast<std::size_t>(std::to_chars(digits, digits + 24, value).ptr - digits)});
    }
    texts.column[w] = ColumnOf(texts.grouped[w]);
    texts.column16[w] = ColumnOf(texts.grouped16[w]);
  }
}

const LocaleStyle& CurrentStyle() { return *Current().style; }
const Texts<char>& Grouped(Workload workload) { return Current().grouped[IndexOf(workload)]; }
const Texts<char16_t>& Grouped16(Workload workload) { return Current().grouped16[IndexOf(workload)]; }
const Texts<char>& Plain(Workload workload) { return Current().plain[IndexOf(workload)]; }
const Column<char>& GroupedColumn(Workload workload) { return Current().column[IndexOf(workload)]; }
const Column<char16_t>& GroupedColumn16(Workload workload) { return Current().column16[IndexOf(workload)]; }

}  // namespace grouping_bench

int main(int argc, char** argv) {
  using namespace grouping_bench;
  const Benchmark benchmark = {
      .styles = {"en_US", "fr_FR", "hi_IN", "hi_IN_deva"},
      .workloads = {Workload::Spread64, Workload::Spread32, Workload::Fixed2, Workload::Shortest},
      .expected = Expected,
      .item = Item,
      .useStyle = UseStyle,
      .legend =
          "65536 values per workload; random64: int64_t, random32: int32_t, digit counts spread evenly; fixed2, "
          "shortest: doubles of 0 to 10^9 at two digits and in their shortest digits, read into a double; each "
          "row's calls:",
      .heading =
          "ns per value (x std::from_chars on the same values' digits; x the library's strict UTF-8 parser; a "
          "column's rows: x its Parse loop, faster below 1)",
      .ratios = {{"std::from_chars"}, {"Parser<char> strict"}, {nullptr}},
      .digits = 1,
  };
  return Run(argc, argv, benchmark, {MISSING_PEERS});
}
