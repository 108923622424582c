// A formatter of amounts of money in one currency form (currency.h): the
// amount grouped in the form's number style, at the form's fraction digits,
// inside the text of its positive or negative pattern.
// Stable interface.
//
//   static constexpr grouping::MoneyFormatter<char> kDollars(grouping::Currency(U"$"));
//   kDollars.ToString(grouping::Scaled(-123456789, 2));  // "-$1,234,567.89"
//   kDollars.ToString(grouping::Scaled(12345, 4));       // "$1.23": rounded to the form's digits
//   kDollars.ToString(1234.5);                           // "$1,234.50"
//
// Amounts: Scaled (exact: rounded by the form's rounding where it has more
// fraction digits than the form, extended with zeros where it has fewer),
// float and double (rounded from their exact binary values to the form's
// digits by its rounding), and Fixed (at its own digits and rounding, which
// the caller chose). An integer is refused at compile time: whether 1999 is
// cents or whole units is not known; say it with Scaled(1999, 2) or
// Scaled(1999, 0).
//
// The sign: a negative amount is written in the negative pattern, also when
// it rounds to zero (-$0.00, as strfmon and printf write it), a double by
// its sign bit; a NaN in the positive pattern, infinities as the number
// style's texts in the pattern of their sign.
//
// The doors are the formatter's: Write (room for BufferLength<V>() units,
// never more than kBufferLengthForAnyForm<V>), the bounded Write into a
// range or a span, FormatTo, AppendTo and ToString, and WriteColumn for a
// column of amounts, as the column writer writes one (batch.h). None allocates but the
// string doors, none throws but through the string's allocator or the
// iterator, and threads may share one formatter. Like a Formatter it holds
// tables of about 37 KB: make it once, in static storage or on the heap.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "grouping/batch_options.h"
#include "grouping/concepts.h"
#include "grouping/currency.h"
#include "grouping/decimal.h"
#include "grouping/detail/column_writer.h"
#include "grouping/detail/compiler.h"
#include "grouping/detail/decimal_writers.h"
#include "grouping/detail/exact_copy.h"
#include "grouping/detail/money_affixes.h"
#include "grouping/detail/put_units.h"
#include "grouping/detail/rounding.h"
#include "grouping/detail/unicode.h"
#include "grouping/formatter.h"
#include "grouping/write_result.h"

namespace grouping {

namespace detail {
template <typename V>
concept Amount = kIsScaled<V> || kIsFixed<V> || FloatingPoint<V>;
struct MoneyAccess;
}  // namespace detail

template <CodeUnit CharT>
class MoneyFormatter {
 public:
  using CharType = CharT;

  // Units of the text before or after the amount: a pattern's 15 code
  // points besides "#", the symbol's 16 among them.
  static constexpr std::size_t kAffixUnits = detail::kMoneyAffixUnits<CharT>;

  // Room for the zeros (and their fraction separators) that an amount with
  // fewer fraction digits than the form's gets after its own text.
  static constexpr std::size_t kZerosUnits = 2 * (Currency::kMaxFractionDigits + 1) * detail::kMaxUnitsPerScalar<CharT>;

  // Room that Write needs for an amount of type V, whatever the form.
  template <typename V>
  requires Writable<V>
  static constexpr std::size_t kBufferLengthForAnyForm =
      2 * kAffixUnits + Formatter<CharT>::template kBufferLengthForAnyStyle<V> + kZerosUnits;

  constexpr explicit MoneyFormatter(const Currency& currency) noexcept
      : number_(currency.NumberStyle()),
        currency_(currency),
        positive_(Affixes::Of(currency.PositivePattern(), currency.Symbol())),
        negative_(Affixes::Of(currency.NegativePattern(), currency.Symbol())),
        zero_(currency.NumberStyle().ZeroDigit()),
        decimalSeparator_(currency.NumberStyle().DecimalSeparator()),
        fractionSeparator_(currency.NumberStyle().FractionGroupSize() != 0
                               ? detail::EncodedScalar<CharT>(currency.NumberStyle().FractionSeparator())
                               : detail::EncodedScalar<CharT>()) {}

  constexpr const Currency& GetCurrency() const noexcept { return currency_; }

  // Room that Write needs for an amount of type V in this form.
  template <typename V>
  requires Writable<V>
  constexpr std::size_t BufferLength() const noexcept {
    return positive_.Longest(negative_) + number_.template BufferLength<V>() + kZerosUnits;
  }

  // The longest text of an amount of type V in this form, or more: an
  // amount with fewer fraction digits than the form's gets zeros.
  template <typename V>
  requires Writable<V>
  constexpr std::size_t MaxTextLength() const noexcept {
    return positive_.Longest(negative_) + number_.template MaxTextLength<V>() + kZerosUnits;
  }

