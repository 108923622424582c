// An obviously correct text of a decimal to check the formatters against:
// a plain positional text from the C library or std::to_chars ("-1234.50",
// or "1.5e-07" turned positional by moving its point), then the integer
// part's separators where GroupSizes::SeparatorAt places them, the style's
// digits, decimal separator and minus sign, encoded by the reference
// encoder (reference_text.h).
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "grouping/rounding.h"
#include "grouping/style.h"
#include "support/reference_text.h"

namespace testref {

// "d.ddde-XX" (or any text with an exponent) as a positional text without
// one, written at `out` (room for 400 characters); a text without an
// exponent copied unchanged. Returns the length.
inline std::size_t PositionalInto(std::string_view text, char* out) {
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) return static_cast<std::size_t>(std::copy(text.begin(), text.end(), out) - out);
  char* at = out;
  std::string_view mantissa = text.substr(0, e);
  if (mantissa.front() == '-') {
    *at++ = '-';
    mantissa.remove_prefix(1);
  }
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  char digits[40];
  int count = 0;
  int integerDigits = -1;
  for (char c : mantissa) {
    if (c == '.') {
      integerDigits = count;
    } else {
      digits[count++] = c;
    }
  }
  if (integerDigits < 0) integerDigits = count;
  integerDigits += exponent;
  if (integerDigits <= 0) {
    *at++ = '0';
    *at++ = '.';
    at = std::fill_n(at, -integerDigits, '0');
    at = std::copy(digits, digits + count, at);
  } else if (integerDigits >= count) {
    at = std::copy(digits, digits + count, at);
    at = std::fill_n(at, integerDigits - count, '0');
  } else {
    at = std::copy(digits, digits + integerDigits, at);
    *at++ = '.';
    at = std::copy(digits + integerDigits, digits + count, at);
  }
  return static_cast<std::size_t>(at - out);
}

inline std::string Positional(std::string_view text) {
  char out[400];
  return std::string(out, PositionalInto(text, out));
}

// A count of units (its magnitude and sign) at a scale as a positional
// text: -5 at 2 is "-0.05". Returns the length written at `out`.
inline std::size_t ScaledTextInto(std::uint64_t magnitude, bool negative, int scale, char* out) {
  char digits[24];
  const auto count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  char* at = out;
  if (negative) *at++ = '-';
  if (scale == 0) return static_cast<std::size_t>(std::copy(digits, digits + count, at) - out);
  const int integerDigits = count - scale;
  if (integerDigits <= 0) {
    *at++ = '0';
    *at++ = '.';
    at = std::fill_n(at, -integerDigits, '0');
    at = std::copy(digits, digits + count, at);
  } else {
    at = std::copy(digits, digits + integerDigits, at);
    *at++ = '.';
    at = std::copy(digits + integerDigits, digits + count, at);
  }
  return static_cast<std::size_t>(at - out);
}

