// A fuzz target for the parser: the input's bytes make a style as the
// style and formatter target makes one (fuzz/style_fields.h), then pick the
// mode, the code units, the type read into (an integer of any width, or a
// fixed-point value at 0 to 18 fraction digits), a value and a variant of
// the style for lenient texts; the rest of the input is the text, copied
// into a heap buffer of exactly its length so that the address sanitizer
// sees any read outside it.
//
// What every read must keep to: ptr within the text, at its end on success
// and on result_out_of_range, and the value untouched on an error. A text
// strict parsing reads is exactly the formatter's text of the number, and
// every such text is read (against the reference of the digits it holds,
// support/decimal_reference.h); lenient parsing reads every text strict
// parsing reads, as the same number, and what it reads the formatter writes
// as a text strict parsing reads back as that number. Signed and unsigned,
// narrow and wide types agree on the text: result_out_of_range only for a
// number that is read whole but does not fit, beyond 64 bits only where it
// has the digits for that. Every type's value in every encoding is then
// written and read back, strictly and leniently, and leniently also as
// people write it (other separators or none, ASCII digits, another minus
// sign, direction marks, no fraction).
//
// The text is also read as a double and as a float, in both modes: what
// strict parsing reads lenient parsing reads the same, and a number read is
// what std::from_chars makes of its plain digits (its separators, signs and
// marks left out, "." for its decimal separator), out of range where that
// is; and a double and a float of the input's bits, written in their
// shortest digits and at the input's fraction digits, read back as the
// value and as the value nearest those digits. (Where the style's texts of
// infinity and NaN hold a digit or are not three different texts, those
// checks are left out: the style writes texts that read as either.)
//
// Built with libFuzzer where the compiler has it (GROUPING_FUZZ, clang);
// every build replays the corpus in parse_corpus/ through fuzz_replay.cpp.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "fuzz/style_fields.h"
#include "grouping/decimal.h"
#include "grouping/formatter.h"
#include "grouping/parse.h"
#include "grouping/style.h"
#include "support/decimal_reference.h"
#include "support/reference_text.h"

namespace {

using grouping::ParseMode;
using grouping::Scaled;

template <typename CharT>
using Text = std::basic_string_view<CharT>;

template <typename CharT>
[[noreturn]] void Fail(const char* what, Text<CharT> text) {
  std::fprintf(stderr, "%s: text [%s]\n", what, testref::Hex(text).c_str());
  std::abort();
}

// Units in a heap block of exactly their number, where the address
// sanitizer sees both ends.
template <typename CharT>
class HeapText {
 public:
  explicit HeapText(Text<CharT> text) : units_(new CharT[text.size()]), size_(text.size()) {
    if (size_ != 0) std::memcpy(units_.get(), text.data(), size_ * sizeof(CharT));
  }
  const CharT* First() const { return units_.get(); }
  const CharT* Last() const { return units_.get() + size_; }
  Text<CharT> View() const { return {units_.get(), size_}; }

 private:
  std::unique_ptr<CharT[]> units_;
  std::size_t size_;
};

// ---- Code points in and out.

// The code points of UTF-8 bytes; a byte that starts no well-formed
// sequence stands for itself as U+DC00 plus its value, a lone surrogate that
// no style holds.
std::u32string DecodeUtf8(const unsigned char* bytes, std::size_t size) {
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  std::u32string points;
  for (std::size_t i = 0; i < size;) {
    const unsigned lead = bytes[i];
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    bool wellFormed = length != 0 && i + length <= size;
    char32_t c = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t k = 1; wellFormed && k < length; ++k) {
      wellFormed = (bytes[i + k] & 0xC0U) == 0x80;
      c = c << 6 | (bytes[i + k] & 0x3FU);
    }
    if (wellFormed && c >= kLeast[length] && grouping::detail::IsScalarValue(c)) {
      points += c;
      i += length;
    } else {
      points += static_cast<char32_t>(0xDC00 + lead);
      ++i;
    }
  }
  return points;
}

// The code points of a text in any encoding: exact where it is well formed;
// elsewhere values that are no scalar value.
template <typename CharT>
std::u32string CodePoints(Text<CharT> text) {
  if constexpr (sizeof(CharT) == 1) {
    std::vector<unsigned char> bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<unsigned char>(text[i]);
    return DecodeUtf8(bytes.data(), bytes.size());
  } else {
    std::u32string points;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto unit = static_cast<char32_t>(static_cast<std::make_unsigned_t<CharT>>(text[i]));
      if (sizeof(CharT) == 2 && unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
        const auto next = static_cast<char32_t>(static_cast<std::make_unsigned_t<CharT>>(text[i + 1]));
        if (next >= 0xDC00 && next <= 0xDFFF) {
          points += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
          ++i;
          continue;
        }
      }
      points += unit;
    }
    return points;
  }
}

// The input's text in CharT's units: UTF-8 bytes as they come; for wider
// units the bytes read as UTF-8 and encoded again (a byte out of place as a
// lone surrogate), or with `raw` the bytes as the units themselves.
template <typename CharT>
std::basic_string<CharT> TextOf(std::span<const std::uint8_t> bytes, bool raw) {
  if constexpr (sizeof(CharT) == 1) {
    std::basic_string<CharT> text(bytes.size(), CharT{});
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<CharT>(bytes[i]);
    return text;
  } else {
    if (raw) {
      std::basic_string<CharT> text(bytes.size() / sizeof(CharT), CharT{});
      if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(CharT));
      return text;
    }
    return testref::Encoded<CharT>(DecodeUtf8(bytes.data(), bytes.size()));
  }
}

// ---- Values: an integer, or a Scaled at the scale the input picks.

template <typename Int, bool kScaled>
using ValueOf = std::conditional_t<kScaled, Scaled<Int>, Int>;

