// The reference text of consecutive values at a few instructions each, for
// the proofs over every 32-bit value: a counter kept as the grouped text
// itself. Start writes a value's text by ReferenceUnits; Next goes on to
// the next value by changing the text's digits in place, the carry (or,
// for a negative value, the borrow) rippling from digit to digit past the
// separators, which keep their places while the digit count does. When the
// count, the sign or a digit's encoded length would change, Next starts
// again from ReferenceUnits.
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
    for (char32_t d = 0; d < 10; ++d) {
      const char32_t digit = style.ZeroDigit() + d;
      digitLengths_[d] = EncodeInto<CharT>(std::u32string_view(&digit, 1), digitUnits_[d]);
    }
    digitLength_ = digitLengths_[0];
    inPlace_ = std::all_of(std::begin(digitLengths_), std::end(digitLengths_),
                           [&](std::size_t length) { return length == digitLength_; });
    if (style.WritesSeparators()) {
      const char32_t separator = style.Separator();
      separatorLength_ = EncodeInto<CharT>(std::u32string_view(&separator, 1), separatorUnits_);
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

  // From the text of value - 1 to that of `value`.
  template <typename Int>
  void Next(Int value) {
    if (!inPlace_) return Start(value);
    int place = 0;
    if (!negative_) {
      // value - 1 >= 0: one more, carried past every 9.
      while (place < digitCount_ && digits_[place] == 9) Put(place++, 0);
      if (place == digitCount_) return Start(value);
      Put(place, digits_[place] + 1);
    } else {
      // value - 1 < 0: a magnitude one less, borrowed past every 0.
      while (digits_[place] == 0) Put(place++, 9);
      if (place == digitCount_ - 1 && digits_[place] == 1) return Start(value);
      Put(place, digits_[place] - 1);
    }
  }

  std::basic_string_view<CharT> Text() const { return {text_, length_}; }

 private:
  void Put(int place, int digit) {
    digits_[place] = static_cast<unsigned char>(digit);
    std::copy_n(digitUnits_[digit], digitLength_, text_ + offsets_[place]);
  }

  const grouping::Style& style_;
  CharT digitUnits_[10][4] = {};
  std::size_t digitLengths_[10] = {};
  std::size_t digitLength_ = 0;
  bool inPlace_ = false;
  CharT separatorUnits_[4] = {};
  std::size_t separatorLength_ = 0;

  CharT text_[kMaxReferenceLength * 4] = {};
  std::size_t length_ = 0;
  bool negative_ = false;
  int digitCount_ = 0;
  unsigned char digits_[kMaxDigitCount] = {};
  std::size_t offsets_[kMaxDigitCount] = {};
};

}  // namespace testref
