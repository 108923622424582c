// The column reader beside the loop a program writes without it, on the
// same texts as one column (parse_peer.h's Column): at their ends, the loop
// calls Parser::Parse on each; delimited by ";", it finds each ";" with
// std::basic_string_view::find and then calls Parse. Each row reads the
// whole column into one array of values, kept past the timed loop; its
// ratio is to its own Parse loop.
#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "grouping/batch_reader.h"
#include "grouping/parse.h"
#include "parse_peer.h"

namespace grouping_bench {
namespace {

using grouping::BatchPath;
using grouping::BatchReader;

// Times reading a whole column of grouped numbers in one go, by loops that call the parser text by
// text and by the batch reader's own calls. The row template is instantiated per character type,
// shape and path, so each combination keeps its own static parser, reader and checked values, and
// the callbacks need no captures. The prepare callback must come first, because it makes the
// objects that the read dereferences. Sampling and timing go through the same read, so the values
// checked come from the code that is timed.
template <typename CharT>
const Column<CharT>& ColumnOf(Workload workload) {
  if constexpr (sizeof(CharT) == 1) {
    return GroupedColumn(workload);
  } else {
    return GroupedColumn16(workload);
  }
}

// The values one read fills, of the workload's type (doubles for the
// prices).
struct Values {
  std::vector<std::int64_t> wide;
  std::vector<std::int32_t> narrow;
  std::vector<double> floating;
};

// Calls read(span of values) with the workload's type.
template <typename Read>
bool WithValues(Workload workload, Values& values, std::size_t count, Read&& read) {
  // The tests here must keep the same order as in ValueAt, which reads back the vector filled
  // here. The other two vectors stay empty in a fresh Values, so a mismatch would index past the
  // end of one.
  if (IsFloating(workload)) {
    values.floating.assign(count, 0);
    // The span points into the vector's storage, so the vector must outlive the call and keep its
    // size during it. The span's length is also what tells Read how many texts to read.
    return read(std::span<double>(values.floating));
  }
  if (Is64Bit(workload)) {
    values.wide.assign(count, 0);
    return read(std::span<std::int64_t>(values.wide));
  }
  values.narrow.assign(count, 0);
  return read(std::span<std::int32_t>(values.narrow));
}

// The index is not checked: it must be below the count that WithValues was given for the same
// workload.
std::optional<std::string> ValueAt(Workload workload, const Values& values, std::size_t index) {
  if (IsFloating(workload)) return DoubleText(values.floating[index]);
  return Is64Bit(workload) ? std::to_string(values.wide[index]) : std::to_string(values.narrow[index]);
}

// Each workload's place among a row's checked columns.
std::size_t CheckIndex(Workload workload) {
  switch (workload) {
    case Workload::Spread64: return 0;
    case Workload::Spread32: return 1;
    case Workload::Fixed2: return 2;
    // Workloads without a case of their own share the last slot. Two of them sampled after one
    // prepare would share a cached column, so a new workload needs its own case here and a longer
    // array in Checked.
    default: return 3;
  }
}

// ParseLoop and AtEnds read the texts through their end offsets; FindParseLoop and Delimited read
// the line with semicolons. Each loop is the base of comparison for the reader calls on the same
// input.
enum class Shape { ParseLoop, AtEnds, FindParseLoop, Delimited };

// What each row of a shape does with the column.
template <typename CharT, Shape kShape, BatchPath kPath>
struct Row {
  // Null until prepare has run, as is Reader.
  static std::unique_ptr<const grouping::Parser<CharT>>& Parser() {
    static std::unique_ptr<const grouping::Parser<CharT>> parser;
    return parser;
  }
  static std::unique_ptr<const BatchReader<CharT>>& Reader() {
    static std::unique_ptr<const BatchReader<CharT>> reader;
    return reader;
  }
  // Each workload's column read once for the check, before the timing.
  static std::array<std::optional<Values>, 4>& Checked() {
    static std::array<std::optional<Values>, 4> checked;
    return checked;
  }

  template <typename V>
  static bool Read(const Column<CharT>& column, std::span<V> values) {
    // A one-unit array rather than a literal, so that the same code gives a view of char or of
    // char16_t.
    const CharT semicolon[] = {CharT{';'}};
    const std::basic_string_view<CharT> between(semicolon, 1);
    if constexpr (kShape == Shape::ParseLoop) {
      const grouping::Parser<CharT>& parser = *Parser();
      const CharT* const base = column.texts.data();
      // The texts lie end to end, so each one starts where the one before it ended: with ends 5
      // and 12, the first text is [0, 5) and the second [5, 12).
      std::size_t start = 0;
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (!parser.Parse(base + start, base + column.ends[i], values[i])) return false;
        start = column.ends[i];
      }
      return true;
    } else if constexpr (kShape == Shape::FindParseLoop) {
      const grouping::Parser<CharT>& parser = *Parser();
      const std::basic_string_view<CharT> line = column.line;
      std::size_t from = 0;
      for (std::size_t i = 0; i < values.size(); ++i) {
        std::size_t at = line.find(between, from);
        // The last text has no semicolon after it and ends with the line. In "1,234;56" the first
        // find gives 5 and the next search starts at 6; that one finds nothing, so the second text
        // is [6, 8). The loop counts values, not semicolons, so the span must not be longer than
        // the number of texts.
        if (at == std::basic_string_view<CharT>::npos) at = line.size();
        if (!parser.Parse(line.data() + from, line.data() + at, values[i])) return false;
        from = at + 1;
      }
      return true;
    } else if constexpr (kShape == Shape::AtEnds) {
      return static_cast<bool>(Reader()->ReadAtEnds(column.texts, column.ends, values));
    } else {
      return static_cast<bool>(Reader()->ReadDelimited(column.line, between, values));
    }
  }