// The decimal digits of mantissa * 2^exponent, exponent 0 or more (a float
// from 2^24 on, a double from 2^53 on: an integer), written at `out` (room
// for 400 characters). Schoolbook arithmetic in base 10^9, shifting by up to
// 32 bits at a time, so that a limb shifted and its carry stay below 2^63.
// Returns the length.
inline std::size_t ExactIntegerTextInto(std::uint64_t mantissa, int exponent, char* out) {
  constexpr std::uint32_t kBase = 1'000'000'000;
  // 2^1024 has 309 digits: 35 limbs.
  std::uint32_t limbs[36];
  int count = 0;
  do {
    limbs[count++] = static_cast<std::uint32_t>(mantissa % kBase);
    mantissa /= kBase;
  } while (mantissa != 0);
  while (exponent > 0) {
    const int shift = std::min(exponent, 32);
    exponent -= shift;
    std::uint64_t carry = 0;
    for (int i = 0; i < count; ++i) {
      const std::uint64_t shifted = (std::uint64_t{limbs[i]} << shift) + carry;
      limbs[i] = static_cast<std::uint32_t>(shifted % kBase);
      carry = shifted / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs[count++] = static_cast<std::uint32_t>(carry % kBase);
  }
  char* at = std::to_chars(out, out + 10, limbs[count - 1]).ptr;
  for (int i = count - 2; i >= 0; --i, at += 9) {
    std::uint32_t limb = limbs[i];
    for (int digit = 8; digit >= 0; --digit, limb /= 10) at[digit] = static_cast<char>('0' + limb % 10);
  }
  return static_cast<std::size_t>(at - out);
}

// A positional ASCII text ("-1234.50", "inf", "-nan") in the style, as code
// points.
inline std::u32string DecimalReference(const grouping::Style& style, std::string_view text) {
  std::u32string out;
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text == "nan") return std::u32string(style.NaN());
  if (text == "inf") {
    if (!negative) return std::u32string(style.Infinity());
    if (!style.NegativeInfinity().empty()) return std::u32string(style.NegativeInfinity());
    return std::u32string(style.MinusSign()) + std::u32string(style.Infinity());
  }
  if (negative) out += style.MinusSign();
  const std::size_t point = text.find('.');
  const std::string_view integer = text.substr(0, point);
  const auto count = static_cast<int>(integer.size());
  for (int i = 0; i < count; ++i) {
    out += static_cast<char32_t>(style.ZeroDigit() + static_cast<char32_t>(integer[static_cast<std::size_t>(i)] - '0'));
    if (style.WritesSeparators() && style.Grouping().SeparatorAt(count - 1 - i, count)) out += style.Separator();
  }
  if (point != std::string_view::npos) {
    out += style.DecimalSeparator();
    for (char c : text.substr(point + 1))
      out += static_cast<char32_t>(style.ZeroDigit() + static_cast<char32_t>(c - '0'));
  }
  return out;
}

// The same encoded as CharT's units.
template <typename CharT>
std::basic_string<CharT> EncodedDecimalReference(const grouping::Style& style, std::string_view text) {
  return Encoded<CharT>(DecimalReference(style, text));
}

// The same written straight into units, for the long proofs: the style's
// pieces are encoded once by the reference encoder and then copied.
template <typename CharT>
class DecimalReferenceWriter {
 public:
  explicit DecimalReferenceWriter(const grouping::Style& style) : style_(style) {
    for (char32_t d = 0; d < 10; ++d) digits_[d] = Piece(std::u32string(1, style.ZeroDigit() + d));
    if (style.WritesSeparators()) separator_ = Piece(std::u32string(1, style.Separator()));
    decimalSeparator_ = Piece(std::u32string(1, style.DecimalSeparator()));
    sign_ = Piece(style.MinusSign());
    for (int count = 0; count <= 64; ++count)
      for (int place = 1; place < count; ++place)
        if (separator_.length != 0 && style.Grouping().SeparatorAt(place, count))
          separators_[count] |= std::uint64_t{1} << place;
  }

  // Writes the reference of `text` at `out` (room for four units a code
  // point) and returns the number of units.
  std::size_t Write(std::string_view text, CharT* out) const {
    CharT* const start = out;
    const std::string_view unsignedText = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (unsignedText == "nan" || unsignedText == "inf") {
      const std::basic_string<CharT> symbol = EncodedDecimalReference<CharT>(style_, text);
      return static_cast<std::size_t>(std::copy(symbol.begin(), symbol.end(), out) - start);
    }
    if (unsignedText.size() != text.size()) out = sign_.Put(out);
    const std::size_t point = unsignedText.find('.');
    const std::string_view integer = unsignedText.substr(0, point);
    const auto count = static_cast<int>(integer.size());
    for (int i = 0; i < count; ++i) {
      out = digits_[integer[static_cast<std::size_t>(i)] - '0'].PutCodePoint(out);
      const int place = count - 1 - i;
      const bool separated = count <= 64 ? (separators_[count] >> place & 1) != 0
                                         : separator_.length != 0 && style_.Grouping().SeparatorAt(place, count);
      if (separated) out = separator_.PutCodePoint(out);
    }
    if (point != std::string_view::npos) {
      out = decimalSeparator_.PutCodePoint(out);
      for (char c : unsignedText.substr(point + 1)) out = digits_[c - '0'].PutCodePoint(out);
    }
    return static_cast<std::size_t>(out - start);
  }

