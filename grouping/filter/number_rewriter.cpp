/*
 * Reads a number's text in one style and writes it in another, either one text at a time or as a
 * column of whole lines. Rewrite branches on the kind of number, and its helpers hand back a
 * Rewritten whose problem says why a text was refused, so a refusal is a value and not an
 * exception. RewriteLines is the quick path for 64-bit integers: it stops before the first line it
 * cannot take, and the caller gives that line to Rewrite. The constructor settles the buffer sizes
 * and the separator's bytes that the const methods rely on.
 */
#include "number_rewriter.h"

#include "byte_search.h"
#include "compiler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <system_error>

namespace regroup {
namespace {

// Needs room for four units at `out` and returns how many it used. U+00A0 becomes C2 A0, and
// U+202F becomes E2 80 AF: the top bits go into the lead unit, then six bits into each unit after
// it.
std::size_t EncodeUtf8(char32_t c, char* out) noexcept {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The code point starting at `p` (which is before `last`), and its length;
// a unit that starts no well-formed sequence is one unit of U+FFFD.
char32_t DecodeUtf8(const char* p, const char* last, std::size_t& length) noexcept {
  const auto lead = static_cast<unsigned char>(*p);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t count = 0;
  char32_t c = 0;
  // C0 and C1 could only start overlong forms of ASCII, and F5 and above would pass U+10FFFF, so
  // the ranges leave them out.
  if (lead >= 0xC2 && lead < 0xE0) {
    count = 1;
    c = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    count = 2;
    c = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    count = 3;
    c = lead & 0x07U;
  } else {
    return U'\uFFFD';
  }
  // A lead with `count` units to follow needs count + 1 in all; this keeps the loop from reading
  // at or past `last`.
  if (static_cast<std::size_t>(last - p) <= count) return U'\uFFFD';
  for (std::size_t i = 1; i <= count; ++i) {
    const auto next = static_cast<unsigned char>(p[i]);
    if ((next & 0xC0U) != 0x80U) return U'\uFFFD';
    c = (c << 6) | (next & 0x3FU);
  }
  // Set only once each following unit has been checked. A failure leaves it at 1, so a caller
  // stepping by `length` still moves on and picks up again at the next unit.
  length = count + 1;
  return c;
}

template <typename V>
std::size_t RoomOf(const grouping::Formatter<char>& formatter) noexcept {
  return formatter.BufferLength<V>();
}

}  // namespace

// room_ is the largest text of any type Rewrite may write, plus the padding width. Doubles count
// only for their own kind, since the largest has 309 digits before the decimal separator and would
// swell the buffers of the other kinds. The initializer of room_ uses formatter_, which must
// therefore stay declared before it in the class.
NumberRewriter::NumberRewriter(const grouping::Style& from, grouping::ParseMode mode, const grouping::Style& to,
                               const Conversion& conversion)
    : parser_(from, mode),
      reader_(from, mode),
      formatter_(to),
      writer_(to),
      conversion_(conversion),
      room_(std::max({RoomOf<std::int64_t>(formatter_), RoomOf<std::uint64_t>(formatter_),
                      RoomOf<grouping::Scaled<std::int64_t>>(formatter_),
                      RoomOf<grouping::Scaled<std::uint64_t>>(formatter_),
                      conversion.kind == NumberKind::Double
                          ? std::max(RoomOf<double>(formatter_), RoomOf<grouping::Fixed<double>>(formatter_))
                          : std::size_t{0}}) +
            static_cast<std::size_t>(conversion.padding < 0 ? -conversion.padding : conversion.padding)),
      fromZero_(from.ZeroDigit()) {
  decimalSeparatorLength_ = EncodeUtf8(from.DecimalSeparator(), decimalSeparator_);
  constexpr std::size_t kLineBytes = std::size_t{1} << 14;
  // The extra unit is the line end. With a room_ of 27, 16384 / 28 is 585, cut to 256; with 1027,
  // 16384 / 1028 gives 15 lines. The lower bound of 1 keeps RewriteLines moving however wide a
  // text is, and the upper one is the size of its array of values.
  linesAtOnce_ = std::clamp<std::size_t>(kLineBytes / (room_ + 1), 1, kMostLinesAtOnce);
  // Padded texts are written one at a time, the others as one column with
  // line ends between them and one after the last.
  linesRoom_ =
      conversion.padding != 0 ? linesAtOnce_ * (room_ + 1) : writer_.RoomFor<std::int64_t>(linesAtOnce_, 1) + 1;
}

namespace {

// Whether the reader's integer texts may hold `text`: the reader refuses
// to split a line at what a text may hold.
bool MayHold(const grouping::BatchReader<char>& reader, std::string_view text) noexcept {
  // `text` is offered as the delimiter of an empty input with no room for values, so nothing is
  // read and the error is the whole answer.
  return reader.ReadDelimited(std::string_view(), text, std::span<std::int64_t>()).error ==
         grouping::BatchReadError::Between;
}

}  // namespace

bool NumberRewriter::MayRead(char c) const noexcept { return MayHold(reader_, std::string_view(&c, 1)); }

// Lets a caller learn whether RewriteLines gives what Rewrite would. With two digits asked for, 5
// is written as 5.00 and not as an integer, so the answer is no.
bool NumberRewriter::RewritesIntegersAsIntegers() const noexcept {
  if (conversion_.kind == NumberKind::Integer) return true;
  // A double may differ from the integer its text holds (above 2^53).
  if (conversion_.kind == NumberKind::Double) return false;
  // Where an integer's text may hold the decimal separator, the same text could be read as an
  // integer or as an amount with a fraction, and the two results would differ.
  return conversion_.scale == Conversion::kAsWritten &&
         (conversion_.digits == Conversion::kAsWritten || conversion_.digits == 0) &&
         !MayHold(reader_, std::string_view(decimalSeparator_, decimalSeparatorLength_));
}

NumberRewriter::Lines NumberRewriter::RewriteLines(const char* first, const char* last, char* out) const {
  // An empty line is a text too, which ReadDelimited would not see.
  if (first == last) return {0, first, out};
  // Left uninitialized: only the first read.count values are used below. The span stops at
  // linesAtOnce_, the number of lines that linesRoom_ was worked out for.
  std::array<std::int64_t, kMostLinesAtOnce> values;
  const std::span<std::int64_t> column(values.data(), linesAtOnce_);
  const auto read =
      reader_.ReadDelimited(std::string_view(first, static_cast<std::size_t>(last - first)), "\n", column);
  // The width of each text has to be known before it is padded, so this path writes them singly.
  if (conversion_.padding != 0) {
    for (std::size_t i = 0; i < read.count; ++i) {
      out = Pad(out, formatter_.Write(out, values[i]));
      *out++ = '\n';
    }
  } else if (read.count > 0) {
    // RoomFor leaves room for every text: the whole column is written.
    const auto written = writer_.Write(std::span<const std::int64_t>(values.data(), read.count),
                                       std::span<char>(out, linesRoom_ - 1), {.between = "\n"});
    out = written.ptr;
    *out++ = '\n';
  }
  // `last` is itself a line end, so a range read to its end resumes one unit after it. A full
  // column resumes at read.ptr: of 300 good lines with 256 taken at once, 44 are left for the next
  // call.
  if (read.error == grouping::BatchReadError::None) return {read.count, last + 1, out};
  if (read.error == grouping::BatchReadError::Room) return {read.count, read.ptr, out};
  // The text at fault starts after the line end before the unit at fault
  // (a text holds no line end).
  const char* lineEnd = FindLastByte(first, read.ptr, '\n');
  // In "12\nabc\n" the fault is at offset 3 and the line end before it at 2, so the next line
  // starts at 3 with one line done. With no line end before the fault, the first line is the one
  // refused and nothing was rewritten.
  return {read.count, lineEnd == nullptr ? first : lineEnd + 1, out};
}

// Answers for the style as a whole, not for one text, so a yes means that some number could hold
// the byte.
bool NumberRewriter::MayWrite(char c) const noexcept {
  if (c == ' ' && conversion_.padding != 0) return true;
  const grouping::Style& style = formatter_.GetStyle();
  const auto byte = static_cast<char32_t>(static_cast<unsigned char>(c));
  if (style.HasSeparator() && style.Separator() == byte) return true;
  // Integers have no fraction part. With a style that writes 1.234,5 and ',' as the CSV delimiter,
  // amounts may need quotes where integers do not.
  if (conversion_.kind != NumberKind::Integer) {
    if (style.DecimalSeparator() == byte) return true;
    if (style.FractionGroupSize() != 0 && style.FractionSeparator() == byte) return true;
  }
  const std::u32string_view minus = style.MinusSign();
  // The minus sign may be several code points, so the byte is looked for anywhere in it.
  if (minus.find(byte) != std::u32string_view::npos) return true;
  // Digits are never an ASCII punctuation byte, nor is any unit of a
  // multi-unit UTF-8 sequence.
  return false;
}

// The length is compared first so that memcmp stays within the text. `at` may equal `last`, which
// gives false.
REGROUP_ALWAYS_INLINE bool NumberRewriter::IsDecimalSeparatorAt(const char* at, const char* last) const noexcept {
  return static_cast<std::size_t>(last - at) >= decimalSeparatorLength_ &&
         std::memcmp(at, decimalSeparator_, decimalSeparatorLength_) == 0;
}

REGROUP_ALWAYS_INLINE const char* NumberRewriter::FindDecimalSeparator(const char* first,
                                                                       const char* last) const noexcept {
  // The last one: where the separator between groups is the same
  // character, the one nearest the end is the only one a fraction can
  // follow.
  if (decimalSeparatorLength_ == 1) return FindLastByte(first, last, decimalSeparator_[0]);
  // Looks backwards for the separator's first unit, then checks the rest of it. Other characters
  // can share that unit: U+066B is D9 AB and the digit U+0660 is D9 A0, so a hit on the digit is
  // rejected and the search goes on to its left.
  for (const char* end = last; end > first;) {
    const char* at = FindLastByte(first, end, decimalSeparator_[0]);
    if (at == nullptr) break;
    if (IsDecimalSeparatorAt(at, last)) return at;
    end = at;
  }
  return nullptr;
}

REGROUP_ALWAYS_INLINE int NumberRewriter::WrittenFractionDigits(const char* first, const char* last) const noexcept {
  const char* separator = FindDecimalSeparator(first, last);
  return separator == nullptr ? 0 : DigitsAfter(separator, last);
}

REGROUP_ALWAYS_INLINE int NumberRewriter::DigitsAfter(const char* separator, const char* last) const noexcept {
  int digits = 0;
  for (const char* p = separator + decimalSeparatorLength_; p < last;) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      digits += (*p >= '0' && *p <= '9') ? 1 : 0;
      ++p;
      continue;
    }
    std::size_t length = 0;
    const char32_t c = DecodeUtf8(p, last, length);
    digits += (c >= fromZero_ && c - fromZero_ < 10) ? 1 : 0;
    p += length;
  }
  return digits;
}

