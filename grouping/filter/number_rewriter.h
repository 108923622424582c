// One number's text read in one style and written in another: the one
// place where regroup calls the library's parser and formatter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <grouping/batch.h>
#include <grouping/batch_reader.h>
#include <grouping/formatter.h>
#include <grouping/parse.h>
#include <grouping/rounding.h>
#include <grouping/style.h>

namespace regroup {

// What a number is read as. Integers: any the library reads, from
// INT64_MIN to UINT64_MAX. Fixed: a fixed-point amount (a Scaled of 64
// bits) at a scale the command line gives, or at the fraction digits its
// text has, written at its own digits or rounded or extended to others.
// Double: the double nearest the text's decimal, written in its shortest
// digits or rounded to fraction digits the command line gives.
enum class NumberKind : std::uint8_t { Integer, Fixed, Double };

struct Conversion {
  NumberKind kind = NumberKind::Fixed;
  // Fraction digits read (0 to 18); kAsWritten: as many as the text has.
  int scale = kAsWritten;
  // Fraction digits written (0 to 18); kAsWritten: those read.
  int digits = kAsWritten;
  grouping::Rounding rounding = grouping::Rounding::HalfEven;
  // The width a number's text is padded to with spaces, in code points:
  // right-aligned when positive, left-aligned when negative, 0 for none.
  int padding = 0;

  static constexpr int kAsWritten = -1;
  static constexpr int kMostPadding = 1000;
};

enum class Problem : std::uint8_t {
  None,
  NotANumber,             // the parser refused the text; `at` is the unit at fault
  OutOfRange,             // a number, but beyond 64 bits at its scale
  BeyondDoubles,          // a number, but beyond the largest double
  TooManyFractionDigits,  // more than a Scaled holds (18)
  DoesNotFit,             // extended to more fraction digits, it passes 64 bits
};

struct Rewritten {
  char* end;        // the end of the text written, when problem is None
  Problem problem;  // what went wrong otherwise; nothing useful is written then
  const char* at;   // for NotANumber: where in the input
};

class NumberRewriter {
 public:
  // Styles, mode and conversion as checked by the command line (scale and
  // digits within 0 to 18 or kAsWritten, padding within kMostPadding).
  NumberRewriter(const grouping::Style& from, grouping::ParseMode mode, const grouping::Style& to,
                 const Conversion& conversion);

  // The most units one Rewrite writes.
  std::size_t Room() const noexcept { return room_; }

  // Reads [first, last) as a number and writes it at `out`, which has
  // Room() units. The units from `last` to `readable` may be read too (never
  // as part of the number): where there are enough of them, an integer's
  // text is checked and read in one vector.
  Rewritten Rewrite(const char* first, const char* last, const char* readable, char* out) const;

  // Whether a text this rewriter writes may hold the byte `c` (a CSV
  // delimiter or quote), so that its field must be quoted.
  bool MayWrite(char c) const noexcept;

  // Whether an integer text this rewriter reads may hold the byte `c`.
  bool MayRead(char c) const noexcept;

  // Whether every text that reads as an int64_t is rewritten as that
  // integer: integers, and amounts at the fraction digits they have (or
  // none) where no integer text holds the decimal separator.
  bool RewritesIntegersAsIntegers() const noexcept;

  // Lines read as one column of int64_t and rewritten, each with its line
  // end: from `first`, the texts between line ends ('\n') up to `last`,
  // which is a line end, at most LinesAtOnce() of them, written at `out`,
  // which has LinesRoom() units. They stop before the
  // first text not read so (not an int64_t's, or none), which Rewrite
  // then takes.
  struct Lines {
    std::size_t count;  // lines rewritten
    const char* next;   // the start of the first line not rewritten
    char* end;          // the end of the text written
  };
  Lines RewriteLines(const char* first, const char* last, char* out) const;
  std::size_t LinesAtOnce() const noexcept { return linesAtOnce_; }
  std::size_t LinesRoom() const noexcept { return linesRoom_; }
  static constexpr std::size_t kMostLinesAtOnce = 256;

 private:
  template <typename Int>
  grouping::ParseResult<char> ReadInteger(const char* first, const char* last, const char* readable,
                                          Int& value) const noexcept;
  Rewritten RewriteInteger(const char* first, const char* last, const char* readable, char* out) const;
  Rewritten RewriteFixed(const char* first, const char* last, const char* readable, char* out) const;
  Rewritten RewriteDouble(const char* first, const char* last, char* out) const;
  template <typename Int>
  Rewritten RewriteScaled(const char* first, const char* last, int scale, char* out) const;
  Rewritten RewriteAtScale(const char* first, const char* last, int scale, char* out) const;
  bool IsDecimalSeparatorAt(const char* at, const char* last) const noexcept;
  const char* FindDecimalSeparator(const char* first, const char* last) const noexcept;
  int WrittenFractionDigits(const char* first, const char* last) const noexcept;
  // The digits after the decimal separator at `separator`.
  int DigitsAfter(const char* separator, const char* last) const noexcept;
  template <typename Int>
  Rewritten WriteAmount(grouping::Scaled<Int> value, char* out) const;
  char* Pad(char* first, char* end) const noexcept;

  grouping::Parser<char> parser_;
  // The same parser's texts, integers read in one vector where it can.
  grouping::BatchReader<char> reader_;
  grouping::Formatter<char> formatter_;
  // The same formatter's texts, a column of integers written in vectors
  // where it can.
  grouping::BatchWriter<char> writer_;
  Conversion conversion_;
  std::size_t room_;
  // Lines a RewriteLines call takes: their text stays within a few pages.
  std::size_t linesAtOnce_;
  std::size_t linesRoom_;
  // The decimal separator of the style read, in UTF-8, and its digits' zero.
  char decimalSeparator_[4] = {};
  std::size_t decimalSeparatorLength_ = 0;
  char32_t fromZero_;
};

}  // namespace regroup