template <typename Int, bool kScaled>
ValueOf<Int, kScaled> Make(Int units, int scale) {
  if constexpr (kScaled) {
    return Scaled<Int>(units, scale);
  } else {
    return units;
  }
}

template <typename Int>
Int UnitsOf(Int value) {
  return value;
}
template <typename Int>
Int UnitsOf(Scaled<Int> value) {
  return value.Units();
}
template <typename Int>
int ScaleOf(Int /*value*/) {
  return 0;
}
template <typename Int>
int ScaleOf(Scaled<Int> value) {
  return value.FractionDigits();
}

template <typename V>
bool IsNegative(V value) {
  if constexpr (std::is_signed_v<decltype(UnitsOf(value))>) {
    return UnitsOf(value) < 0;
  } else {
    return false;
  }
}

template <typename V>
bool Same(V a, V b) {
  return UnitsOf(a) == UnitsOf(b) && ScaleOf(a) == ScaleOf(b);
}

// The formatter's text of a value. A signed char is written as a short,
// which has the same text: the formatter's Write of a signed char draws
// clang-tidy's signed-char-misuse (its conversion to the magnitude's type
// is right, a negative one made positive after it).
template <typename CharT, typename V>
std::basic_string<CharT> Written(const grouping::Formatter<CharT>& formatter, V value) {
  if constexpr (std::is_same_v<V, signed char>) {
    return formatter.ToString(static_cast<short>(value));
  } else {
    return formatter.ToString(value);
  }
}

// ---- One read, and what every read keeps to.

template <typename CharT, typename V>
struct Read {
  const CharT* ptr;
  std::errc ec;
  V value;
};

template <typename CharT, typename V>
Read<CharT, V> ReadChecked(const grouping::Parser<CharT>& parser, const CharT* first, const CharT* last, V initial) {
  V value = initial;
  const auto result = parser.Parse(first, last, value);
  const Text<CharT> text(first, static_cast<std::size_t>(last - first));
  const std::less<const CharT*> before;
  if (before(result.ptr, first) || before(last, result.ptr)) Fail("ptr outside the text", text);
  if (result.ec == std::errc{}) {
    if (result.ptr != last) Fail("read, but ptr is not at the end", text);
    if (ScaleOf(value) != ScaleOf(initial)) Fail("the scale changed", text);
  } else if (result.ec == std::errc::invalid_argument || result.ec == std::errc::result_out_of_range) {
    if (!Same(value, initial)) Fail("the value changed on an error", text);
    if (result.ec == std::errc::result_out_of_range && result.ptr != last)
      Fail("out of range, but ptr is not at the end", text);
  } else {
    Fail("an error that from_chars does not return", text);
  }
  if (static_cast<bool>(result) != (result.ec == std::errc{})) Fail("the result's bool disagrees with ec", text);
  return {result.ptr, result.ec, value};
}

// A text read into both 64-bit types: signed and unsigned must agree on
// it, and together they give the number, an error's position, or a number
// beyond 64 bits (ec result_out_of_range).
template <typename CharT>
struct Wide {
  std::errc ec;
  const CharT* error;  // for invalid_argument
  bool negative;
  std::uint64_t magnitude;

  bool operator==(const Wide&) const = default;
};

template <typename CharT, bool kScaled>
Wide<CharT> ReadWide(const grouping::Parser<CharT>& parser, const CharT* first, const CharT* last, int scale,
                     std::uint64_t bits) {
  const auto s = ReadChecked(parser, first, last, Make<std::int64_t, kScaled>(static_cast<std::int64_t>(bits), scale));
  const auto u = ReadChecked(parser, first, last, Make<std::uint64_t, kScaled>(~bits, scale));
  const Text<CharT> text(first, static_cast<std::size_t>(last - first));
  constexpr auto kInvalid = std::errc::invalid_argument;
  if ((s.ec == kInvalid) != (u.ec == kInvalid) || (s.ec == kInvalid && s.ptr != u.ptr))
    Fail("int64 and uint64 disagree on the text", text);
  if (s.ec == kInvalid) return {kInvalid, s.ptr, false, 0};
  if (s.ec == std::errc{}) {
    const std::int64_t value = UnitsOf(s.value);
    if (value < 0) {
      if (u.ec != std::errc::result_out_of_range) Fail("a negative number read into uint64", text);
      return {std::errc{}, nullptr, true, 0 - static_cast<std::uint64_t>(value)};
    }
    if (u.ec != std::errc{} || UnitsOf(u.value) != static_cast<std::uint64_t>(value))
      Fail("uint64 does not read what int64 reads", text);
    return {std::errc{}, nullptr, false, static_cast<std::uint64_t>(value)};
  }
  if (u.ec == std::errc{}) {
    if (UnitsOf(u.value) <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      Fail("out of int64's range, but uint64 reads a number within it", text);
    return {std::errc{}, nullptr, false, UnitsOf(u.value)};
  }
  return {std::errc::result_out_of_range, nullptr, false, 0};
}

// The number as Int, or nothing when it does not fit.
template <typename Int>
std::optional<Int> Fitting(bool negative, std::uint64_t magnitude) {
  if (negative) {
    if constexpr (std::is_unsigned_v<Int>) {
      return std::nullopt;
    } else {
      if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + 1) return std::nullopt;
      return static_cast<Int>(0 - magnitude);
    }
  }
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
  return static_cast<Int>(magnitude);
}

template <typename CharT, bool kScaled>
std::basic_string<CharT> FormatWide(const grouping::Formatter<CharT>& formatter, const Wide<CharT>& wide, int scale) {
  if (wide.negative)
    return formatter.ToString(Make<std::int64_t, kScaled>(static_cast<std::int64_t>(0 - wide.magnitude), scale));
  return formatter.ToString(Make<std::uint64_t, kScaled>(wide.magnitude, scale));
}

