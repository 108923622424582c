// Reading amounts of money back in their currency form (currency.h).
// Stable interface.
//
//   static constexpr grouping::MoneyParser<char> kDollars(grouping::Currency(U"$"));
//   grouping::Scaled<std::int64_t> cents(0, 2);
//   kDollars.Parse(std::string_view("-$1,234.50"), cents);  // cents.Units() == -123450
//
// The conventions are the number parser's (parse.h): the whole range is the
// amount, {last, std::errc{}} on success, std::errc::invalid_argument with
// `ptr` at the first unit that does not belong there (or `last` where the
// text stops too soon), std::errc::result_out_of_range where the amount
// does not fit the value's type or scale; on any error the value is left
// as it was. The value keeps its fraction digits: an amount with more
// digits than it holds is refused, never rounded ("$1.25" into a Scaled of
// one digit), one with fewer is exact ("$1.20" into one digit is 12).
//
// Strict parsing (ParseMode::Strict) reads exactly what the form's
// MoneyFormatter writes: the positive or the negative pattern's text, the
// symbol in it, and between them the amount as the number style's strict
// parser reads it, at the form's fraction digits, without a sign of its
// own. "-$0.00", which the formatter writes for a negative amount that
// rounds to zero, is 0.
//
// Lenient parsing (ParseMode::Lenient) also reads, within the number
// parser's lenient rules for the amount itself (ASCII digits, no or other
// separators, 1 to the value's fraction digits):
// - spaces, tabs, U+00A0 and U+202F around the pieces below;
// - the symbol or the form's ISO code, or neither, before or after the
//   amount (once);
// - a negative amount as "-" or U+2212 before or after the amount or the
//   symbol, or in parentheses around the whole; "+" before a positive one.
// Two signs, a sign with parentheses, two symbols, text between the pieces
// and a symbol of another currency are refused.
//
// A parser holds its form's texts and a number parser (a few hundred
// bytes); it never allocates or throws, and threads may share one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "grouping/concepts.h"
#include "grouping/currency.h"
#include "grouping/decimal.h"
#include "grouping/detail/decimal_writers.h"
#include "grouping/detail/money_affixes.h"
#include "grouping/detail/unicode.h"
#include "grouping/parse.h"

namespace grouping {

template <CodeUnit CharT>
class MoneyParser {
 public:
  using CharType = CharT;

  constexpr explicit MoneyParser(const Currency& currency, ParseMode mode = ParseMode::Strict) noexcept
      : number_(currency.NumberStyle(), mode),
        positive_(Affixes::Of(currency.PositivePattern(), currency.Symbol())),
        negative_(Affixes::Of(currency.NegativePattern(), currency.Symbol())),
        symbol_(Affixes::Of(U"\u00A4", currency.Symbol()).prefix),
        code_(Affixes::Of(currency.IsoCode(), U"").prefix),
        zero_(currency.NumberStyle().ZeroDigit()),
        decimalSeparator_(currency.NumberStyle().DecimalSeparator()),
        fractionSeparator_(currency.NumberStyle().FractionGroupSize() != 0
                               ? detail::EncodedScalar<CharT>(currency.NumberStyle().FractionSeparator())
                               : detail::EncodedScalar<CharT>()),
        currency_(currency),
        mode_(mode) {}

  constexpr const Currency& GetCurrency() const noexcept { return currency_; }
  constexpr ParseMode Mode() const noexcept { return mode_; }

  template <Integer Int>
  ParseResult<CharT> Parse(const CharT* first, const CharT* last, Scaled<Int>& amount) const noexcept {
    Read read = ReadForm(first, last, amount.FractionDigits());
    if (!read.ok && mode_ == ParseMode::Lenient) read = ReadLenient(first, last, amount.FractionDigits());
    if (!read.ok) return {read.error, std::errc::invalid_argument};
    if (read.outOfRange) return {last, std::errc::result_out_of_range};
    using Unsigned = std::make_unsigned_t<Int>;
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (read.negative && read.magnitude != 0) {
      if constexpr (std::is_unsigned_v<Int>) {
        return {last, std::errc::result_out_of_range};
      } else {
        if (read.magnitude > kMost + 1) return {last, std::errc::result_out_of_range};
        amount = amount.WithUnits(
            static_cast<Int>(static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(read.magnitude))));
      }
    } else {
      if (read.magnitude > kMost) return {last, std::errc::result_out_of_range};
      amount = amount.WithUnits(static_cast<Int>(read.magnitude));
    }
    return {last, std::errc{}};
  }