// Works in place on the text just written, and returns its new end. The fill fits because the
// constructor added the width to room_.
REGROUP_ALWAYS_INLINE char* NumberRewriter::Pad(char* first, char* end) const noexcept {
  const int padding = conversion_.padding;
  if (padding == 0) return end;
  const auto width = static_cast<std::size_t>(padding < 0 ? -padding : padding);
  std::size_t codePoints = 0;
  // Units of the form 10xxxxxx continue a code point and are not counted. "1 234" with U+202F
  // between the groups is 7 units but 5 code points, so a padding of 8 adds 3 spaces.
  for (const char* p = first; p < end; ++p) codePoints += (static_cast<unsigned char>(*p) & 0xC0U) != 0x80U ? 1 : 0;
  if (codePoints >= width) return end;
  const std::size_t fill = width - codePoints;
  if (padding < 0) {
    std::memset(end, ' ', fill);
  } else {
    // The two ranges overlap when the text is longer than the fill, so memcpy would not do.
    std::memmove(first + fill, first, static_cast<std::size_t>(end - first));
    std::memset(first, ' ', fill);
  }
  return end + fill;
}

// Brings the amount to the digits asked for, then writes it. 12.345 at two digits under half-even
// is a tie between 12.34 and 12.35 and becomes 12.34; 1.5 at three digits goes from 15 units to
// 1500.
template <typename Int>
REGROUP_ALWAYS_INLINE Rewritten NumberRewriter::WriteAmount(grouping::Scaled<Int> value, char* out) const {
  const int digits = conversion_.digits == Conversion::kAsWritten ? value.FractionDigits() : conversion_.digits;
  if (digits < value.FractionDigits()) {
    value = value.RoundedTo(digits, conversion_.rounding);
  } else if (digits > value.FractionDigits()) {
    // Each added digit multiplies the units by ten, and each product is checked: 100 at 18 digits
    // would need 10^20 units, which is DoesNotFit.
    Int units = value.Units();
    for (int i = value.FractionDigits(); i < digits; ++i)
      if (__builtin_mul_overflow(units, Int{10}, &units)) return {out, Problem::DoesNotFit, nullptr};
    value = grouping::Scaled<Int>(units, digits);
  }
  return {Pad(out, formatter_.Write(out, value)), Problem::None, nullptr};
}

