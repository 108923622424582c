// The library's doors beside its raw Write, and the format libraries' own:
// each formats the same random int64_t values in en_US, fr_FR (U+202F),
// hi_IN (3;2), cmn_TW (fours) and unm_US (2;2;2;3), and a table per style
// gives the ns per value and the ratios the doors are held to (the bounded
// write against Write; {fmt} with a grouped value against {fmt} with the
// plain integer and the same format options; both against {fmt}'s own
// grouping, {:L}, under the locale). Before it is timed, every row must
// write the library's text (padded where the row pads; the plain digits for
// the plain integer).
//
//   build/release/grouping/bench/doors_bench [--benchmark_filter=...]
#include <fmt/format.h>

#include <iterator>
#include <locale>
#include <memory>

#include "grouping/fmt.h"
#include "grouping/formatter.h"
#include "harness/harness.h"

namespace grouping_bench {
namespace {

enum class DoorsRow { Write, Bounded, AppendTo, Format, FormatTo, FormatPadded, Plain, PlainPadded, Locale };

constexpr const char* kWrite = "Write (raw, room published)";
constexpr const char* kPlain = "fmt::format {} int (plain)";
constexpr const char* kPlainPadded = "fmt::format {:>20} int";
constexpr const char* kLocale = "fmt::format {:L} int (locale)";

std::unique_ptr<grouping::Formatter<char>>& Formatter() {
  static std::unique_ptr<grouping::Formatter<char>> formatter;
  return formatter;
}

std::unique_ptr<std::locale>& Locale() {
  static std::unique_ptr<std::locale> locale;
  return locale;
}

const char* Prepare(const LocaleStyle& style) {
  Formatter() = std::make_unique<grouping::Formatter<char>>(style.style);
  try {
    Locale() = std::make_unique<std::locale>(style.posixLocale);
  } catch (const std::runtime_error&) {
    return "the C++ library has no such locale";
  }
  return nullptr;
}

// The text right-aligned in 20 columns (code points), as "{:>20}" writes it.
std::string Padded(const std::string& text) {
  std::size_t columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns < 20 ? std::string(20 - columns, ' ') + text : text;
}

using Buffer = char[grouping::Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>];

inline std::string Text(const char* first, const char* last) { return std::string(first, last); }
inline std::string Text(const std::string& text) { return text; }

// A door's row: Row::Write(f, locale, value, keep) writes one value and
// hands what it wrote to keep(first, last) or keep(string); the check keeps
// the text, the timed loop keeps the buffer alive for the optimiser, so
// that the stores that wrote it stay.
template <typename Row>
Peer DoorPeer(const char* name, PeerKind kind, const char* against = kPlain,
              std::string (*dressed)(const std::string&) = nullptr) {
  return {.name = name,
          .kind = kind,
          .prepare = Prepare,
          .sample =
              [](Workload workload, std::size_t index) {
                return WithCheckValue(workload, index, [](std::int64_t value) {
                  std::string text;
                  Row::Write(*Formatter(), *Locale(), value, [&](auto&&... written) { text = Text(written...); });
                  return std::optional<std::string>(text);
                });
              },
          .time =
              // A plain loop over the random values (the benchmark's one
              // workload), as a caller calls a door: the other benchmarks'
              // flattened loop would inline {fmt}'s whole formatting into it.
          [](benchmark::State& state, Workload) {
            const grouping::Formatter<char>& formatter = *Formatter();
            const std::locale& locale = *Locale();
            TimeValues(state, Random64Values(), [&](std::int64_t value) {
              return Row::Write(formatter, locale, value,
                                [](auto&... written) { (benchmark::DoNotOptimize(written), ...); });
            });
          },
          .against = against,
          .dressed = dressed};
}

using Formatter_ = grouping::Formatter<char>;

struct WriteRaw {
  template <typename Keep>
  static auto Write(const Formatter_& f, const std::locale&, std::int64_t v, Keep keep) {
    Buffer buffer;
    char* first = buffer;
    char* end = f.Write(buffer, v);
    keep(first, end);
    benchmark::DoNotOptimize(buffer);
    return end - first;
  }
};

// The bounded write into a caller's buffer of the room any style needs.
struct WriteBounded {
  template <typename Keep>
  static auto Write(const Formatter_& f, const std::locale&, std::int64_t v, Keep keep) {
    Buffer buffer;
    char* first = buffer;
    char* end = f.Write(buffer, buffer + sizeof buffer, v).ptr;
    keep(first, end);
    benchmark::DoNotOptimize(buffer);
    return end - first;
  }
};

// The string the rows below append to, cleared for each value: its room
// stays between values, as a caller's reused line.
std::string& Line() {
  static std::string line;
  return line;
}

struct AppendTo {
  template <typename Keep>
  static auto Write(const Formatter_& f, const std::locale&, std::int64_t v, Keep keep) {
    std::string& text = Line();
    text.clear();
    f.AppendTo(text, v);
    keep(text);
    return text.size();
  }
};

struct FormatGrouped {
  template <typename Keep>
  static auto Write(const Formatter_& f, const std::locale&, std::int64_t v, Keep keep) {
    std::string text = fmt::format("{}", grouping::Grouped(v, f));
    keep(text);
    return text;
  }
};

struct FormatToGrouped {
  template <typename Keep>
  static auto Write(const Formatter_& f, const std::locale&, std::int64_t v, Keep keep) {
    std::string& text = Line();
    text.clear();
    fmt::format_to(std::back_inserter(text), "{}", grouping::Grouped(v, f));
    keep(text);
    return text.size();
  }
};

struct FormatPaddedGrouped {
  template <typename Keep>
  static auto Write(const Formatter_& f, const std::locale&, std::int64_t v, Keep keep) {
    std::string text = fmt::format("{:>20}", grouping::Grouped(v, f));
    keep(text);
    return text;
  }
};

struct FormatPlain {
  template <typename Keep>
  static auto Write(const Formatter_&, const std::locale&, std::int64_t v, Keep keep) {
    std::string text = fmt::format("{}", v);
    keep(text);
    return text;
  }
};

struct FormatPaddedPlain {
  template <typename Keep>
  static auto Write(const Formatter_&, const std::locale&, std::int64_t v, Keep keep) {
    std::string text = fmt::format("{:>20}", v);
    keep(text);
    return text;
  }
};

struct FormatLocale {
  template <typename Keep>
  static auto Write(const Formatter_&, const std::locale& l, std::int64_t v, Keep keep) {
    std::string text = fmt::format(l, "{:L}", v);
    keep(text);
    return text;
  }
};

const Registration kWriteRaw(DoorsRow::Write, DoorPeer<WriteRaw>(kWrite, PeerKind::Ours));
const Registration kBounded(DoorsRow::Bounded, DoorPeer<WriteBounded>("Write [first, last)", PeerKind::Ours));
const Registration kAppendTo(DoorsRow::AppendTo, DoorPeer<AppendTo>("AppendTo(std::string)", PeerKind::Ours));
const Registration kFormat(DoorsRow::Format, DoorPeer<FormatGrouped>("fmt::format {} Grouped", PeerKind::Ours));
const Registration kFormatTo(DoorsRow::FormatTo,
                             DoorPeer<FormatToGrouped>("fmt::format_to {} Grouped", PeerKind::Ours));
const Registration kFormatPadded(DoorsRow::FormatPadded,
                                 DoorPeer<FormatPaddedGrouped>("fmt::format {:>20} Grouped", PeerKind::Ours,
                                                               kPlainPadded, Padded));
const Registration kPlainRow(DoorsRow::Plain, DoorPeer<FormatPlain>(kPlain, PeerKind::Baseline));
const Registration kPlainPaddedRow(DoorsRow::PlainPadded,
                                   DoorPeer<FormatPaddedPlain>(kPlainPadded, PeerKind::Baseline, kPlain, Padded));
const Registration kLocaleRow(DoorsRow::Locale, DoorPeer<FormatLocale>(kLocale, PeerKind::Grouped));

std::vector<std::string> Expected(const LocaleStyle& style, Workload workload, PeerKind kind) {
  const grouping::Formatter<char> formatter(style.style);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < IntegerCheckValues(workload).size(); ++i) {
    const std::int64_t value = IntegerCheckValues(workload)[i];
    texts.push_back(kind == PeerKind::Baseline ? std::to_string(value) : formatter.ToString(value));
  }
  return texts;
}

std::string Item(Workload workload, std::size_t index) { return std::to_string(IntegerCheckValues(workload)[index]); }

// "<style>/<row>": one workload.
std::string Name(const LocaleStyle& style, Workload, const Peer& peer) {
  return std::string(style.name) + "/" + peer.name;
}

}  // namespace
}  // namespace grouping_bench

int main(int argc, char** argv) {
  using namespace grouping_bench;
  const Benchmark benchmark = {
      .styles = {"en_US", "fr_FR", "hi_IN", "cmn_TW", "unm_US"},
      .workloads = {Workload::Random64},
      .expected = Expected,
      .item = Item,
      .name = Name,
      .heading = "ns per int64_t value (x Write; x the plain fmt row with the same options; x {:L})",
      .ratios = {{kWrite}, {nullptr}, {kLocale}},
      .timeUnit = benchmark::kNanosecond,
  };
  return Run(argc, argv, benchmark, {""});
}
