// The reference text of consecutive values at a few instructions each, for
// the proofs over every 32-bit value: a counter kept as the grouped text
// itself. Start writes a value's text by ReferenceUnits; Advance goes on to
// a value a step further by changing the text's digits in place, the carry
// (or, for a negative value, the borrow) rippling from digit to digit past
// the separators, which keep their places while the digit count does. When
// the count or the sign would change, or the style's digits differ in
// encoded length, Advance starts again from ReferenceUnits.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "grouping/style.h"
#include "reference_text.h"

namespace testref {

template <typename CharT>
class CountingReference {
 public:
  explicit CountingReference(const grouping::Style& style) : style_(style) {
    std::size_t digitLengths[10];
    for (char32_t d = 0; d < 10; ++d) {
      const char32_t digit = style.ZeroDigit() + d;
      digitLengths[d] = EncodeInto<CharT>(std::u32string_view(&digit, 1), digitUnits_[d]);
    }
    digitLength_ = digitLengths[0];
    inPlace_ = std::all_of(std::begin(digitLengths), std::end(digitLengths),
                           [&](std::size_t length) { return length == digitLength_; });
    if (style.WritesSeparators()) {
      const char32_t separator = style.Separator();
      CharT units[4];
      separatorLength_ = EncodeInto<CharT>(std::u32string_view(&separator, 1), units);
    }
  }

  // The text of `value`, from ReferenceUnits, and where each of its digits
  // lies in it.
  template <typename Int>
  void Start(Int value) {
    length_ = ReferenceUnits(style_, value, text_);
    negative_ = value < 0;
    auto magnitude = static_cast<std::uint64_t>(value);
    if (negative_) magnitude = 0 - magnitude;
    digitCount_ = 0;
    do {
      digits_[digitCount_++] = static_cast<unsigned char>(magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    const std::uint32_t mask = separatorLength_ != 0 ? SeparatorMasks(style_.Grouping())[digitCount_] : 0;
    // The digits and separators take the text's end; the sign its front.
    std::size_t at = length_ - static_cast<std::size_t>(digitCount_) * digitLength_ -
                     static_cast<std::size_t>(std::popcount(mask)) * separatorLength_;
    for (int place = digitCount_ - 1; place >= 0; --place) {
      offsets_[place] = at;
      at += digitLength_;
      if ((mask >> place & 1) != 0) at += separatorLength_;
    }
  }

  // From the text of value - step to that of `value`.
  template <typename Int>
  void Advance(Int value, std::uint64_t step) {
    if (!inPlace_ || (negative_ && !(value < 0))) return Start(value);
    // A step of one that changes the last digit alone, nine times in ten.
    if (step == 1) {
      const unsigned last = digits_[0];
      if (!negative_ && last != 9) return Put(0, static_cast<int>(last + 1));
      // (-1 to 0 has started again above.)
      if (negative_ && last != 0) return Put(0, static_cast<int>(last - 1));
    }
    int place = 0;
    unsigned carry = 0;
    if (!negative_) {
      // value - step >= 0: a magnitude step more, carried digit by digit.
      for (; step != 0 || carry != 0; ++place, step /= 10) {
        if (place == digitCount_) return Start(value);
        const auto sum = static_cast<unsigned>(digits_[place] + step % 10 + carry);
        carry = sum / 10;
        if (sum != digits_[place]) Put(place, static_cast<int>(sum % 10));
      }
    } else {
      // value - step < 0 and value < 0: a magnitude step less, borrowed
      // digit by digit.
      for (; step != 0 || carry != 0; ++place, step /= 10) {
        const auto subtrahend = static_cast<int>(step % 10 + carry);
        const int difference = digits_[place] - subtrahend;
        carry = difference < 0 ? 1U : 0U;
        if (subtrahend != 0) Put(place, difference + (difference < 0 ? 10 : 0));
      }
      if (digits_[digitCount_ - 1] == 0) return Start(value);
    }
  }

  std::basic_string_view<CharT> Text() const { return {text_, length_}; }

 private:
  // One digit's units, copied unit by unit: a digit is at most four.
  void Put(int place, int digit) {
    digits_[place] = static_cast<unsigned char>(digit);
    CharT* at = text_ + offsets_[place];
    const CharT* units = digitUnits_[digit];
    switch (digitLength_) {
      case 4: at[3] = units[3]; [[fallthrough]];
      case 3: at[2] = units[2]; [[fallthrough]];
      case 2: at[1] = units[1]; [[fallthrough]];
      default: at[0] = units[0];
    }
  }

  const grouping::Style& style_;
  CharT digitUnits_[10][4] = {};
  std::size_t digitLength_ = 0;
  bool inPlace_ = false;
  std::size_t separatorLength_ = 0;

  CharT text_[kMaxReferenceLength * 4] = {};
  std::size_t length_ = 0;
  bool negative_ = false;
  int digitCount_ = 0;
  unsigned char digits_[kMaxDigitCount] = {};
  std::size_t offsets_[kMaxDigitCount] = {};
};

}  // namespace testref