Rewritten NumberRewriter::Rewrite(const char* first, const char* last, const char* readable, char* out) const {
  switch (conversion_.kind) {
    case NumberKind::Integer: return RewriteInteger(first, last, readable, out);
    case NumberKind::Fixed: return RewriteFixed(first, last, readable, out);
    case NumberKind::Double: return RewriteDouble(first, last, out);
  }
  // Reached only if the kind is none of the enumerators.
  return {out, Problem::NotANumber, first};
}

template <typename Int>
REGROUP_ALWAYS_INLINE grouping::ParseResult<char> NumberRewriter::ReadInteger(const char* first, const char* last,
                                                                              const char* readable,
                                                                              Int& value) const noexcept {
  // One text that ends at `last` in a column that runs on to `readable`:
  // the reader checks it as Parse does, with the same result and error.
  const auto end = static_cast<std::size_t>(last - first);
  const auto read = reader_.ReadAtEnds(std::span<const char>(first, readable), std::span<const std::size_t>(&end, 1),
                                       std::span<Int>(&value, 1));
  return {read.ptr, read.ec};
}

Rewritten NumberRewriter::RewriteDouble(const char* first, const char* last, char* out) const {
  double value = 0;
  const auto result = parser_.Parse(first, last, value);
  // An overflow also counts as a failed result, so it has to be told apart before the general test
  // below.
  if (result.ec == std::errc::result_out_of_range) return {out, Problem::BeyondDoubles, nullptr};
  if (!result) return {out, Problem::NotANumber, result.ptr};
  if (conversion_.digits == Conversion::kAsWritten)
    return {Pad(out, formatter_.Write(out, value)), Problem::None, nullptr};
  return {Pad(out, formatter_.Write(out, grouping::Fixed(value, conversion_.digits, conversion_.rounding))),
          Problem::None, nullptr};
}