// ---- What strict parsing must read: the reference's text of the digits
// the text holds, and nothing else.

// The positional ASCII text ("-1234.50") of the number whose text in the
// style is exactly `text`, or nothing when it is no number's.
template <typename CharT>
std::optional<std::string> StrictReading(const grouping::Style& style, Text<CharT> text, int scale) {
  const std::u32string points = CodePoints(text);
  const bool negative = std::u32string_view(points).starts_with(style.MinusSign());
  std::string digits;
  for (char32_t c : points)
    if (c >= style.ZeroDigit() && c - style.ZeroDigit() < 10)
      digits += static_cast<char>('0' + (c - style.ZeroDigit()));
  const auto count = static_cast<std::size_t>(scale);
  if (digits.size() < count + 1) return std::nullopt;
  const std::size_t integerDigits = digits.size() - count;
  if (integerDigits > 1 && digits[0] == '0') return std::nullopt;                           // a leading zero
  if (negative && digits.find_first_not_of('0') == std::string::npos) return std::nullopt;  // a sign on zero
  std::string positional = negative ? "-" : "";
  positional.append(digits, 0, integerDigits);
  if (count > 0) {
    positional += '.';
    positional.append(digits, integerDigits, std::string::npos);
  }
  if (testref::EncodedDecimalReference<CharT>(style, positional) != text) return std::nullopt;
  return positional;
}

// Whether a positional text's magnitude, its fraction digits taken as
// units, is beyond a 64-bit type's: above 2^64 - 1, or for a negative one
// above 2^63.
bool BeyondSixtyFourBits(std::string_view positional) {
  const bool negative = positional.starts_with('-');
  std::string digits;
  for (char c : positional)
    if (c >= '0' && c <= '9' && (!digits.empty() || c != '0')) digits += c;
  const std::string_view bound = negative ? "9223372036854775808" : "18446744073709551615";
  return digits.size() != bound.size() ? digits.size() > bound.size() : digits > bound;
}

// ---- What lenient parsing must read.

// The separators lenient parsing reads besides the style's.
constexpr char32_t kOtherSeparators[] = {U' ', U'\u00A0', U'\u202F', U'\u2009', U'\'', U'\u2019'};
constexpr char32_t kDirectionMarks[] = {U'\u200E', U'\u200F', U'\u061C'};

// The style's texts as people also write them, after the bits of
// `variant`: another separator, none, or separators whatever the minimum
// grouping digits; ASCII digits; hyphen-minus or U+2212.
grouping::Style LenientStyle(const grouping::Style& style, std::uint32_t variant) {
  grouping::Style other = style;
  if (style.WritesSeparators()) {
    switch (variant % 4) {
      case 1: other = other.WithSeparator(kOtherSeparators[(variant >> 8 & 7) % 6]); break;
      case 2: other = other.WithoutSeparator(); break;
      case 3: other = other.WithMinimumGroupingDigits(1); break;
      default: break;
    }
  }
  if ((variant & 4) != 0) other = other.WithZeroDigit(U'0');
  if ((variant & 8) != 0) other = other.WithMinusSign((variant & 16) != 0 ? U"\u2212" : U"-");
  return other;
}

// Whether the decimal separator is one lenient parsing also reads between
// groups, so that the fraction must be whole.
bool DecimalIsSeparator(const grouping::Style& style) {
  if (!style.WritesSeparators()) return false;
  if (style.DecimalSeparator() == style.Separator()) return true;
  for (char32_t c : kOtherSeparators)
    if (style.DecimalSeparator() == c) return true;
  return false;
}

bool IsMark(char32_t c) {
  for (char32_t mark : kDirectionMarks)
    if (c == mark) return true;
  return false;
}

// The digits of the body of a lenient text (no sign, no marks around it)
// with the fraction's padded to the scale: digits of one script, the
// style's or ASCII; separators of one kind, at exactly the places of the
// sizes whatever the minimum grouping digits, or none; a fraction of 1 to
// `scale` digits or none, or of exactly `scale` digits where the decimal
// separator is one of the separators. Nothing where the rules refuse it.
std::optional<std::string> LenientDigits(const grouping::Style& style, std::u32string_view body, int scale) {
  if (body.empty()) return std::nullopt;
  const auto in = [](char32_t c, char32_t zero) { return c >= zero && c - zero < 10; };
  const char32_t zero = in(body[0], style.ZeroDigit()) ? style.ZeroDigit() : U'0';
  const auto digit = [&](char32_t c) { return in(c, zero); };
  std::u32string separators;
  if (style.WritesSeparators()) {
    separators += style.Separator();
    separators.append(std::begin(kOtherSeparators), std::end(kOtherSeparators));
  }
  const char32_t point = style.DecimalSeparator();
  const auto count = static_cast<std::size_t>(scale);
  std::u32string_view integer = body;
  std::u32string_view fraction;
  if (count > 0) {
    if (DecimalIsSeparator(style)) {
      if (body.size() < count + 2 || body[body.size() - count - 1] != point) return std::nullopt;
      integer = body.substr(0, body.size() - count - 1);
      fraction = body.substr(body.size() - count);
    } else if (const std::size_t at = body.find(point); at != std::u32string_view::npos) {
      integer = body.substr(0, at);
      fraction = body.substr(at + 1);
      if (fraction.empty() || fraction.size() > count) return std::nullopt;
    }
  }
  if (integer.empty() || !digit(integer.front()) || !digit(integer.back())) return std::nullopt;
  std::string digits;
  char32_t kind = 0;
  std::string separated;  // '1' after each digit a separator follows
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const char32_t c = integer[i];
    if (digit(c)) {
      digits += static_cast<char>('0' + (c - zero));
      separated += '0';
    } else if (separators.find(c) == std::u32string::npos || (kind != 0 && c != kind) || !digit(integer[i - 1])) {
      return std::nullopt;
    } else {
      kind = c;
      separated.back() = '1';
    }
  }
  const auto digitCount = static_cast<int>(digits.size());
  if (digitCount > 1 && digits[0] == '0') return std::nullopt;
  if (kind != 0) {
    const grouping::GroupSizes sizes = style.Grouping().WithMinimumGroupingDigits(1);
    for (int place = 1; place < digitCount; ++place)
      if ((separated[static_cast<std::size_t>(digitCount - 1 - place)] == '1') != sizes.SeparatorAt(place, digitCount))
        return std::nullopt;
  }
  for (char32_t c : fraction) {
    if (!digit(c)) return std::nullopt;
    digits += static_cast<char>('0' + (c - zero));
  }
  digits.append(count - fraction.size(), '0');
  return digits;
}