  template <Integer Int>
  ParseResult<CharT> Parse(std::basic_string_view<CharT> text, Scaled<Int>& amount) const noexcept {
    return Parse(text.data(), text.data() + text.size(), amount);
  }

 private:
  using Affix = detail::MoneyAffix<CharT>;
  using Affixes = detail::MoneyAffixes<CharT>;

  struct Read {
    bool ok = false;
    const CharT* error = nullptr;
    std::uint64_t magnitude = 0;
    bool negative = false;
    bool outOfRange = false;
  };

  // Where [first, last) stops matching `affix` from its front, or null when
  // it matches whole.
  static constexpr const CharT* MismatchFront(const CharT* first, const CharT* last, const Affix& affix) noexcept {
    for (std::size_t i = 0; i < affix.length; ++i)
      if (first + i == last || first[i] != affix.units[i]) return first + i;
    return nullptr;
  }

  // (An affix, or one scalar value's units.)
  template <typename Text>
  static constexpr bool EndsWith(const CharT* first, const CharT* last, const Text& affix) noexcept {
    if (affix.length == 0 || static_cast<std::size_t>(last - first) < affix.length) return false;
    const CharT* at = last - affix.length;
    for (std::size_t i = 0; i < affix.length; ++i)
      if (at[i] != affix.units[i]) return false;
    return true;
  }

  static constexpr bool StartsWith(const CharT* first, const CharT* last, const Affix& affix) noexcept {
    return affix.length > 0 && MismatchFront(first, last, affix) == nullptr;
  }

  // The units of one scalar value, and whether they start or end a range.
  struct Scalar {
    CharT units[detail::kMaxUnitsPerScalar<CharT>] = {};
    std::size_t length = 0;
    explicit constexpr Scalar(char32_t c) noexcept : length(detail::EncodeScalar(c, units)) {}
  };

  static constexpr bool TakeFront(const CharT*& first, const CharT* last, char32_t c) noexcept {
    const Scalar scalar(c);
    if (static_cast<std::size_t>(last - first) < scalar.length) return false;
    for (std::size_t i = 0; i < scalar.length; ++i)
      if (first[i] != scalar.units[i]) return false;
    first += scalar.length;
    return true;
  }

  static constexpr bool TakeBack(const CharT* first, const CharT*& last, char32_t c) noexcept {
    const Scalar scalar(c);
    if (static_cast<std::size_t>(last - first) < scalar.length) return false;
    const CharT* at = last - scalar.length;
    for (std::size_t i = 0; i < scalar.length; ++i)
      if (at[i] != scalar.units[i]) return false;
    last = at;
    return true;
  }

  static constexpr void TrimSpaces(const CharT*& first, const CharT*& last) noexcept {
    bool taken = true;
    while (taken) {
      taken = false;
      for (const char32_t c : {U' ', U'\t', U'\u00A0', U'\u202F'}) taken = taken || TakeFront(first, last, c);
    }
    taken = true;
    while (taken) {
      taken = false;
      for (const char32_t c : {U' ', U'\t', U'\u00A0', U'\u202F'}) taken = taken || TakeBack(first, last, c);
    }
  }

  // The magnitude of the amount in [first, last), which has no sign, at
  // `digits` fraction digits.
  Read ReadAmount(const CharT* first, const CharT* last, int digits, bool negative) const noexcept {
    Read read;
    Scaled<std::uint64_t> value = detail::kScaledZeros.at[digits];
    const ParseResult<CharT> result = number_.Parse(first, last, value);
    if (result.ec == std::errc::invalid_argument) {
      read.error = result.ptr;
      return read;
    }
    read.ok = true;
    read.negative = negative;
    read.outOfRange = result.ec == std::errc::result_out_of_range;
    read.magnitude = value.Units();
    return read;
  }

