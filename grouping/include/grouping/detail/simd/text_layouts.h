// Where every byte of a number's text comes from, for the vector writers.
//
// The vector writers first turn a magnitude into its twenty decimal digits,
// leading zeros included, one byte each (digits_x86.h). A style's text of
// a number is then a fixed arrangement of those digit bytes and of constant
// bytes (the sign's, the separators', the parts of a digit's encoding that
// are the same for every digit), fixed by two things only: how many of the
// twenty digits are leading zeros, and whether the number is negative.
// Each arrangement (a layout) is stored as two rows of bytes: the row of
// sources (which digit byte, or a byte known to be zero) and the row of
// addends (the digit's encoding of zero at that byte, or the constant
// byte), so that one byte shuffle and one addition make the text.
//
// A style fits when the ten digits' encodings differ in one byte only, and
// there by the digit's value, and when its longest text fits the rows;
// every other style is written by the scalar writer on every processor.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "grouping/detail/unicode.h"
#include "grouping/style.h"

namespace grouping::detail::simd {

// The digits of the largest magnitude, 2^64 - 1.
inline constexpr int kDigits = 20;
// The longest text the rows hold, in bytes: two 64-byte vectors.
inline constexpr std::size_t kRowBytes = 128;
// One layout for each count of leading zeros, negative or not.
inline constexpr int kLayouts = 2 * kDigits;

// The shuffle that reads the digit bytes.
enum class Shuffle : std::uint8_t {
  // One permutation over a whole vector of digits (DigitByte); byte 0 is
  // always zero.
  Whole,
  // Two in-lane shuffles of 16 bytes each: the first row reads digits 4 to
  // 19 from the upper lane's bytes 0 to 15, the second digits 0 to 3 from
  // the lower lane's bytes 4 to 7; a source byte with its top bit set reads
  // zero.
  Lanes,
};

// Where digit i (0 the most significant of twenty) lies in the vector of
// digits (digits_x86.h): digits 0 to 3 in bytes 4 to 7, digits 4 to 19 in
// bytes 16 to 31; the other bytes hold zeros.
constexpr int DigitByte(int i) noexcept { return i >= 4 ? 12 + i : 4 + i; }

struct TextLayouts {
  // Rows by layout: for Whole, sources then addends; for Lanes, the
  // sources of the low digits, those of the high digits, then addends.
  alignas(64) std::uint8_t rows[kLayouts][3][kRowBytes] = {};
  // Bytes of each layout's text.
  std::uint8_t length[kLayouts] = {};
  // Bytes of the longest text, and of the longest of a value of 32 bits
  // (ten digits at most).
  std::size_t longest = 0;
  std::size_t longest32 = 0;
  // Whether the style fits (see above).
  bool fits = false;
};

// Layout of a number with `leadingZeros` of the twenty digits not written,
// negative or not.
constexpr int LayoutIndex(int leadingZeros, bool negative) noexcept { return 2 * leadingZeros + (negative ? 1 : 0); }

// The layouts of a style written in CharT, for one shuffle.
template <typename CharT>
TextLayouts MakeTextLayouts(const Style& style, Shuffle shuffle) noexcept {
  TextLayouts layouts;
  using Bytes = std::uint8_t[4 * sizeof(char32_t)];
  // Every piece of text as bytes, little-endian as memory holds it.
  auto encode = [](char32_t c, Bytes& bytes) noexcept {
    CharT units[kMaxUnitsPerScalar<CharT>] = {};
    const std::size_t count = EncodeScalar(c, units);
    std::memcpy(bytes, units, count * sizeof(CharT));
    return count * sizeof(CharT);
  };
  Bytes digits[10] = {};
  std::size_t digitBytes = 0;
  for (std::uint32_t d = 0; d < 10; ++d) digitBytes = encode(style.ZeroDigit() + d, digits[d]);
  // The one byte in which the digits differ, each by its value.
  std::size_t varying = digitBytes;
  for (std::size_t b = 0; b < digitBytes; ++b) {
    if (digits[1][b] == digits[0][b]) continue;
    if (varying != digitBytes) return layouts;
    varying = b;
  }
  for (std::uint32_t d = 0; d < 10; ++d) {
    for (std::size_t b = 0; b < digitBytes; ++b) {
      const unsigned expected = b == varying ? digits[0][b] + d : digits[0][b];
      if (digits[d][b] != expected) return layouts;
    }
  }
  Bytes separator = {};
  const std::size_t separatorBytes = style.WritesSeparators() ? encode(style.Separator(), separator) : 0;
  std::uint8_t sign[Style::kMaxMinusSignLength * 4] = {};
  std::size_t signBytes = 0;
  for (char32_t c : style.MinusSign()) {
    Bytes bytes = {};
    const std::size_t count = encode(c, bytes);
    std::memcpy(sign + signBytes, bytes, count);
    signBytes += count;
  }

  const GroupSizes& sizes = style.Grouping();
  const std::uint8_t zeroSource = shuffle == Shuffle::Whole ? 0 : 0x80;
  for (int leadingZeros = 0; leadingZeros < kDigits; ++leadingZeros) {
    const int count = kDigits - leadingZeros;
    for (int negative = 0; negative < 2; ++negative) {
      const int index = LayoutIndex(leadingZeros, negative != 0);
      auto& rows = layouts.rows[index];
      std::uint8_t* addends = rows[shuffle == Shuffle::Whole ? 1 : 2];
      for (std::size_t j = 0; j < kRowBytes; ++j) {
        rows[0][j] = zeroSource;
        if (shuffle == Shuffle::Lanes) rows[1][j] = zeroSource;
      }
      std::size_t at = 0;
      // A byte that is the same in every text of this layout.
      auto constant = [&](std::uint8_t byte) noexcept {
        if (at < kRowBytes) addends[at] = byte;
        ++at;
      };
      if (negative != 0)
        for (std::size_t b = 0; b < signBytes; ++b) constant(sign[b]);
      for (int place = 0; place < count; ++place) {
        if (place > 0 && sizes.SeparatorAt(count - place, count))
          for (std::size_t b = 0; b < separatorBytes; ++b) constant(separator[b]);
        const int digit = leadingZeros + place;
        for (std::size_t b = 0; b < digitBytes; ++b) {
          if (b == varying && at < kRowBytes) {
            if (shuffle == Shuffle::Whole) {
              rows[0][at] = static_cast<std::uint8_t>(DigitByte(digit));
            } else if (digit >= 4) {
              rows[0][at] = static_cast<std::uint8_t>(digit - 4);
            } else {
              rows[1][at] = static_cast<std::uint8_t>(4 + digit);
            }
          }
          constant(digits[0][b]);
        }
      }
      if (at > kRowBytes) return TextLayouts{};
      layouts.length[index] = static_cast<std::uint8_t>(at);
      if (at > layouts.longest) layouts.longest = at;
      if (count <= 10 && at > layouts.longest32) layouts.longest32 = at;
    }
  }
  layouts.fits = true;
  return layouts;
}

// What follows an amount's integer part (a Scaled or a Fixed of two
// fraction digits, or of none): for each two-digit fraction, the decimal
// separator and its digits as Write writes them after the integer part
// (with the fraction's separator where the style groups two digits), and
// the empty text (kNoTail) for no fraction digits. An amount's text is
// then its integer part's, as an integer's (the sign its own), and a tail.
inline constexpr std::uint32_t kNoTail = 100;
inline constexpr std::size_t kTailBytes = 16;

struct AmountTails {
  alignas(16) std::uint8_t bytes[kNoTail + 1][kTailBytes] = {};
  std::uint8_t length[kNoTail + 1] = {};
  // Every two-digit tail as one byte shuffle and one addition of the
  // sixteen digit bytes of a lane whose last two are the fraction's (as
  // in TextLayouts: a source with its top bit set reads zero).
  alignas(16) std::uint8_t centsSources[kTailBytes] = {};
  alignas(16) std::uint8_t centsAddends[kTailBytes] = {};
  // Whether every tail fits kTailBytes, and the two-digit ones are the
  // shuffle's.
  bool fits = false;
};

// The texts of cents below 10^16 in one shuffle and one addition of the
// sixteen digit bytes of their units (a Lanes layout's first row, digits
// 4 to 19 of the units): an integer layout read two digits up, then the
// tail's bytes. By the units' leading zeros, 4 to 19, of which those past
// 17 write the integer part's one zero.
struct CentsLayouts {
  alignas(64) std::uint8_t rows[kLayouts][2][kRowBytes] = {};
  std::uint8_t length[kLayouts] = {};
  std::size_t longest = 0;
  bool fits = false;
};

// From a style's Lanes layouts and its tails (both fitting).
inline CentsLayouts MakeCentsLayouts(const TextLayouts& integers, const AmountTails& tails) noexcept {
  CentsLayouts cents;
  for (int leadingZeros = 4; leadingZeros < kDigits; ++leadingZeros) {
    const int integerZeros = leadingZeros + 2 < kDigits ? leadingZeros + 2 : kDigits - 1;
    for (int negative = 0; negative < 2; ++negative) {
      const int index = LayoutIndex(leadingZeros, negative != 0);
      const auto& from = integers.rows[LayoutIndex(integerZeros, negative != 0)];
      const std::size_t integerBytes = integers.length[LayoutIndex(integerZeros, negative != 0)];
      const std::size_t length = integerBytes + tails.length[0];
      if (length > kRowBytes) return CentsLayouts{};
      auto& rows = cents.rows[index];
      for (std::size_t j = 0; j < kRowBytes; ++j) {
        // Digit d of the integer part is digit d - 2 of the units; the
        // integer part's digits 0 to 3 are zeros here, never read.
        const std::uint8_t source = from[0][j];
        rows[0][j] = j < integerBytes && source < 0x80 ? static_cast<std::uint8_t>(source - 2) : 0x80;
        rows[1][j] = j < integerBytes ? from[2][j] : 0;
      }
      for (std::size_t b = 0; b < tails.length[0]; ++b) {
        rows[0][integerBytes + b] = tails.centsSources[b];
        rows[1][integerBytes + b] = tails.centsAddends[b];
      }
      cents.length[index] = static_cast<std::uint8_t>(length);
      if (length > cents.longest) cents.longest = length;
    }
  }
  cents.fits = true;
  return cents;
}

}  // namespace grouping::detail::simd