// What lenient parsing must make of a text by its rules: marks, a sign
// (the style's, hyphen-minus or U+2212) and marks after it, the body, and
// marks. Unknown where the style's own symbols hold direction marks (its
// rules do not say then which mark is which), or where the text reads as
// more than one number.
struct Reading {
  bool known = true;
  bool read = false;
  bool negative = false;
  std::string digits;  // without leading zeros
};

Reading LenientReading(const grouping::Style& style, std::u32string_view points, int scale) {
  Reading reading;
  const auto holdsMark = [](std::u32string_view symbol) {
    for (char32_t c : symbol)
      if (IsMark(c)) return true;
    return false;
  };
  const auto isSpace = [](char32_t c) { return c == U' ' || c == U'\t'; };
  const auto holdsSpace = [&](std::u32string_view symbol) {
    return std::any_of(symbol.begin(), symbol.end(), isSpace);
  };
  if (holdsMark(style.MinusSign()) || (style.WritesSeparators() && IsMark(style.Separator())) ||
      (scale > 0 && IsMark(style.DecimalSeparator())) || holdsSpace(style.MinusSign()) ||
      style.MinusSign().find(U'+') != std::u32string_view::npos || (scale > 0 && isSpace(style.DecimalSeparator()))) {
    reading.known = false;
    return reading;
  }
  for (char32_t c : points)
    if (!grouping::detail::IsScalarValue(c)) return reading;
  // White space outside, marks inside it, at either end.
  std::size_t end = points.size();
  while (end > 0 && isSpace(points[end - 1])) --end;
  while (end > 0 && IsMark(points[end - 1])) --end;
  std::size_t before = 0;
  while (before < end && isSpace(points[before])) ++before;
  while (before < end && IsMark(points[before])) ++before;
  const std::u32string_view rest = points.substr(before, end - before);
  for (const std::u32string_view sign : {std::u32string_view(), style.MinusSign(), std::u32string_view(U"-"),
                                         std::u32string_view(U"\u2212"), std::u32string_view(U"+")}) {
    if (!rest.starts_with(sign)) continue;
    std::size_t at = sign.size();
    while (!sign.empty() && at < rest.size() && IsMark(rest[at])) ++at;
    const std::optional<std::string> digits = LenientDigits(style, rest.substr(at), scale);
    if (!digits) continue;
    const std::size_t first = digits->find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits->substr(first);
    const bool negative = !sign.empty() && sign != U"+";
    if (negative && significant == "0") continue;  // a sign on zero
    if (reading.read && (reading.negative != negative || reading.digits != significant)) {
      reading.known = false;
      return reading;
    }
    reading.read = true;
    reading.negative = negative;
    reading.digits = significant;
  }
  return reading;
}

// A text near one the parser reads: the reference text of a value from the
// input in a style as people write it, then edited by the rest of the
// input, two bytes an edit: the first the edit (insert, replace, erase,
// append) and where, the second what, a digit of the style's or ASCII, a
// separator of the style's or another, a direction mark, a minus sign, the
// decimal separator, or the code point of the byte itself.
std::u32string EditedText(const grouping::Style& style, const grouping::Style& people, std::int64_t value, int scale,
                          std::span<const std::uint8_t> edits) {
  char positional[48];
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::size_t length = testref::ScaledTextInto(magnitude, value < 0, scale, positional);
  std::u32string text = testref::DecimalReference(people, std::string_view(positional, length));
  const auto piece = [&style](std::uint8_t what) -> std::u32string {
    if (what < 10) return {static_cast<char32_t>(style.ZeroDigit() + what)};
    if (what < 20) return {static_cast<char32_t>(U'0' + what - 10)};
    if (what == 20) return {style.HasSeparator() ? style.Separator() : U','};
    if (what < 27) return {kOtherSeparators[what - 21]};
    if (what < 30) return {kDirectionMarks[what - 27]};
    if (what == 30) return std::u32string(style.MinusSign());
    if (what == 31) return U"-";
    if (what == 32) return U"\u2212";
    if (what == 33) return {style.DecimalSeparator()};
    return {static_cast<char32_t>(what)};
  };
  for (std::size_t i = 0; i + 1 < edits.size(); i += 2) {
    const std::size_t at = static_cast<std::size_t>(edits[i] >> 2) % (text.size() + 1);
    switch (edits[i] & 3) {
      case 0: text.insert(at, piece(edits[i + 1])); break;
      case 1:
        if (at < text.size()) text.replace(at, 1, piece(edits[i + 1]));
        break;
      case 2:
        if (at < text.size()) text.erase(at, 1);
        break;
      default: text += piece(edits[i + 1]); break;
    }
  }
  return text;
}

// ---- The parsers and the formatter of one style in one encoding.

