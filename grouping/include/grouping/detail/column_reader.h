// The column reader's rules that no path changes: which `between` a
// delimited column may be split at without guessing, and the search for the
// next `between` one unit at a time (the scalar path, and the vector path's
// last units).
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "grouping/detail/compiler.h"
#include "grouping/detail/parse_tables.h"
#include "grouping/detail/unicode.h"
#include "grouping/style.h"

namespace grouping::detail {

// What a column's texts may hold besides integers' digits, separators and
// signs: a decimal separator and a grouped fraction's separator (Scaled),
// and also the texts of infinity and NaN and an exponent (floating point).
enum class ColumnTexts : std::uint8_t { Integers, Fixed, Floating };

// Whether a text the reader reads may hold `between`, or a text followed by
// `between` may hold it starting inside the text: then splitting at its
// first occurrence could cut a text in two, and the reader refuses it.
//
// A text is made of the code points below. An occurrence of `between` that
// starts inside a text starts at some unit of one of them, so `between` is
// safe when, for every such code point and every unit of it, `between` does
// not start with the code point's units from there on (or is not a prefix
// of them). One exception keeps a list's ", " usable with a "," separator:
// a code point that stands in a text only between two digits (a group
// separator, the decimal separator, a fraction's separator, which a digit
// always follows in a text either mode reads) may start `between` when the
// unit after it in `between` starts no digit.
template <typename CharT>
class BetweenCheck {
 public:
  BetweenCheck(const Style& style, bool lenient, ColumnTexts texts) noexcept
      : style_(style), lenient_(lenient), texts_(texts) {}

  bool Ambiguous(std::basic_string_view<CharT> between) const noexcept {
    if (between.empty()) return true;
    bool ambiguous = false;
    ForEachCodePoint([&](char32_t c, bool betweenDigits) {
      if (!ambiguous) ambiguous = OverlapsAt(between, EncodedScalar<CharT>(c), betweenDigits && OnlyBetweenDigits(c));
    });
    return ambiguous;
  }

 private:
  // Calls f(c, betweenDigits) for every code point a text may hold:
  // betweenDigits for the separators that stand only between digits.
  template <typename F>
  void ForEachCodePoint(F&& f) const noexcept {
    ForEachDigit([&](char32_t c) { f(c, false); });
    if (style_.WritesSeparators()) {
      f(style_.Separator(), true);
      if (lenient_)
        for (char32_t c : ParseTables<CharT>::kSwappedSeparators) f(c, true);
    }
    ForEachOther([&](char32_t c) { f(c, false); });
    if (texts_ != ColumnTexts::Integers) {
      f(style_.DecimalSeparator(), texts_ == ColumnTexts::Fixed);
      if (style_.FractionGroupSize() != 0) f(style_.FractionSeparator(), texts_ == ColumnTexts::Fixed);
    }
  }

  template <typename F>
  void ForEachDigit(F&& f) const noexcept {
    for (char32_t d = 0; d < 10; ++d) {
      f(style_.ZeroDigit() + d);
      if (lenient_) f(U'0' + d);
    }
  }

  // The signs, white space and marks (lenient), and floating point's texts.
  template <typename F>
  void ForEachOther(F&& f) const noexcept {
    for (char32_t c : style_.MinusSign()) f(c);
    if (lenient_) {
      for (char32_t c : ParseTables<CharT>::kSwappedMinusSigns) f(c);
      for (char32_t c : ParseTables<CharT>::kDirectionMarks) f(c);
      for (char32_t c : {U'+', U' ', U'\t'}) f(c);
    }
    if (texts_ == ColumnTexts::Floating) {
      for (std::u32string_view text : {style_.Infinity(), style_.NegativeInfinity(), style_.NaN()})
        for (char32_t c : text) f(c);
      for (char32_t c : {U'e', U'E', U'+', U'-'}) f(c);
    }
  }

  // A separator that is also a digit, a sign, a mark or white space may
  // stand elsewhere, or end a text.
  bool OnlyBetweenDigits(char32_t separator) const noexcept {
    bool elsewhere = false;
    const auto same = [&](char32_t c) { elsewhere = elsewhere || c == separator; };
    ForEachDigit(same);
    ForEachOther(same);
    return !elsewhere;
  }

  // Whether `unit` is the first unit of a digit a text may hold.
  bool StartsDigit(CharT unit) const noexcept {
    bool starts = false;
    ForEachDigit([&](char32_t c) { starts = starts || EncodedScalar<CharT>(c).units[0] == unit; });
    return starts;
  }

  bool OverlapsAt(std::basic_string_view<CharT> between, const EncodedScalar<CharT>& c,
                  bool digitFollows) const noexcept {
    for (std::size_t from = 0; from < c.length; ++from) {
      const std::size_t rest = c.length - from;
      const std::size_t compared = between.size() < rest ? between.size() : rest;
      bool same = true;
      for (std::size_t i = 0; i < compared; ++i) same = same && between[i] == c.units[from + i];
      if (!same) continue;
      if (between.size() <= rest) return true;  // within the code point
      // `between` goes on past the code point, into what follows it in the
      // text: unknown, but for a separator, a digit.
      if (from != 0 || !digitFollows || StartsDigit(between[rest])) return true;
    }
    return false;
  }

  const Style& style_;
  bool lenient_;
  ColumnTexts texts_;
};

// The first occurrence of `between` (not empty) in [p, last), or last.
template <typename CharT>
GROUPING_ALWAYS_INLINE const CharT* FindBetween(const CharT* p, const CharT* last,
                                                std::basic_string_view<CharT> between) noexcept {
  const std::size_t length = between.size();
  while (static_cast<std::size_t>(last - p) >= length) {
    // The first unit by the standard library's search (memchr for bytes).
    p = std::char_traits<CharT>::find(p, static_cast<std::size_t>(last - p) - length + 1, between[0]);
    if (p == nullptr) return last;
    std::size_t i = 1;
    while (i < length && p[i] == between[i]) ++i;
    if (i == length) return p;
    ++p;
  }
  return last;
}

// The next `between` of a line, a unit at a time.
template <typename CharT>
class BetweenFinder {
 public:
  BetweenFinder(const CharT* last, std::basic_string_view<CharT> between) noexcept : last_(last), between_(between) {}
  GROUPING_ALWAYS_INLINE const CharT* Next(const CharT* from) const noexcept {
    return FindBetween(from, last_, between_);
  }

 private:
  const CharT* last_;
  std::basic_string_view<CharT> between_;
};

}  // namespace grouping::detail