// Tries the signed type first and the unsigned one only after a range error, since a malformed
// text would fail both ways. 9223372036854775808 succeeds on the second try; 18446744073709551616
// and -9223372036854775809 fail both and are OutOfRange.
REGROUP_ALWAYS_INLINE Rewritten NumberRewriter::RewriteInteger(const char* first, const char* last,
                                                               const char* readable, char* out) const {
  std::int64_t value = 0;
  const auto result = ReadInteger(first, last, readable, value);
  if (result) return {Pad(out, formatter_.Write(out, value)), Problem::None, nullptr};
  if (result.ec != std::errc::result_out_of_range) return {out, Problem::NotANumber, result.ptr};
  // Above INT64_MAX, a uint64_t may still hold it.
  std::uint64_t magnitude = 0;
  if (ReadInteger(first, last, readable, magnitude))
    return {Pad(out, formatter_.Write(out, magnitude)), Problem::None, nullptr};
  return {out, Problem::OutOfRange, nullptr};
}

template <typename Int>
REGROUP_ALWAYS_INLINE Rewritten NumberRewriter::RewriteScaled(const char* first, const char* last, int scale,
                                                              char* out) const {
  // The value goes into Parse with zero units but with its scale set, which tells the parser how
  // many fraction digits to read.
  grouping::Scaled<Int> value(0, scale);
  const auto result = parser_.Parse(first, last, value);
  if (result) return WriteAmount(value, out);
  return {out, result.ec == std::errc::result_out_of_range ? Problem::OutOfRange : Problem::NotANumber, result.ptr};
}