template <typename CharT>
struct Kit {
  explicit Kit(const grouping::Style& s)
      : style(s),
        formatter(std::make_unique<grouping::Formatter<CharT>>(s)),
        strict(s, ParseMode::Strict),
        lenient(s, ParseMode::Lenient) {}

  const grouping::Parser<CharT>& In(ParseMode mode) const { return mode == ParseMode::Strict ? strict : lenient; }

  grouping::Style style;
  std::unique_ptr<grouping::Formatter<CharT>> formatter;
  grouping::Parser<CharT> strict;
  grouping::Parser<CharT> lenient;
};

// The kit of a style, kept for the next inputs: making a formatter's tables
// takes longer than all of an input's reads, and the fuzzer tries many
// texts in one style. The last few styles are kept.
template <typename CharT>
std::shared_ptr<const Kit<CharT>> KitOf(const grouping::Style& style) {
  static std::shared_ptr<const Kit<CharT>> kept[4];
  static std::size_t next = 0;
  for (const auto& kit : kept)
    if (kit && kit->style == style) return kit;
  auto& slot = kept[next++ % std::size(kept)];
  slot = std::make_shared<const Kit<CharT>>(style);
  return slot;
}

// The text read into Int (or Scaled<Int>) must be what the 64-bit reads
// make of it.
template <typename CharT, typename Int, bool kScaled>
Read<CharT, ValueOf<Int, kScaled>> CheckNarrow(const grouping::Parser<CharT>& parser, const HeapText<CharT>& text,
                                               const Wide<CharT>& wide, int scale, std::uint64_t bits) {
  const auto initial = Make<Int, kScaled>(static_cast<Int>(bits >> 3), scale);
  const auto read = ReadChecked(parser, text.First(), text.Last(), initial);
  // The string view's door reads the same.
  auto again = initial;
  if (!(parser.Parse(text.View(), again) == grouping::ParseResult<CharT>{read.ptr, read.ec}) ||
      !Same(again, read.value))
    Fail("the string view's door reads otherwise", text.View());
  if (wide.ec == std::errc::invalid_argument) {
    if (read.ec != std::errc::invalid_argument || read.ptr != wide.error)
      Fail("a narrow type reads what the 64-bit types refuse, or refuses it elsewhere", text.View());
  } else if (wide.ec == std::errc::result_out_of_range) {
    if (read.ec != std::errc::result_out_of_range) Fail("a narrow type reads a number beyond 64 bits", text.View());
  } else if (const auto expected = Fitting<Int>(wide.negative, wide.magnitude)) {
    if (read.ec != std::errc{} || UnitsOf(read.value) != *expected)
      Fail("a narrow type reads otherwise a number that fits it", text.View());
  } else if (read.ec != std::errc::result_out_of_range) {
    Fail("a narrow type does not say out of range for a number beyond it", text.View());
  }
  return read;
}

// Reads the formatter's text of `value` strictly: it must be read whole as
// the same value.
template <typename CharT, typename V>
void CheckReadBack(const Kit<CharT>& kit, V value, Text<CharT> context) {
  const HeapText<CharT> text(Written(*kit.formatter, value));
  auto initial = value;
  if constexpr (grouping::detail::kIsScaled<V>) {
    initial = value.WithUnits(static_cast<decltype(value.Units())>(~value.Units()));
  } else {
    initial = static_cast<V>(~value);
  }
  const auto read = ReadChecked(kit.strict, text.First(), text.Last(), initial);
  if (read.ec != std::errc{} || !Same(read.value, value))
    Fail("strict parsing does not read back the formatter's text of what lenient parsing read", context);
}

template <typename CharT, typename Int, bool kScaled>
void CheckText(const Kit<CharT>& kit, ParseMode mode, const HeapText<CharT>& text, int scale, std::uint64_t bits) {
  const Text<CharT> view = text.View();
  const auto strict = ReadWide<CharT, kScaled>(kit.strict, text.First(), text.Last(), scale, bits);
  const auto lenient = ReadWide<CharT, kScaled>(kit.lenient, text.First(), text.Last(), scale, bits);

  // Strict parsing reads exactly the texts the formatter writes.
  const std::optional<std::string> reading = StrictReading(kit.style, view, kScaled ? scale : 0);
  if (strict.ec == std::errc::invalid_argument) {
    if (reading) Fail("strict parsing refuses a text the formatter writes", view);
  } else {
    if (!reading) Fail("strict parsing reads a text the formatter does not write", view);
    if (strict.ec == std::errc{}) {
      if (FormatWide<CharT, kScaled>(*kit.formatter, strict, scale) != view)
        Fail("the formatter writes otherwise the number strict parsing read", view);
    } else if (!BeyondSixtyFourBits(*reading)) {
      Fail("out of range of both 64-bit types, but the number fits one", view);
    }
    // What strict parsing reads, lenient parsing reads the same.
    if (!(lenient == strict)) Fail("lenient parsing reads otherwise a text strict parsing reads", view);
  }

  // What lenient parsing reads is a number whose text strict parsing reads.
  if (lenient.ec == std::errc{}) {
    const HeapText<CharT> formatted(FormatWide<CharT, kScaled>(*kit.formatter, lenient, scale));
    if (!(ReadWide<CharT, kScaled>(kit.strict, formatted.First(), formatted.Last(), scale, bits) == lenient))
      Fail("strict parsing does not read back the formatter's text of what lenient parsing read", view);
  }
  const Reading rules = LenientReading(kit.style, CodePoints(view), kScaled ? scale : 0);
  if (rules.known) {
    if (!rules.read) {
      if (lenient.ec != std::errc::invalid_argument) Fail("lenient parsing reads a text its rules refuse", view);
    } else if (lenient.ec == std::errc::invalid_argument) {
      Fail("lenient parsing refuses a text its rules read", view);
    } else if (lenient.ec == std::errc{}) {
      if (lenient.negative != rules.negative || std::to_string(lenient.magnitude) != rules.digits)
        Fail("lenient parsing reads another number than its rules give", view);
    } else if (!BeyondSixtyFourBits((rules.negative ? "-" : "") + rules.digits)) {
      Fail("lenient parsing finds out of range a number that fits 64 bits", view);
    }
  } else if (lenient.ec == std::errc::result_out_of_range) {
    // A number beyond 64 bits has 19 digits at least, the fraction's
    // missing ones among them.
    std::size_t digits = 0;
    for (char32_t c : CodePoints(view))
      digits += (c >= kit.style.ZeroDigit() && c - kit.style.ZeroDigit() < 10) || (c >= U'0' && c <= U'9') ? 1U : 0U;
    if (digits + static_cast<std::size_t>(kScaled ? scale : 0) < 19)
      Fail("lenient parsing finds a number beyond 64 bits in too few digits", view);
  }

  // The type the input picks, in the mode it picks.
  const Wide<CharT>& wide = mode == ParseMode::Strict ? strict : lenient;
  const auto read = CheckNarrow<CharT, Int, kScaled>(kit.In(mode), text, wide, scale, bits);
  if (read.ec == std::errc{}) {
    if (mode == ParseMode::Strict) {
      if (Written(*kit.formatter, read.value) != view)
        Fail("the formatter writes otherwise the value strict parsing read", view);
    } else {
      CheckReadBack(kit, read.value, view);
    }
  }
  // An integer reads as a Scaled of no fraction digits does.
  if constexpr (!kScaled) {
    const auto scaled = ReadChecked(kit.In(mode), text.First(), text.Last(), Scaled<Int>(static_cast<Int>(bits), 0));
    if (scaled.ptr != read.ptr || scaled.ec != read.ec ||
        (read.ec == std::errc{} && scaled.value.Units() != read.value))
      Fail("an integer and a Scaled of no fraction digits read the text otherwise", view);
  }
}