  // Units that always hold a column of `count` amounts of type V with
  // `betweenLength` units between two of them, as BatchWriter::RoomFor.
  template <typename V>
  requires Writable<V>
  constexpr std::size_t RoomFor(std::size_t count, std::size_t betweenLength = 0) const noexcept {
    return detail::ColumnRoom(count, MaxTextLength<V>(), betweenLength);
  }

  // A column of amounts into `room`, as BatchWriter::Write writes one (the
  // options' `between` and ends, whole texts while they fit and
  // value_too_large when one does not), each text Write's.
  template <typename V>
  requires Writable<V> BatchResult<CharT> WriteColumn(std::span<const V> amounts, std::span<CharT> room,
                                                      const BatchOptions<CharT>& options = {})
  const noexcept {
    static_assert(detail::Amount<V>,
                  "MoneyFormatter: an integer is not an amount, since it does not say whether it "
                  "counts cents or whole units: write Scaled(units, 2) for cents");
    CharT* const first = room.data();
    if (!options.ends.empty() && options.ends.size() < amounts.size()) return {first, 0, std::errc::invalid_argument};
    return detail::WriteColumnFrom<kBufferLengthForAnyForm<V>>(*this, amounts, first, first + room.size(), first, 0,
                                                               options);
  }

  // The same for any contiguous range of amounts (a vector, an array).
  template <std::ranges::contiguous_range Amounts, typename Room>
  requires Writable<std::ranges::range_value_t<Amounts>> && std::convertible_to<Room&&, std::span<CharT>>
      BatchResult<CharT> WriteColumn(const Amounts& amounts, Room&& room, const BatchOptions<CharT>& options = {})
  const noexcept {
    using V = std::ranges::range_value_t<Amounts>;
    return WriteColumn(std::span<const V>(std::ranges::data(amounts), std::ranges::size(amounts)),
                       std::span<CharT>(std::forward<Room>(room)), options);
  }

  // Writes the amount's text at `out`, which has room for BufferLength<V>()
  // units, and returns its end; it may store behind that end, within the
  // room. A pointer only: an array takes the overload below.
  template <std::same_as<CharT*> Out, typename V>
  requires Writable<V> GROUPING_ALWAYS_INLINE CharT* Write(Out out, V amount) const noexcept {
    static_assert(detail::Amount<V>,
                  "MoneyFormatter: an integer is not an amount, since it does not say whether it counts cents or "
                  "whole units: write Scaled(units, 2) for cents, Scaled(units, 0) for whole units");
    return WriteAt(out, amount, currency_.FractionDigits());
  }

  // An array: with the room of any form's longest text, the write above;
  // shorter, the bounded write into the whole array, and its result.
  template <std::size_t N, typename V>
  requires Writable<V> GROUPING_ALWAYS_INLINE auto Write(CharT (&buffer)[N], V amount) const noexcept {
    if constexpr (N >= kBufferLengthForAnyForm<V>) {
      return Write(static_cast<CharT*>(buffer), amount);
    } else {
      return Write(static_cast<CharT*>(buffer), buffer + N, amount);
    }
  }