 private:
  struct Piece {
    Piece() = default;
    explicit Piece(std::u32string_view codePoints) : length(EncodeInto(codePoints, units)) {}
    CharT* Put(CharT* out) const {
      for (std::size_t i = 0; i < length; ++i) out[i] = units[i];
      return out + length;
    }
    // The same for a piece of one code point, in one copy of four units
    // whatever its length: the room it has at `out`, since every code point
    // before it took at most four.
    CharT* PutCodePoint(CharT* out) const {
      std::copy_n(units, 4, out);
      return out + length;
    }
    CharT units[4 * grouping::Style::kMaxMinusSignLength] = {};
    std::size_t length = 0;
  };

  grouping::Style style_;
  Piece digits_[10];
  Piece separator_;
  Piece decimalSeparator_;
  Piece sign_;
  std::uint64_t separators_[65] = {};
};

// printf's "%.*f" of a double in the C locale.
inline std::string PrintfFixed(double value, int fractionDigits) {
  char buffer[400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", fractionDigits, value);
  return std::string(buffer, static_cast<std::size_t>(length));
}

// A double's exact value as a positional text: printf at 1074 fraction
// digits, which the C library writes exactly ("0.1000000000000000055511...").
inline std::string ExactDecimalText(double value) {
  std::string text(1500, '\0');
  const int length = std::snprintf(text.data(), text.size(), "%.1074f", value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// A positional text ("-12.3455", no exponent, at least one integer digit)
// rounded to `digits` fraction digits by `mode`, digit by digit on the text
// itself: what is cut off is compared with "5000...", and the kept digits
// are incremented as a person does on paper. The minus sign stays on a
// value that rounds to zero.
inline std::string RoundedDecimalText(std::string_view text, int digits, grouping::Rounding mode) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  std::string integer(text.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
  const auto count = static_cast<std::size_t>(digits);
  std::string rest = fraction.size() > count ? fraction.substr(count) : std::string();
  fraction.resize(count, '0');
  // 0: nothing cut, 1: below half, 2: half, 3: above half.
  int cut = 0;
  if (rest.find_first_not_of('0') != std::string::npos) {
    if (rest[0] < '5')
      cut = 1;
    else if (rest[0] > '5')
      cut = 3;
    else
      cut = rest.find_first_not_of('0', 1) == std::string::npos ? 2 : 3;
  }
  const char last = count > 0 ? fraction.back() : integer.back();
  const bool odd = ((last - '0') % 2) != 0;
  bool away = false;
  using grouping::Rounding;
  if (cut != 0) {
    switch (mode) {
      case Rounding::Up: away = true; break;
      case Rounding::Down: away = false; break;
      case Rounding::Ceiling: away = !negative; break;
      case Rounding::Floor: away = negative; break;
      case Rounding::HalfEven: away = cut == 3 || (cut == 2 && odd); break;
      case Rounding::HalfUp: away = cut >= 2; break;
      case Rounding::HalfDown: away = cut == 3; break;
      case Rounding::HalfCeiling: away = cut == 3 || (cut == 2 && !negative); break;
      case Rounding::HalfFloor: away = cut == 3 || (cut == 2 && negative); break;
    }
  }
  std::string digitsKept = integer + fraction;
  if (away) {
    std::size_t i = digitsKept.size();
    while (i > 0 && digitsKept[i - 1] == '9') digitsKept[--i] = '0';
    if (i == 0)
      digitsKept.insert(digitsKept.begin(), '1');
    else
      ++digitsKept[i - 1];
  }
  const std::size_t integerLength = digitsKept.size() - count;
  std::string result = negative ? "-" : "";
  result += digitsKept.substr(0, integerLength);
  // Appended piece by piece: "." + the digits, one string made of two, is
  // taken by g++ 12 for a copy that may overlap itself (a false
  // -Wrestrict, which -Werror makes an error in the MinGW build).
  if (count > 0) {
    result += '.';
    result += std::string_view(digitsKept).substr(integerLength);
  }
  return result;
}

}  // namespace testref