template <typename CharT>
void CheckTextAs(const Kit<CharT>& kit, ParseMode mode, const HeapText<CharT>& text, int target, int scale,
                 std::uint64_t bits) {
  switch (target) {
    case 0: return CheckText<CharT, std::int8_t, false>(kit, mode, text, scale, bits);
    case 1: return CheckText<CharT, std::int16_t, false>(kit, mode, text, scale, bits);
    case 2: return CheckText<CharT, std::int32_t, false>(kit, mode, text, scale, bits);
    case 3: return CheckText<CharT, std::int64_t, false>(kit, mode, text, scale, bits);
    case 4: return CheckText<CharT, std::uint8_t, false>(kit, mode, text, scale, bits);
    case 5: return CheckText<CharT, std::uint16_t, false>(kit, mode, text, scale, bits);
    case 6: return CheckText<CharT, std::uint32_t, false>(kit, mode, text, scale, bits);
    case 7: return CheckText<CharT, std::uint64_t, false>(kit, mode, text, scale, bits);
    case 8: return CheckText<CharT, std::int64_t, true>(kit, mode, text, scale, bits);
    case 9: return CheckText<CharT, std::uint64_t, true>(kit, mode, text, scale, bits);
    default: return CheckText<CharT, std::int32_t, true>(kit, mode, text, scale, bits);
  }
}

// ---- Values written and read back.

template <typename CharT, typename V>
void CheckRoundTrip(const Kit<CharT>& kit, const Kit<CharT>* people, std::uint32_t variant, V value) {
  const HeapText<CharT> text(Written(*kit.formatter, value));
  auto initial = value;
  if constexpr (grouping::detail::kIsScaled<V>) {
    initial = value.WithUnits(static_cast<decltype(value.Units())>(~value.Units()));
  } else {
    initial = static_cast<V>(~value);
  }
  for (const ParseMode mode : {ParseMode::Strict, ParseMode::Lenient}) {
    const auto read = ReadChecked(kit.In(mode), text.First(), text.Last(), initial);
    if (read.ec != std::errc{} || !Same(read.value, value))
      Fail(mode == ParseMode::Strict ? "strict parsing does not read the formatter's text back"
                                     : "lenient parsing does not read the formatter's text back",
           text.View());
  }

  // As people write it, with direction marks around it and after its sign,
  // and for a Scaled without a fraction of zeros or with its trailing zeros
  // left out.
  if (people == nullptr) return;
  std::basic_string<CharT> typed = Written(*people->formatter, value);
  if constexpr (grouping::detail::kIsScaled<V>) {
    const int scale = value.FractionDigits();
    if ((variant & 32) != 0 && scale > 0 && !DecimalIsSeparator(kit.style)) {
      int zeros = 0;
      auto units = value.Units();
      while (zeros < scale && units % 10 == 0) {
        units /= 10;
        ++zeros;
      }
      const std::size_t digitLength = testref::Encoded<CharT>(std::u32string(1, people->style.ZeroDigit())).size();
      const std::size_t pointLength =
          testref::Encoded<CharT>(std::u32string(1, people->style.DecimalSeparator())).size();
      // All of a fraction of zeros goes with its separator.
      typed.resize(typed.size() - static_cast<std::size_t>(zeros) * digitLength - (zeros == scale ? pointLength : 0));
    }
  }
  if ((variant & 0x800) != 0 && IsNegative(value))
    typed.insert(testref::Encoded<CharT>(people->style.MinusSign()).size(),
                 testref::Encoded<CharT>(std::u32string(1, kDirectionMarks[(variant >> 12) % 3])));
  // (Not where the style's own minus sign starts with a mark: a text that
  // starts with that sign is the style's negative number.)
  const std::u32string_view styleMinus = kit.style.MinusSign();
  const bool minusStartsWithMark = std::find(std::begin(kDirectionMarks), std::end(kDirectionMarks),
                                             styleMinus.front()) != std::end(kDirectionMarks);
  if ((variant & 64) != 0 && !minusStartsWithMark)
    typed.insert(0, testref::Encoded<CharT>(std::u32string(1, kDirectionMarks[variant % 3])));
  if ((variant & 128) != 0) typed += testref::Encoded<CharT>(std::u32string(1, kDirectionMarks[(variant >> 2) % 3]));
  const HeapText<CharT> typedText(typed);
  const auto read = ReadChecked(kit.lenient, typedText.First(), typedText.Last(), initial);
  if (read.ec != std::errc{} || !Same(read.value, value))
    Fail("lenient parsing does not read the text as people write it", typedText.View());
}

