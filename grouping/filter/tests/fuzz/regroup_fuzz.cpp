// A fuzz target for regroup's field reader and stream loop: the input's
// first bytes choose how records are cut (blank-separated, delimited, CSV,
// whole lines), the delimiter, the fields and how short the reads are;
// the rest is the text, read a few bytes at a time so that records and
// quoted fields cross every read.
//
// What every run must keep to: read and written in the same style
// (strict, plain numbers), with invalid fields ignored, the output is the
// input byte for byte, whatever it holds (a strict text is exactly the
// text written for its number), but for the quotes of CSV fields whose
// numbers need none, and a second pass changes nothing; under --invalid=fail the output is a
// prefix of the input that ends at a record's end; and a run into another
// style ends without a fault.
//
// Built with libFuzzer where the compiler has it (GROUPING_FUZZ, clang);
// every build replays the corpus in corpus/ through fuzz_replay.cpp.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filter.h"
#include "number_rewriter.h"
#include "streams.h"

namespace {

class MemorySource final : public regroup::Source {
 public:
  MemorySource(std::string_view text, std::size_t step) : text_(text), step_(step) {}
  long Read(char* into, std::size_t room) override {
    const std::size_t length = std::min({room, step_, text_.size()});
    std::copy_n(text_.data(), length, into);
    text_.remove_prefix(length);
    return static_cast<long>(length);
  }

 private:
  std::string_view text_;
  std::size_t step_;
};

class MemorySink final : public regroup::Sink {
 public:
  bool Write(const char* data, std::size_t length) override {
    text.append(data, length);
    return true;
  }
  std::string text;
};

class Quiet final : public regroup::Reporter {
 public:
  void Report(const std::string&) override { ++reports; }
  std::size_t reports = 0;
};

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "regroup fuzz: %s\n", what);
    std::abort();
  }
}

std::string RunFilter(const regroup::Layout& layout, const regroup::NumberRewriter& rewriter, std::string_view text,
                      std::size_t step, regroup::RunEnd& end) {
  Quiet quiet;
  MemorySink sink;
  regroup::OutputBuffer out(sink);
  regroup::Filter filter(layout, rewriter, quiet);
  MemorySource source(text, step);
  end = filter.Run(source, "fuzz", out);
  out.Flush();
  return sink.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  constexpr char kDelimiters[] = {',', ';', '\t', ' ', '"', '|', '.', '-'};
  constexpr const char* kFieldLists[] = {"1", "2", "-", "2-", "1,3", "-2", "3-4", "70-"};
  regroup::Layout layout;
  layout.mode = static_cast<regroup::FieldMode>(data[0] & 3);
  layout.delimiter = kDelimiters[(data[0] >> 2) & 7];
  if (layout.mode == regroup::FieldMode::Csv && layout.delimiter == '"') layout.delimiter = ',';
  layout.headerLines = (data[0] >> 5) & 1;
  layout.fields = *regroup::FieldSet::Parse(kFieldLists[data[1] & 7]);
  const regroup::NumberKind kind = (data[1] & 8) != 0 ? regroup::NumberKind::Integer : regroup::NumberKind::Fixed;
  const std::size_t step = (data[2] & 15) + 1;
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

  regroup::Conversion conversion;
  conversion.kind = kind;
  regroup::RunEnd end{};
  {
    layout.invalid = regroup::InvalidPolicy::Ignore;
    const regroup::NumberRewriter same(grouping::Style().WithoutSeparator(), grouping::ParseMode::Strict,
                                       grouping::Style().WithoutSeparator(), conversion);
    const std::string out = RunFilter(layout, same, text, step, end);
    Require(end == regroup::RunEnd::Done || end == regroup::RunEnd::LineTooLong, "the run ended early");
    // A quoted CSV field whose number needs no quotes loses them; apart
    // from that, nothing changes, and a second pass changes nothing.
    const bool quotesMayGo = layout.mode == regroup::FieldMode::Csv && text.find('"') != std::string_view::npos;
    if (end == regroup::RunEnd::Done && !quotesMayGo)
      Require(out == text, "a text read and written in the same style changed");
    if (end == regroup::RunEnd::Done && quotesMayGo) {
      regroup::RunEnd again{};
      Require(RunFilter(layout, same, out, step, again) == out, "a second pass in the same style changed the text");
    }
    layout.invalid = regroup::InvalidPolicy::Fail;
    const std::string stopped = RunFilter(layout, same, text, step, end);
    if (!quotesMayGo) {
      Require(text.starts_with(stopped), "what is written before a refusal is not the input as it came");
      Require(stopped.empty() || stopped.back() == '\n' || stopped.size() == text.size(),
              "the output stopped within a record");
    }
  }
  {
    layout.invalid = regroup::InvalidPolicy::Warn;
    conversion.digits = (data[2] >> 4) & 3;
    conversion.padding = (data[2] & 64) != 0 ? 9 : 0;
    const grouping::Style german = grouping::Style().WithSeparator(U'.').WithDecimalSeparator(U',');
    const regroup::NumberRewriter other(grouping::Style(), grouping::ParseMode::Lenient, german, conversion);
    RunFilter(layout, other, text, step, end);
  }
  return 0;
}
