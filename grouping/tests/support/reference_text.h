// An obviously correct grouped text to check the library's formatters
// against: the plain decimal digits from std::to_chars, separators inserted
// where the group sizes' rule places them (GroupSizes::SeparatorAt, checked
// on its own in group_sizes_test.cpp), each digit mapped into the style's
// script; then the code points encoded by a plain encoder of its own.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "grouping/style.h"

namespace testref {

// The longest reference text in code points: a minus sign of four, 20
// digits and at most 19 separators (groups of one).
inline constexpr std::size_t kMaxReferenceLength = 4 + 20 + 19;
inline constexpr int kMaxDigitCount = 20;

// Where the rule places separators in a number of each digit count (bit
// p: right of the digit with p digits to its right). Kept per thread for
// the last group sizes asked, so that the long proofs pay for them once.
inline const std::uint32_t* SeparatorMasks(const grouping::GroupSizes& sizes) {
  thread_local grouping::GroupSizes cachedSizes = grouping::GroupSizes::None();
  thread_local std::uint32_t masks[kMaxDigitCount + 1] = {};
  if (!(cachedSizes == sizes)) {
    cachedSizes = sizes;
    for (int count = 0; count <= kMaxDigitCount; ++count) {
      masks[count] = 0;
      for (int place = 0; place < count; ++place)
        if (sizes.SeparatorAt(place, count)) masks[count] |= std::uint32_t{1} << place;
    }
  }
  return masks;
}

// Writes the grouped text of value as code points at `out` (room for
// kMaxReferenceLength) and returns how many.
template <typename Int>
std::size_t ReferenceCodePoints(const grouping::Style& style, Int value, char32_t* out) {
  char chars[24] = {};
  const char* end = std::to_chars(chars, chars + sizeof chars, value).ptr;
  std::string_view digits(chars, static_cast<std::size_t>(end - chars));
  std::size_t length = 0;
  if (digits.front() == '-') {
    for (char32_t c : style.MinusSign()) out[length++] = c;
    digits.remove_prefix(1);
  }
  // Right to left, a separator wherever the style's group sizes place one.
  const bool grouped = style.WritesSeparators();
  const auto digitCount = static_cast<int>(digits.size());
  const std::uint32_t mask = grouped ? SeparatorMasks(style.Grouping())[digitCount] : 0;
  char32_t reversed[kMaxReferenceLength];
  std::size_t reversedLength = 0;
  for (int place = 0; place < digitCount; ++place) {
    if ((mask >> place & 1) != 0) reversed[reversedLength++] = style.Separator();
    const char digit = digits[digits.size() - 1 - static_cast<std::size_t>(place)];
    reversed[reversedLength++] = static_cast<char32_t>(style.ZeroDigit() + static_cast<char32_t>(digit - '0'));
  }
  while (reversedLength > 0) out[length++] = reversed[--reversedLength];
  return length;
}

template <typename Int>
std::u32string ReferenceText(const grouping::Style& style, Int value) {
  char32_t codePoints[kMaxReferenceLength];
  return std::u32string(codePoints, ReferenceCodePoints(style, value, codePoints));
}

// Encodes the code points as UTF-8, UTF-16 or UTF-32, after the width of
// CharT, at `out` (room for four units each) and returns how many units.
template <typename CharT>
std::size_t EncodeInto(std::u32string_view codePoints, CharT* out) {
  std::size_t length = 0;
  for (char32_t c : codePoints) {
    if constexpr (sizeof(CharT) == 4) {
      out[length++] = static_cast<CharT>(c);
    } else if constexpr (sizeof(CharT) == 2) {
      if (c >= 0x10000) {
        out[length++] = static_cast<CharT>(0xD7C0 + (c >> 10));
        out[length++] = static_cast<CharT>(0xDC00 + (c & 0x3FF));
      } else {
        out[length++] = static_cast<CharT>(c);
      }
    } else {
      const std::size_t units = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
      out[length++] = static_cast<CharT>(units == 1 ? c : kLead[units] | (c >> (6 * (units - 1))));
      for (std::size_t i = units - 1; i-- > 0;) out[length++] = static_cast<CharT>(0x80 | ((c >> (6 * i)) & 0x3F));
    }
  }
  return length;
}

// The reference text already encoded, for the long proofs: the same rule
// and digits as ReferenceCodePoints, each code point of the style encoded
// once per thread and style by EncodeInto and then copied. Returns the
// number of units written at `out` (room for kMaxReferenceLength * 4).
template <typename CharT, typename Int>
std::size_t ReferenceUnits(const grouping::Style& style, Int value, CharT* out) {
  // What of the style the text takes, compared on each call: the whole
  // style (its symbol texts among it) would cost more than the text.
  struct Fields {
    char32_t zero;
    char32_t separator;
    bool separated;
    std::u32string_view minus;
    bool operator==(const Fields&) const = default;
  };
  struct Pieces {
    char32_t minus[grouping::Style::kMaxMinusSignLength];
    Fields fields;
    CharT digits[10][4];
    std::size_t digitLength;
    CharT separator[4];
    std::size_t separatorLength;
    CharT sign[4 * grouping::Style::kMaxMinusSignLength];
    std::size_t signLength;
    bool made;
  };
  thread_local Pieces pieces = {};
  const Fields fields{style.ZeroDigit(), style.Separator(), style.WritesSeparators(), style.MinusSign()};
  if (!pieces.made || !(pieces.fields == fields)) {
    pieces.made = true;
    std::copy(fields.minus.begin(), fields.minus.end(), pieces.minus);
    pieces.fields = fields;
    pieces.fields.minus = std::u32string_view(pieces.minus, fields.minus.size());
    for (char32_t d = 0; d < 10; ++d)
      pieces.digitLength = EncodeInto<CharT>(std::u32string(1, style.ZeroDigit() + d), pieces.digits[d]);
    pieces.separatorLength =
        style.WritesSeparators() ? EncodeInto<CharT>(std::u32string(1, style.Separator()), pieces.separator) : 0;
    pieces.signLength = EncodeInto<CharT>(style.MinusSign(), pieces.sign);
  }
  char chars[24] = {};
  const char* end = std::to_chars(chars, chars + sizeof chars, value).ptr;
  const char* digit = chars;
  std::size_t length = 0;
  if (*digit == '-') {
    for (std::size_t i = 0; i < pieces.signLength; ++i) out[length++] = pieces.sign[i];
    ++digit;
  }
  const auto digitCount = static_cast<int>(end - digit);
  const std::uint32_t mask = pieces.separatorLength != 0 ? SeparatorMasks(style.Grouping())[digitCount] : 0;
  for (int place = digitCount - 1; place >= 0; --place, ++digit) {
    const CharT* units = pieces.digits[*digit - '0'];
    for (std::size_t i = 0; i < pieces.digitLength; ++i) out[length++] = units[i];
    if ((mask >> place & 1) != 0)
      for (std::size_t i = 0; i < pieces.separatorLength; ++i) out[length++] = pieces.separator[i];
  }
  return length;
}

template <typename CharT>
std::basic_string<CharT> Encoded(std::u32string_view codePoints) {
  std::basic_string<CharT> out(codePoints.size() * 4, CharT{});
  out.resize(EncodeInto(codePoints, out.data()));
  return out;
}

// Whether two texts hold the same units. std::char_traits<char16_t> and
// <char32_t> compare unit by unit, in order, where equality needs only the
// bytes: in the proofs that compare every 32-bit value's text, that loop
// cost more than the writing it checks.
template <typename CharT>
bool SameUnits(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CharT)) == 0;
}

// Code units as hexadecimal, for failure messages.
template <typename CharT>
std::string Hex(std::basic_string_view<CharT> units) {
  std::string out;
  for (CharT unit : units) {
    char buffer[12];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer,
                                   static_cast<unsigned long>(static_cast<std::make_unsigned_t<CharT>>(unit)), 16)
                         .ptr;
    if (!out.empty()) out += ' ';
    out.append(buffer, end);
  }
  return out;
}

}  // namespace testref
