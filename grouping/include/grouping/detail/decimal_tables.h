// What a decimal's text needs beyond an integer's group tables, already in
// the output's code units: each digit alone, the separators, the decimal
// separator with every pair of digits (the cents), and the texts of
// infinity and NaN. Built once per formatter, beside its group tables.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "grouping/detail/group_tables.h"
#include "grouping/detail/room.h"
#include "grouping/detail/unicode.h"
#include "grouping/style.h"

namespace grouping::detail {

template <typename CharT>
struct DecimalTables {
  static constexpr std::size_t kScalarUnits = kMaxUnitsPerScalar<CharT>;
  static constexpr std::size_t kSymbolUnits = (Style::kMaxMinusSignLength + Style::kMaxSymbolLength) * kScalarUnits;

  constexpr explicit DecimalTables(const Style& style) noexcept {
    for (std::uint32_t d = 0; d < 10; ++d) digitLength = Encode(style.ZeroDigit() + d, digits[d]);
    asciiDigits = style.ZeroDigit() == U'0';
    separatorLength = style.WritesSeparators() ? Encode(style.Separator(), separator) : 0;
    decimalSeparatorLength = Encode(style.DecimalSeparator(), decimalSeparator);
    fractionGroupSize = static_cast<std::uint8_t>(style.FractionGroupSize());
    fractionSeparatorLength = fractionGroupSize != 0 ? Encode(style.FractionSeparator(), fractionSeparator) : 0;
    infinityLength = EncodeText(style.Infinity(), infinity, 0);
    if (style.NegativeInfinity().empty()) {
      negativeInfinityLength = EncodeText(style.MinusSign(), negativeInfinity, 0);
      negativeInfinityLength = EncodeText(style.Infinity(), negativeInfinity, negativeInfinityLength);
    } else {
      negativeInfinityLength = EncodeText(style.NegativeInfinity(), negativeInfinity, 0);
    }
    nanLength = EncodeText(style.NaN(), nan, 0);
    for (std::uint32_t pair = 0; pair < 100; ++pair) {
      std::uint8_t length = 0;
      for (std::uint8_t i = 0; i < decimalSeparatorLength; ++i) cents[pair].units[length++] = decimalSeparator[i];
      for (std::uint32_t digit : {pair / 10, pair % 10})
        for (std::uint8_t i = 0; i < digitLength; ++i) cents[pair].units[length++] = digits[digit][i];
      centsLength = length;
    }
  }

  // The decimal separator and two digits, the fraction of every amount in
  // cents, each a chunk: one copy writes it.
  alignas(16) Chunk<CharT> cents[100] = {};

  CharT digits[10][kScalarUnits] = {};
  CharT separator[kScalarUnits] = {};
  CharT decimalSeparator[kScalarUnits] = {};
  CharT fractionSeparator[kScalarUnits] = {};
  CharT infinity[kSymbolUnits] = {};
  CharT negativeInfinity[kSymbolUnits] = {};
  CharT nan[kSymbolUnits] = {};
  std::uint8_t digitLength = 0;
  std::uint8_t separatorLength = 0;
  std::uint8_t decimalSeparatorLength = 0;
  std::uint8_t fractionSeparatorLength = 0;
  std::uint8_t fractionGroupSize = 0;  // 0: the fraction is not grouped
  std::uint8_t infinityLength = 0;
  std::uint8_t negativeInfinityLength = 0;
  std::uint8_t nanLength = 0;
  std::uint8_t centsLength = 0;
  // ASCII digits, as std::to_chars writes them.
  bool asciiDigits = false;

  // The longest of the three texts.
  constexpr std::size_t LongestSymbol() const noexcept {
    std::size_t longest = infinityLength > nanLength ? infinityLength : nanLength;
    return negativeInfinityLength > longest ? negativeInfinityLength : longest;
  }

 private:
  static constexpr std::uint8_t Encode(char32_t c, CharT* out) noexcept {
    return static_cast<std::uint8_t>(EncodeScalar(c, out));
  }

  static constexpr std::uint8_t EncodeText(std::u32string_view text, CharT* out, std::uint8_t at) noexcept {
    for (char32_t c : text) at = static_cast<std::uint8_t>(at + EncodeScalar(c, out + at));
    return at;
  }
};

}  // namespace grouping::detail