  // Exactly the text into [first, last), in std::to_chars' convention.
  template <typename V>
  requires Writable<V> WriteResult<CharT> Write(CharT* first, CharT* last, V amount)
  const noexcept {
    CharT text[kBufferLengthForAnyForm<V>];
    const auto length = static_cast<std::size_t>(Write(static_cast<CharT*>(text), amount) - text);
    if (length > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    detail::CopyExact(first, text, length);
    return {first + length, std::errc{}};
  }

  template <typename V>
  requires Writable<V> WriteResult<CharT> Write(std::span<CharT> room, V amount)
  const noexcept { return Write(room.data(), room.data() + room.size(), amount); }

  template <std::output_iterator<const CharT&> Out, typename V>
  requires Writable<V> Out FormatTo(Out out, V amount)
  const {
    static_assert(detail::StoresUnitsOfSize<Out, sizeof(CharT)>,
                  "FormatTo: the iterator stores code units of another size than this formatter writes; each unit "
                  "would be converted on its own, which is not a conversion of the text: use a formatter of the "
                  "iterator's code unit type");
    CharT text[kBufferLengthForAnyForm<V>];
    return detail::PutUnits(out, text, static_cast<std::size_t>(Write(static_cast<CharT*>(text), amount) - text));
  }

  template <typename Traits, typename Allocator, typename V>
  requires Writable<V>
  void AppendTo(std::basic_string<CharT, Traits, Allocator>& string, V amount) const {
    CharT text[kBufferLengthForAnyForm<V>];
    string.append(text, static_cast<std::size_t>(Write(static_cast<CharT*>(text), amount) - text));
  }

  template <typename V>
  requires Writable<V> std::basic_string<CharT> ToString(V amount)
  const {
    CharT text[kBufferLengthForAnyForm<V>];
    return std::basic_string<CharT>(text, Write(static_cast<CharT*>(text), amount));
  }

 private:
  // The format strings' precision writes at other digits than the form's.
  friend struct detail::MoneyAccess;

  // The amount at `digits` fraction digits (0 to Currency::kMaxFractionDigits),
  // a Fixed at its own.
  template <typename V>
  GROUPING_ALWAYS_INLINE CharT* WriteAt(CharT* out, V amount, int digits) const noexcept {
    if constexpr (detail::kIsScaled<V>) {
      return WriteScaled(out, amount, digits);
    } else if constexpr (detail::kIsFixed<V>) {
      return WriteDouble(out, static_cast<double>(amount.Value()), amount.FractionDigits(), amount.GetRounding());
    } else {
      return WriteDouble(out, static_cast<double>(amount), digits, currency_.GetRounding());
    }
  }

  using Affix = detail::MoneyAffix<CharT>;
  using Affixes = detail::MoneyAffixes<CharT>;

  // An affix at `out`: 16 bytes in one copy where it fits them, as it does
  // for nearly every form, and nothing for an empty one.
  GROUPING_ALWAYS_INLINE static CharT* Put(CharT* out, const Affix& affix) noexcept {
    constexpr std::size_t kQuick = 16 / sizeof(CharT);
    // (Most forms have one empty affix: the symbol and the sign on one side.)
    if (affix.length == 0) return out;
    if (affix.length <= kQuick) [[likely]] {
      std::memcpy(out, affix.units, 16);
      // The lengths of most affixes as constants: the stores of the text
      // after it then wait on these branches' prediction, not on the
      // length's load (about 15% of a cents amount's time).
      if (affix.length == 1) return out + 1;
      if (affix.length == 2) return out + 2;
      if (affix.length == 3) return out + 3;
      if (affix.length == 4) return out + 4;
    } else {
      std::memcpy(out, affix.units, affix.length * sizeof(CharT));
    }
    return out + affix.length;
  }

  template <Integer Int>
  GROUPING_ALWAYS_INLINE CharT* WriteScaled(CharT* out, Scaled<Int> amount, int digits) const noexcept {
    using Unsigned = std::make_unsigned_t<Int>;
    bool negative = false;
    if constexpr (std::is_signed_v<Int>) negative = amount.Units() < 0;
    const auto units = static_cast<Unsigned>(amount.Units());
    const std::uint64_t magnitude = negative ? static_cast<Unsigned>(Unsigned{0} - units) : units;
    const Affixes& affixes = negative ? negative_ : positive_;
    const int own = amount.FractionDigits();
    out = Put(out, affixes.prefix);
    // The units at the digits written: rounded off where the amount has
    // more than the form, extended with zeros after the text where fewer.
    std::uint64_t written = magnitude;
    int at = own;
    if (own > digits) [[unlikely]] {
      written =
          detail::RoundOffDigits(magnitude, detail::kPowersOfTen[own - digits], currency_.GetRounding(), negative);
      at = digits;
    }
    // Cents, the common case, written by the cents' own writer: their
    // digits known where the write is made, as for Scaled(units, 2).
    const auto& zeros = detail::kScaledZeros.at;
    if (at == 2) [[likely]] {
      out = number_.Write(out, zeros[2].WithUnits(written));
    } else {
      out = number_.Write(out, zeros[at].WithUnits(written));
    }
    if (at < digits) [[unlikely]] {
      if (at == 0) out = PutUnits(out, decimalSeparator_);
      const int size = currency_.NumberStyle().FractionGroupSize();
      for (int i = at; i < digits; ++i) {
        if (size != 0 && i != 0 && i % size == 0) out = PutUnits(out, fractionSeparator_);
        out = PutUnits(out, zero_);
      }
    }
    return Put(out, affixes.suffix);
  }

  CharT* WriteDouble(CharT* out, double value, int digits, Rounding rounding) const noexcept {
    const bool negative = std::signbit(value) && !std::isnan(value);
    const Affixes& affixes = negative ? negative_ : positive_;
    out = Put(out, affixes.prefix);
    // The magnitude, rounded as the value of its sign is.
    out = number_.Write(out, Fixed<double>(std::fabs(value), digits, negative ? detail::Mirrored(rounding) : rounding));
    return Put(out, affixes.suffix);
  }

  static CharT* PutUnits(CharT* out, const detail::EncodedScalar<CharT>& scalar) noexcept {
    for (std::size_t i = 0; i < scalar.length; ++i) out[i] = scalar.units[i];
    return out + scalar.length;
  }

  Formatter<CharT> number_;
  Currency currency_;
  Affixes positive_;
  Affixes negative_;
  detail::EncodedScalar<CharT> zero_;
  detail::EncodedScalar<CharT> decimalSeparator_;
  detail::EncodedScalar<CharT> fractionSeparator_;
};

}  // namespace grouping