  // The amount in [begin, end) at the value's digits: read at the form's
  // digits where it has more (those past the value's must be zeros), and
  // leniently then at the value's where that fails.
  Read ReadAt(const CharT* begin, const CharT* end, int valueDigits, bool negative) const noexcept {
    const int form = currency_.FractionDigits();
    if (mode_ == ParseMode::Lenient) {
      if (form <= valueDigits) return ReadAmount(begin, end, valueDigits, negative);
      // The form's digits first: where the decimal separator is also the
      // thousands separator, the text is read as the form writes it.
      Read atForm = ReadAmount(begin, end, form, negative);
      if (atForm.ok && atForm.outOfRange)
        atForm = DroppingZeros(begin, end, form, valueDigits, negative);
      else if (atForm.ok)
        Rescale(atForm, form, valueDigits, end);
      if (atForm.ok) return atForm;
      const Read read = ReadAmount(begin, end, valueDigits, negative);
      return read.ok ? read : atForm;
    }
    Read read = ReadAmount(begin, end, form, negative);
    if (!read.ok) return read;
    if (read.outOfRange && form > valueDigits) return DroppingZeros(begin, end, form, valueDigits, negative);
    Rescale(read, form, valueDigits, end);
    return read;
  }

  // An amount whose units at the form's digits pass 64 bits, where the
  // value holds fewer: the digits past the value's must be zeros, and are
  // cut off the text (with any fraction separators among them, and the
  // decimal separator where the value has no fraction) before it is read.
  Read DroppingZeros(const CharT* begin, const CharT* end, int form, int valueDigits, bool negative) const noexcept {
    const CharT* cut = end;
    for (int i = 0; i < form - valueDigits; ++i) {
      if (i > 0 && EndsWith(begin, cut, fractionSeparator_)) cut -= fractionSeparator_.length;
      if (!EndsWith(begin, cut, zero_)) {
        Read refused;
        refused.error = cut - zero_.length;
        return refused;
      }
      cut -= zero_.length;
    }
    if (EndsWith(begin, cut, fractionSeparator_)) cut -= fractionSeparator_.length;
    if (valueDigits == 0 && EndsWith(begin, cut, decimalSeparator_)) cut -= decimalSeparator_.length;
    return ReadAmount(begin, cut, valueDigits, negative);
  }

  // The form's own texts: the positive or the negative pattern's, with the
  // amount between them.
  Read ReadForm(const CharT* first, const CharT* last, int valueDigits) const noexcept {
    const CharT* furthest = first;
    // The longer pattern first: where one's text is the other's with more
    // around it ("# " and "#"), the lenient amount would also take the
    // shorter's, spaces and all.
    const std::size_t negativeLength = std::size_t{negative_.prefix.length} + negative_.suffix.length;
    const std::size_t positiveLength = std::size_t{positive_.prefix.length} + positive_.suffix.length;
    const bool negativeFirst = negativeLength >= positiveLength;
    for (const bool negative : {negativeFirst, !negativeFirst}) {
      const Affixes& affixes = negative ? negative_ : positive_;
      const CharT* mismatch = MismatchFront(first, last, affixes.prefix);
      if (mismatch != nullptr) {
        if (mismatch > furthest) furthest = mismatch;
        continue;
      }
      const CharT* begin = first + affixes.prefix.length;
      if (affixes.suffix.length > 0 && !EndsWith(begin, last, affixes.suffix)) {
        if (last > furthest) furthest = last;
        continue;
      }
      const CharT* end = last - affixes.suffix.length;
      if (!StartsWithDigit(begin, end)) {
        if (begin > furthest) furthest = begin;
        continue;
      }
      const Read read = ReadAt(begin, end, valueDigits, negative);
      if (!read.ok) {
        if (read.error > furthest) furthest = read.error;
        continue;
      }
      return read;
    }
    Read failed;
    failed.error = furthest;
    return failed;
  }