template <typename CharT>
void CheckRoundTrips(const Kit<CharT>& kit, std::uint64_t bits, int scale, std::uint32_t variant, bool typed) {
  // (Texts as people write them in the input's code units only: each takes
  // a formatter of another style.)
  const auto kept = typed ? KitOf<CharT>(LenientStyle(kit.style, variant)) : nullptr;
  const Kit<CharT>* people = kept.get();
  CheckRoundTrip(kit, people, variant, static_cast<std::int64_t>(bits));
  CheckRoundTrip(kit, people, variant, bits);
  CheckRoundTrip(kit, people, variant, static_cast<std::int32_t>(bits));
  CheckRoundTrip(kit, people, variant, static_cast<std::uint16_t>(bits >> 48));
  CheckRoundTrip(kit, people, variant, static_cast<std::int8_t>(bits >> 40));
  CheckRoundTrip(kit, people, variant, Scaled(static_cast<std::int64_t>(bits), scale));
  CheckRoundTrip(kit, people, variant, Scaled(bits >> 1, scale));
  CheckRoundTrip(kit, people, variant, Scaled(static_cast<std::int32_t>(bits >> 16), scale));
}

// ---- Floating-point values.

template <typename F>
using BitsOf = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;

template <typename F>
bool SameBits(F a, F b) {
  return std::bit_cast<BitsOf<F>>(a) == std::bit_cast<BitsOf<F>>(b) || (std::isnan(a) && std::isnan(b));
}

bool IsDigitOf(const grouping::Style& style, char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= style.ZeroDigit() && c - style.ZeroDigit() < 10);
}

// Whether the style's texts of infinity and NaN can be told from a number
// and from each other: no digit in them, and each its own. (A style may
// write them otherwise; its texts then read as one or the other.)
bool SymbolsAreDistinct(const grouping::Style& style) {
  const std::u32string infinity(style.Infinity());
  const std::u32string nan(style.NaN());
  const std::u32string negative = style.NegativeInfinity().empty() ? std::u32string(style.MinusSign()) + infinity
                                                                   : std::u32string(style.NegativeInfinity());
  for (const std::u32string* text : {&infinity, &nan, &negative})
    for (char32_t c : *text)
      if (IsDigitOf(style, c)) return false;
  return infinity != nan && infinity != negative && nan != negative;
}

// The digits of a text read as a number, in ASCII, with "." where its
// decimal separator is: the last one after the first digit that a digit
// follows. Its separators, signs, marks and white space are left out.
std::string PlainDigits(const grouping::Style& style, std::u32string_view points) {
  std::size_t point = std::u32string_view::npos;
  bool digitBefore = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (IsDigitOf(style, points[i])) {
      digitBefore = true;
    } else if (digitBefore && points[i] == style.DecimalSeparator() &&
               std::any_of(points.begin() + static_cast<std::ptrdiff_t>(i), points.end(),
                           [&](char32_t c) { return IsDigitOf(style, c); })) {
      point = i;
    }
  }
  std::string plain;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const char32_t c = points[i];
    if (c >= U'0' && c <= U'9') {
      plain += static_cast<char>(c);
    } else if (IsDigitOf(style, c)) {
      plain += static_cast<char>('0' + (c - style.ZeroDigit()));
    } else if (i == point) {
      plain += '.';
    }
  }
  return plain;
}

template <typename CharT, typename F>
Read<CharT, F> ReadFloat(const grouping::Parser<CharT>& parser, const HeapText<CharT>& text, F initial) {
  F value = initial;
  const auto result = parser.Parse(text.First(), text.Last(), value);
  const std::less<const CharT*> before;
  if (before(result.ptr, text.First()) || before(text.Last(), result.ptr)) Fail("ptr outside the text", text.View());
  if (result.ec == std::errc{}) {
    if (result.ptr != text.Last()) Fail("read, but ptr is not at the end", text.View());
  } else if (result.ec == std::errc::invalid_argument || result.ec == std::errc::result_out_of_range) {
    if (!SameBits(value, initial)) Fail("the value changed on an error", text.View());
    if (result.ec == std::errc::result_out_of_range && result.ptr != text.Last())
      Fail("out of range, but ptr is not at the end", text.View());
  } else {
    Fail("an error that from_chars does not return", text.View());
  }
  F again = initial;
  if (!(parser.Parse(text.View(), again) == result) || !SameBits(again, value))
    Fail("the string view's door reads otherwise", text.View());
  return {result.ptr, result.ec, value};
}