// At scale 2, 92233720368547758.08 is 9223372036854775808 units, one more than int64_t holds, so
// it is read again as uint64_t.
REGROUP_ALWAYS_INLINE Rewritten NumberRewriter::RewriteAtScale(const char* first, const char* last, int scale,
                                                               char* out) const {
  const Rewritten rewritten = RewriteScaled<std::int64_t>(first, last, scale, out);
  // Above INT64_MAX units, a uint64_t may still hold them.
  if (rewritten.problem == Problem::OutOfRange) return RewriteScaled<std::uint64_t>(first, last, scale, out);
  return rewritten;
}

REGROUP_ALWAYS_INLINE Rewritten NumberRewriter::RewriteFixed(const char* first, const char* last, const char* readable,
                                                             char* out) const {
  if (conversion_.scale != Conversion::kAsWritten) return RewriteAtScale(first, last, conversion_.scale, out);
  // As written: most amounts have their decimal separator among their last
  // eight units, and most texts without one there are integers, which are
  // read as integers first; the rest are counted out.
  const char* tail = last - std::min<std::ptrdiff_t>(8, last - first);
  const char* separator = FindDecimalSeparator(tail, last);
  if (separator == nullptr) {
    if (conversion_.digits == 0 || conversion_.digits == Conversion::kAsWritten) {
      const Rewritten rewritten = RewriteInteger(first, last, readable, out);
      // Success, a range error and a fault elsewhere are final. Only a stop at the decimal
      // separator means a long fraction: in "0.123456789" the last eight units hold no separator,
      // the integer read stops at '.', and the whole text is then counted, giving scale 9.
      if (rewritten.problem != Problem::NotANumber || !IsDecimalSeparatorAt(rewritten.at, last)) return rewritten;
    } else {
      // Digits were asked for, so even an integer has to go through WriteAmount: 1234 with two
      // digits gains two zeros.
      const Rewritten rewritten = RewriteAtScale(first, last, 0, out);
      if (rewritten.problem != Problem::NotANumber || !IsDecimalSeparatorAt(rewritten.at, last)) return rewritten;
    }
  }
  const int scale = separator != nullptr ? DigitsAfter(separator, last) : WrittenFractionDigits(first, last);
  // Checked before a Scaled is made with this scale, since it holds at most 18 fraction digits.
  if (scale > grouping::Scaled<std::int64_t>::kMaxFractionDigits) return {out, Problem::TooManyFractionDigits, nullptr};
  // A separator with no digit after it, as in "12.", gives scale 0 too, and the integer reader
  // decides whether the text is acceptable.
  if (scale == 0 && (conversion_.digits == 0 || conversion_.digits == Conversion::kAsWritten))
    return RewriteInteger(first, last, readable, out);
  return RewriteAtScale(first, last, scale, out);
}

}  // namespace regroup