  // The amount, read at `formDigits`, at the value's: more digits multiply
  // it, fewer must drop only zeros.
  void Rescale(Read& read, int formDigits, int valueDigits, const CharT* end) const noexcept {
    if (read.outOfRange || formDigits == valueDigits) return;
    if (valueDigits > formDigits) {
      const std::uint64_t scale = detail::kPowersOfTen[valueDigits - formDigits];
      if (read.magnitude > std::numeric_limits<std::uint64_t>::max() / scale) {
        read.outOfRange = true;
      } else {
        read.magnitude *= scale;
      }
      return;
    }
    // The digits past the value's must be zeros: the error is at the first
    // that is not (the fraction's digits are the amount's last units).
    const int dropped = formDigits - valueDigits;
    const std::uint64_t rest = read.magnitude % detail::kPowersOfTen[dropped];
    if (rest == 0) {
      read.magnitude /= detail::kPowersOfTen[dropped];
      return;
    }
    int place = 0;  // of the dropped digits, from the left
    while (rest / detail::kPowersOfTen[dropped - 1 - place] % 10 == 0) ++place;
    read.ok = false;
    read.error = end - static_cast<std::ptrdiff_t>(dropped - place) * zero_.length;
  }

  // Whether the range starts with a decimal digit (of any script).
  static constexpr bool StartsWithDigit(const CharT* first, const CharT* last) noexcept {
    if (first == nullptr || first == last) return false;
    char32_t c = 0;
    if constexpr (sizeof(CharT) == 1) {
      const auto lead = static_cast<unsigned char>(*first);
      if (lead < 0x80) return lead >= '0' && lead <= '9';
      const int units = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (last - first < units) return false;
      c = lead & (0x7F >> units);
      for (int i = 1; i < units; ++i) c = c << 6 | (static_cast<unsigned char>(first[i]) & 0x3F);
    } else if constexpr (sizeof(CharT) == 2) {
      const auto lead = static_cast<char16_t>(*first);
      if (lead >= 0xD800 && lead <= 0xDBFF && last - first >= 2)
        c = 0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) + (static_cast<char16_t>(first[1]) - 0xDC00);
      else
        c = lead;
    } else {
      c = static_cast<char32_t>(*first);
    }
    return detail::IsDecimalDigit(c);
  }

  Read ReadLenient(const CharT* first, const CharT* last, int valueDigits) const noexcept {
    const CharT* begin = first;
    const CharT* end = last;
    TrimSpaces(begin, end);
    bool parentheses = false;
    bool signed_ = false;
    bool negative = false;
    bool symbol = false;
    Read refused;
    if (TakeFront(begin, end, U'(')) {
      if (!TakeBack(begin, end, U')')) {
        refused.error = last;
        return refused;
      }
      parentheses = true;
      negative = true;
      TrimSpaces(begin, end);
    }
    const auto takeSign = [&](bool front) {
      if (signed_ || parentheses) return false;
      for (const char32_t c : {U'-', U'\u2212', U'+'}) {
        if (c == U'+' && !front) continue;
        if (front ? TakeFront(begin, end, c) : TakeBack(begin, end, c)) {
          signed_ = true;
          negative = c != U'+';
          return true;
        }
      }
      return false;
    };
    const auto takeSymbol = [&](bool front) {
      if (symbol) return false;
      for (const Affix* text : {&symbol_, &code_}) {
        if (front ? StartsWith(begin, end, *text) : EndsWith(begin, end, *text)) {
          if (front)
            begin += text->length;
          else
            end -= text->length;
          symbol = true;
          return true;
        }
      }
      return false;
    };
    for (int i = 0; i < 2; ++i) {
      if (!takeSign(true) && !takeSymbol(true)) break;
      TrimSpaces(begin, end);
    }
    for (int i = 0; i < 2; ++i) {
      if (!takeSign(false) && !takeSymbol(false)) break;
      TrimSpaces(begin, end);
    }
    if (!StartsWithDigit(begin, end)) {
      refused.error = begin == end ? last : begin;
      return refused;
    }
    return ReadAt(begin, end, valueDigits, negative);
  }

  Parser<CharT> number_;
  Affixes positive_;
  Affixes negative_;
  Affix symbol_;
  Affix code_;
  detail::EncodedScalar<CharT> zero_;
  detail::EncodedScalar<CharT> decimalSeparator_;
  detail::EncodedScalar<CharT> fractionSeparator_;
  Currency currency_;
  ParseMode mode_;
};

}  // namespace grouping