// A text read as a double and as a float, in both modes: what strict
// parsing reads lenient parsing reads the same; and a number read is what
// std::from_chars makes of its plain digits, or out of range where that is.
template <typename CharT, typename F>
void CheckFloatText(const Kit<CharT>& kit, const HeapText<CharT>& text, std::uint64_t bits) {
  const F initial = std::bit_cast<F>(static_cast<BitsOf<F>>(bits));
  const auto strict = ReadFloat(kit.strict, text, initial);
  const auto lenient = ReadFloat(kit.lenient, text, initial);
  if (strict.ec != std::errc::invalid_argument && (lenient.ec != strict.ec || !SameBits(lenient.value, strict.value)))
    Fail("lenient parsing reads otherwise a decimal strict parsing reads", text.View());
  if (!SymbolsAreDistinct(kit.style)) return;
  const std::u32string points = CodePoints(text.View());
  if (std::none_of(points.begin(), points.end(), [&](char32_t c) { return IsDigitOf(kit.style, c); })) return;
  for (const auto* read : {&strict, &lenient}) {
    if (read->ec == std::errc::invalid_argument) continue;
    const std::string plain = PlainDigits(kit.style, points);
    F expected = 0;
    const auto reference = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    if (reference.ptr != plain.data() + plain.size() || reference.ec != read->ec ||
        (read->ec == std::errc{} && !SameBits(std::fabs(read->value), expected)))
      Fail("a decimal read otherwise than std::from_chars reads its plain digits", text.View());
  }
}

// A double and a float from the input's bits, written in their shortest
// form and at the input's fraction digits: each text reads back, strictly
// and leniently, as the value, and as the value nearest its digits.
template <typename CharT, typename F>
void CheckFloatRoundTrip(const Kit<CharT>& kit, F value, int digits) {
  if (!SymbolsAreDistinct(kit.style)) return;
  // A decimal separator that is also a separator may make a text either's.
  const bool mayBeAmbiguous = DecimalIsSeparator(kit.style);
  char plain[400];
  const auto end = std::to_chars(plain, plain + sizeof plain, value, std::chars_format::fixed, digits).ptr;
  F nearest = value;
  if (std::isfinite(value)) std::from_chars(plain, end, nearest);
  for (const auto& [text, expected] :
       {std::pair(HeapText<CharT>(Written(*kit.formatter, value)), value),
        std::pair(HeapText<CharT>(Written(*kit.formatter, grouping::Fixed(value, digits))), nearest)}) {
    for (const ParseMode mode : {ParseMode::Strict, ParseMode::Lenient}) {
      const auto read = ReadFloat(kit.In(mode), text, F{42});
      if (mayBeAmbiguous && read.ec == std::errc::invalid_argument) continue;
      if (read.ec != std::errc{} || !SameBits(read.value, expected))
        Fail("a written double or float does not read back", text.View());
    }
  }
}

struct Picks {
  ParseMode mode;
  bool raw;
  bool edited;
  int units;
  int target;
  int scale;
  std::uint32_t variant;
  std::uint64_t bits;
};

template <typename CharT>
void CheckUnits(const grouping::Style& style, const Picks& picks, std::span<const std::uint8_t> bytes, bool chosen) {
  const auto kept = KitOf<CharT>(style);
  const Kit<CharT>& kit = *kept;
  if (chosen) {
    const bool scaled = picks.target >= 8;
    const HeapText<CharT> text(
        picks.edited ? testref::Encoded<CharT>(EditedText(style, LenientStyle(style, picks.variant),
                                                          static_cast<std::int64_t>(picks.bits) >> (picks.bits >> 58),
                                                          scaled ? picks.scale : 0, bytes))
                     : TextOf<CharT>(bytes, picks.raw));
    CheckTextAs(kit, picks.mode, text, picks.target, picks.scale, picks.bits);
    CheckFloatText<CharT, double>(kit, text, picks.bits);
    CheckFloatText<CharT, float>(kit, text, picks.bits);
    // An empty range of null pointers is no number either.
    for (const ParseMode mode : {ParseMode::Strict, ParseMode::Lenient}) {
      const auto empty = ReadChecked<CharT, std::int64_t>(kit.In(mode), nullptr, nullptr, 7);
      if (empty.ec != std::errc::invalid_argument || empty.ptr != nullptr)
        Fail("an empty range of null pointers is not refused", Text<CharT>(nullptr, 0));
    }
  }
  CheckRoundTrips(kit, picks.bits, picks.scale, picks.variant, chosen);
  CheckFloatRoundTrip(kit, std::bit_cast<double>(picks.bits), picks.scale);
  CheckFloatRoundTrip(kit, std::bit_cast<float>(static_cast<std::uint32_t>(picks.bits >> 32)), picks.scale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Fields fields(data, size);
  std::uint8_t flags = 0;
  grouping::Style style = fuzzing::MakeStyle(fields, flags);
  fuzzing::WithListedSizes(style, flags, fields);
  fuzzing::WithDecimals(style, fields);
  Picks picks{};
  const auto how = fields.Next<std::uint8_t>();
  picks.mode = (how & 1) != 0 ? ParseMode::Lenient : ParseMode::Strict;
  picks.raw = (how & 2) != 0;
  picks.edited = (how & 4) != 0;
  picks.units = (how >> 3) % 5;
  picks.target = fields.Next<std::uint8_t>() % 11;
  picks.scale = fields.Next<std::uint8_t>() % (Scaled<std::int64_t>::kMaxFractionDigits + 1);
  picks.variant = fields.Next<std::uint8_t>() | std::uint32_t{fields.Next<std::uint8_t>()} << 8;
  picks.bits = fields.Next<std::uint64_t>();
  const std::span<const std::uint8_t> text = fields.Rest();
  CheckUnits<char>(style, picks, text, picks.units == 0);
  CheckUnits<char8_t>(style, picks, text, picks.units == 1);
  CheckUnits<char16_t>(style, picks, text, picks.units == 2);
  CheckUnits<char32_t>(style, picks, text, picks.units == 3);
  CheckUnits<wchar_t>(style, picks, text, picks.units == 4);
  return 0;
}
