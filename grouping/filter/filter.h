// The stream loop: records read from a source in blocks, the selected
// fields of each rewritten by a NumberRewriter, everything else copied
// byte for byte, into an output buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "field_set.h"
#include "number_rewriter.h"
#include "streams.h"

namespace regroup {

// How a record is cut into fields.
enum class FieldMode : std::uint8_t {
  Blank,      // runs of spaces and tabs between fields, kept as they are
  Delimited,  // one delimiter byte between fields, no quoting
  Csv,        // RFC 4180: a delimiter, quoted fields, "" for a quote, line ends inside quotes
  WholeLine,  // the whole line is one field
};

// What becomes of a field that is not a number of the style read.
enum class InvalidPolicy : std::uint8_t {
  Fail,    // a message, the output ends before its record, and the run stops
  Warn,    // a message, the field passes unchanged
  Ignore,  // the field passes unchanged
};

struct Layout {
  FieldMode mode = FieldMode::Blank;
  char delimiter = ',';
  FieldSet fields;
  // Records at the start of each input passed through as they are.
  std::size_t headerLines = 0;
  InvalidPolicy invalid = InvalidPolicy::Fail;
};

class Reporter {
 public:
  virtual ~Reporter() = default;
  // One message, without the program's name or a line end.
  virtual void Report(const std::string& message) = 0;
};

enum class RunEnd : std::uint8_t {
  Done,
  Invalid,      // stopped at an invalid number (InvalidPolicy::Fail)
  LineTooLong,  // stopped at a record longer than kMostRecordBytes
  ReadError,    // the input failed to read; what came before it was rewritten
  WriteError,   // the output failed; OutputBuffer::Error() says why
};

class Filter {
 public:
  // The longest record (a line, or a CSV record with its quoted line ends).
  static constexpr std::size_t kMostRecordBytes = std::size_t{1} << 20;
  static constexpr std::size_t kReadBytes = std::size_t{1} << 17;

  Filter(const Layout& layout, const NumberRewriter& rewriter, Reporter& reporter);

  // Rewrites one input, naming it `name` in messages.
  RunEnd Run(Source& source, std::string_view name, OutputBuffer& out);

 private:
  struct Record {
    const char* begin;
    const char* bodyEnd;  // before the line end (LF or CR LF); the end of the input for a last line without one
    const char* next;     // past the line end
    std::size_t lines;    // line ends within it, its own included
  };
  struct CsvField {
    const char* begin;
    const char* end;
    bool quoted;
    bool malformed;      // a quote not closed, or text between the closing quote and the delimiter
    bool doubledQuotes;  // "" inside the quotes
  };
  enum class Quoting : std::uint8_t { None, Quoted, QuotedWithDoubles, AsNeeded };

  template <FieldMode kMode>
  RunEnd RunIn(Source& source, OutputBuffer& out);
  template <FieldMode kMode>
  bool FindRecord(const char* first, const char* last, bool atEnd, Record& record);
  bool SplitCsvRecord(const char* first, const char* last, bool atEnd, Record& record);
  template <FieldMode kMode>
  bool Rewrite(const Record& record, OutputBuffer& out);
  bool RewriteField(const char* first, const char* last, std::size_t field, Quoting quoting, OutputBuffer& out);
  // A field's number rewritten; or refused, and the field written as it
  // came; or refused, and the run stops.
  enum class FieldEnd : std::uint8_t { Rewritten, LeftAsItIs, Stop };
  FieldEnd RewriteNumber(const char* first, const char* last, const char* number, const char* numberEnd,
                         const char* readable, std::size_t field, std::size_t mark, OutputBuffer& out);
  FieldEnd RefuseNumber(const char* first, const char* last, const char* number, const char* numberEnd,
                        const Rewritten& rewritten, std::size_t field, std::size_t mark, OutputBuffer& out);
  bool Refuse(const char* first, const char* last, std::size_t field, const std::string& problem, OutputBuffer& out);
  void Requote(std::size_t mark, OutputBuffer& out);
  void RequoteAny(std::size_t mark, OutputBuffer& out);
  // The text from `mark` on put between quotes.
  static void Enclose(std::size_t mark, OutputBuffer& out);

  const Layout& layout_;
  const NumberRewriter& rewriter_;
  Reporter& reporter_;
  bool mayNeedQuotes_ = false;
  // Whole lines may be read as a column of integers (NumberRewriter::RewriteLines).
  bool readsColumns_ = false;
  // No text the rewriter writes holds a quote or a line end.
  bool onlyDelimiterQuotes_ = false;
  std::unique_ptr<char[]> input_;
  // The end of the input read into input_: a number's text may be read up
  // to there, past its own end.
  const char* readable_ = nullptr;
  std::vector<CsvField> csvFields_;
  std::string unquoted_;
  std::string requoted_;
  std::string name_;
  std::size_t line_ = 1;
  std::size_t records_ = 0;
  std::size_t recordMark_ = 0;
};

// `text` as a message shows it: valid UTF-8 as it is, other bytes and
// control characters as \xHH, at most 80 code points.
std::string Shown(std::string_view text);

}  // namespace regroup