  static Peer Make(const char* name, const char* calls, const char* against) {
    return {
        .name = name,
        .kind = PeerKind::Ours,
        .calls = calls,
        .prepare = [](const LocaleStyle& style) -> const char* {
          Parser() = std::make_unique<const grouping::Parser<CharT>>(style.style);
          Reader() = std::make_unique<const BatchReader<CharT>>(style.style, grouping::ParseMode::Strict, kPath);
          // The cached values belong to the style before; left in place, they would be returned as
          // this style's readings.
          Checked() = {};
          // The reader may settle on another path than the one asked for, and its row would then
          // time the wrong code. The loop shapes skip the test because they never call the reader.
          if (kShape != Shape::ParseLoop && kShape != Shape::FindParseLoop && Reader()->Path() != kPath)
            return "this processor does not run the path";
          return nullptr;
        },
        .sample = [](Workload workload, std::size_t index) -> std::optional<std::string> {
          auto& checked = Checked()[CheckIndex(workload)];
          // The first sample of a workload reads the whole column, and later ones only index into
          // it. When the read fails the slot stays empty, so the next sample tries again.
          if (!checked) {
            Values values;
            const Column<CharT>& column = ColumnOf<CharT>(workload);
            if (!WithValues(workload, values, column.ends.size(), [&](auto span) { return Read(column, span); }))
              return std::nullopt;
            checked = std::move(values);
          }
          return ValueAt(workload, *checked, index);
        },
        .time =
            [](benchmark::State& state, Workload workload) {
              const Column<CharT>& column = ColumnOf<CharT>(workload);
              Values values;
              // The vector is sized before the loop starts, so the timed part holds no allocation
              // for the values.
              WithValues(workload, values, column.ends.size(), [&](auto span) {
                for (auto _ : state) {
                  const bool read = Read(column, span);
                  benchmark::DoNotOptimize(read);
                  // Giving out the pointer and then clobbering memory makes the compiler treat the
                  // values as read, so it cannot drop the stores of a pass.
                  benchmark::DoNotOptimize(span.data());
                  benchmark::ClobberMemory();
                }
                return true;
              });
              // One iteration converts the whole column, so the count is the number of texts and
              // not 1.
              RecordConversionsPerIteration(state, static_cast<std::int64_t>(column.ends.size()));
            },
        .against = against,
    };
  }
};

// These names also serve as the key other rows give as their base, so the row and those compared
// with it must use the same constant.
constexpr const char* kParseLoop = "column: Parse loop at ends";
constexpr const char* kFindParseLoop = "column: find + Parse";
constexpr const char* kFindParseLoop16 = "column: find + Parse, UTF-16";

const Registration kColumnParseLoop(ParseRow::ColumnParseLoop,
                                    Row<char, Shape::ParseLoop, BatchPath::Scalar>::Make(
                                        kParseLoop, "Parser<char>::Parse on each text, at its end", kParseLoop));
const Registration kColumnAtEndsScalar(
    ParseRow::ColumnAtEndsScalar,
    Row<char, Shape::AtEnds, BatchPath::Scalar>::Make("column: ReadAtEnds scalar",
                                                      "BatchReader<char>::ReadAtEnds, scalar path", kParseLoop));
const Registration kColumnAtEndsAvx2(ParseRow::ColumnAtEndsAvx2,
                                     Row<char, Shape::AtEnds, BatchPath::Avx2>::Make(
                                         "column: ReadAtEnds avx2", "BatchReader<char>::ReadAtEnds, AVX2", kParseLoop));
const Registration kColumnFindParseLoop(ParseRow::ColumnFindParseLoop,
                                        Row<char, Shape::FindParseLoop, BatchPath::Scalar>::Make(
                                            kFindParseLoop,
                                            "string_view::find(\";\") then Parser<char>::Parse on each text",
                                            kFindParseLoop));
const Registration kColumnDelimitedScalar(
    ParseRow::ColumnDelimitedScalar,
    Row<char, Shape::Delimited, BatchPath::Scalar>::Make("column: ReadDelimited scalar",
                                                         "BatchReader<char>::ReadDelimited(line, \";\"), scalar path",
                                                         kFindParseLoop));
const Registration kColumnDelimitedAvx2(
    ParseRow::ColumnDelimitedAvx2,
    Row<char, Shape::Delimited, BatchPath::Avx2>::Make("column: ReadDelimited avx2",
                                                       "BatchReader<char>::ReadDelimited, AVX2", kFindParseLoop));
// UTF-16 has a loop of its own, so that the reader below is compared on the same code units.
const Registration kColumnFindParseLoop16(ParseRow::ColumnFindParseLoop16,
                                          Row<char16_t, Shape::FindParseLoop, BatchPath::Scalar>::Make(
                                              kFindParseLoop16,
                                              "u16string_view::find(u\";\") then Parser<char16_t>::Parse",
                                              kFindParseLoop16));
// (UTF-16 readers take the scalar path.)
const Registration kColumnDelimitedUtf16(
    ParseRow::ColumnDelimitedUtf16,
    Row<char16_t, Shape::Delimited, BatchPath::Scalar>::Make("column: ReadDelimited, UTF-16",
                                                             "BatchReader<char16_t>::ReadDelimited", kFindParseLoop16));

}  // namespace
}  // namespace grouping_bench
