// A formatter prepared for one grouping style and one output encoding: its
// tables hold every digit group already in the output's code units, with the
// separator in front, so a conversion only splits the value and copies whole
// groups.
// Stable interface.
//
// This file holds the formatter's tables and the dispatch to the writer of
// its style's grouping form; the tables are built in detail/group_tables.h,
// the writers are in detail/group_writers.h and the room they need is
// derived in detail/room.h.
//
//   static constexpr grouping::Formatter<char> kPlain{};  // made at compile time
//   char buffer[grouping::Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>];
//   char* end = kPlain.Write(buffer, std::int64_t{-1234567});  // "-1,234,567"
//
// Output: UTF-8 (char, char8_t), UTF-16 (char16_t, and wchar_t where it has
// 16 bits), UTF-32 (char32_t, and wchar_t where it has 32 bits). Values: any
// integer type of up to 64 bits but bool and the character types, and the
// decimals of decimal.h (fixed-point values, float and double rounded to a
// number of fraction digits or in their shortest form).
//
// Write never allocates, never throws and changes nothing in the formatter,
// so any number of threads may share one. It copies every group as a whole
// block of kChunkUnits units and then moves on by the group's length, so it
// may store beyond the end it returns: it needs room for BufferLength<Int>()
// units (never more than kBufferLengthForAnyStyle<Int>), and what lies behind the
// returned end is undefined. An array shorter than kBufferLengthForAnyStyle
// is written within its extent, by the bounded write.
//
// The other doors copy exactly the text and store nothing else, so they
// need no more room than the text itself:
//
//   auto [ptr, ec] = kPlain.Write(first, last, value);  // std::to_chars' convention
//   kPlain.Write(std::span<char>(line), value);         // the same into a span
//   kPlain.FormatTo(std::back_inserter(units), value);  // any output iterator
//   kPlain.AppendTo(text, value);                       // a std::basic_string, grown once
//   std::string s = kPlain.ToString(value);
//
// Decimals go through the same doors, with the style's decimal separator
// and its texts of infinity and NaN:
//
//   kPlain.ToString(grouping::Scaled(123456789, 2));  // "1,234,567.89"
//   kPlain.ToString(grouping::Fixed(0.125, 2));       // "0.12": the exact value is a tie
//   kPlain.ToString(1e21);                            // "1,000,000,000,000,000,000,000"
//
// A formatter holds its tables (about 37 KB): make it once, in static storage
// or another long-lived place, and use it for every value.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <system_error>
#include <type_traits>

#include "grouping/concepts.h"
#include "grouping/decimal.h"
#include "grouping/detail/compiler.h"
#include "grouping/detail/decimal_tables.h"
#include "grouping/detail/decimal_writers.h"
#include "grouping/detail/exact_copy.h"
#include "grouping/detail/group_tables.h"
#include "grouping/detail/group_writers.h"
#include "grouping/detail/integer_digits.h"
#include "grouping/detail/put_units.h"
#include "grouping/detail/room.h"
#include "grouping/style.h"
#include "grouping/write_result.h"

namespace grouping {

template <CodeUnit CharT>
class Formatter {
 public:
  using CharType = CharT;

  // Units copied per piece of text: 16 bytes, which holds the longest sign,
  // or a separator and three digits, in any encoding.
  static constexpr std::size_t kChunkUnits = detail::kChunkUnits<CharT>;

  // Room that Write needs for a value of type V, whatever the style.
  template <Writable V>
  static constexpr std::size_t kBufferLengthForAnyStyle = detail::RoomForAnyStyleOf<CharT, V>();

  // The same bound under its first name.
  template <Integer Int>
  [[deprecated("use kBufferLengthForAnyStyle, or BufferLength<Int>() for one style")]] static constexpr std::size_t
      kBufferLength = kBufferLengthForAnyStyle<Int>;

  constexpr explicit Formatter(const Style& style = Style()) noexcept
      : tables_(style), decimals_(style), style_(style) {}

  // Named Get... because Style names the type.
  constexpr const Style& GetStyle() const noexcept { return style_; }

  // Room that Write needs for a value of type V in this style.
  template <Writable V>
  constexpr std::size_t BufferLength() const noexcept {
    if constexpr (Integer<V>) {
      return detail::RoomForStyle<CharT>(MaxTextLength<V>(), tables_.digitLength, detail::EndsWithPair(tables_.form));
    } else {
      return detail::RoomForDecimal<CharT>(MaxTextLength<V>());
    }
  }

  // The longest text of a value of type V in this style (for Scaled and
  // Fixed, whatever their fraction digits).
  template <Writable V>
  constexpr std::size_t MaxTextLength() const noexcept {
    if constexpr (Integer<V>) {
      return detail::MaxTextLength<V>(tables_.signLength, tables_.digitLength, tables_.separatorLength,
                                      style_.Grouping());
    } else {
      const detail::StyleUnits units{tables_.signLength,         tables_.digitLength,
                                     tables_.separatorLength,    decimals_.decimalSeparatorLength,
                                     decimals_.LongestSymbol(),  decimals_.fractionSeparatorLength,
                                     decimals_.fractionGroupSize};
      return detail::MaxValueTextLength<V>(units, style_.Grouping());
    }
  }

  // Writes the grouped text of `value` at `out`, which has room for
  // BufferLength<V>() units, and returns the end of the text: an integer; a
  // fixed-point value, its units with the last FractionDigits() digits
  // after the decimal separator; a float or double rounded to
  // FractionDigits() digits (Fixed: a float's exact value is a double's);
  // or a float or double in its shortest digits, positional. It takes a
  // pointer only: an array takes the overload below.
  template <std::same_as<CharT*> Out, Writable V>
  GROUPING_ALWAYS_INLINE CharT* Write(Out out, V value) const noexcept {
    if constexpr (Integer<V>) {
      return WriteInteger(out, value);
    } else {
      CharT* end = WriteDecimal(out, value);
      if (decimals_.fractionGroupSize != 0) [[unlikely]] {
        if (detail::HasFractionDigits(value)) return detail::GroupFraction(decimals_, out, end);
      }
      return end;
    }
  }

  // An array: with the room of any style's longest text
  // (kBufferLengthForAnyStyle<V>), the write above; shorter, the bounded
  // write below into the whole array, and its result, so that an array
  // sized for one style's text is never overrun by another's. (The Write
  // above takes only a pointer, so that an array comes here.)
  template <std::size_t N, Writable V>
  GROUPING_ALWAYS_INLINE auto Write(CharT (&buffer)[N], V value) const noexcept {
    if constexpr (N >= kBufferLengthForAnyStyle<V>) {
      return Write(static_cast<CharT*>(buffer), value);
    } else {
      return Write(static_cast<CharT*>(buffer), buffer + N, value);
    }
  }

  // ---- Every other door is a thin layer over Write: the text is made in
  // a buffer of the room it needs and then copied, exactly, to where it
  // goes.

  // Writes exactly the text of `value` into [first, last), in
  // std::to_chars' convention: nothing past `last` and nothing behind the
  // returned ptr; when the text does not fit, {last,
  // std::errc::value_too_large} and the range's content is unspecified.
  //
  // An integer of 1000 and above, in a style of one unit per digit and
  // separator, is written in place, every piece stored exactly; any other
  // value is made in a buffer of the room it needs and copied.
  template <Writable V>
  GROUPING_ALWAYS_INLINE WriteResult<CharT> Write(CharT* first, CharT* last, V value) const noexcept {
    if constexpr (Integer<V>) {
      const auto [magnitude, negative] = detail::SplitSign(value);
      if (magnitude > tables_.inPlaceAbove) [[likely]] {
        const auto room = static_cast<std::size_t>(last - first);
        // (The text's length is needed only where the range is shorter
        // than the type's longest text.)
        const std::size_t longest =
            (std::is_signed_v<V> ? tables_.signLength : 0U) + tables_.textLengthByDigitCount[detail::MaxDigits<V>()];
        if (room < longest && room < TextLength(magnitude, negative)) {
          return {last, std::errc::value_too_large};
        }
        detail::UnitOut<CharT> out{first};
        if constexpr (std::is_signed_v<V>) out = detail::PutSign(tables_, out, negative);
        return {detail::WriteMagnitude(tables_, out, magnitude).at, std::errc{}};
      }
    }
    CharT text[kBufferLengthForAnyStyle<V>];
    const auto length = static_cast<std::size_t>(Write(text, value) - text);
    if (length > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    detail::CopyExact(first, text, length);
    return {first + length, std::errc{}};
  }

  // The same into a span: the text starts at its front.
  template <Writable V>
  GROUPING_ALWAYS_INLINE WriteResult<CharT> Write(std::span<CharT> room, V value) const noexcept {
    return Write(room.data(), room.data() + room.size(), value);
  }

  // Writes the text through an output iterator and returns the iterator
  // past it, as std::format_to does. The iterator stores this formatter's
  // code units, or units of their size, where it tells what it stores.
  template <std::output_iterator<const CharT&> Out, Writable V>
  Out FormatTo(Out out, V value) const {
    static_assert(detail::StoresUnitsOfSize<Out, sizeof(CharT)>,
                  "FormatTo: the iterator stores code units of another size than this formatter writes; each unit "
                  "would be converted on its own, which is not a conversion of the text: use a formatter of the "
                  "iterator's code unit type");
    CharT text[kBufferLengthForAnyStyle<V>];
    return detail::PutUnits(out, text, static_cast<std::size_t>(Write(text, value) - text));
  }

  // Appends the text to a string, growing it once; throws what the
  // string's allocator throws.
  template <typename Traits, typename Allocator, Writable V>
  void AppendTo(std::basic_string<CharT, Traits, Allocator>& string, V value) const {
    CharT text[kBufferLengthForAnyStyle<V>];
    string.append(text, static_cast<std::size_t>(Write(text, value) - text));
  }

  // The text as a string of the output's code units.
  template <Writable V>
  std::basic_string<CharT> ToString(V value) const {
    CharT buffer[kBufferLengthForAnyStyle<V>];
    return std::basic_string<CharT>(buffer, Write(buffer, value));
  }

 private:
  template <Writable V>
  GROUPING_ALWAYS_INLINE CharT* WriteDecimal(CharT* out, V value) const noexcept {
    if constexpr (detail::kIsScaled<V>) {
      return WriteScaled(out, value);
    } else if constexpr (detail::kIsFixed<V>) {
      return detail::WriteFixed(tables_, decimals_, style_.Grouping(), out, static_cast<double>(value.Value()),
                                value.FractionDigits(), value.GetRounding());
    } else {
      return detail::WriteShortest(tables_, decimals_, style_.Grouping(), out, value);
    }
  }

  template <Integer Int>
  GROUPING_ALWAYS_INLINE CharT* WriteInteger(CharT* out, Int value) const noexcept {
    const auto [magnitude, negative] = detail::SplitSign(value);
    if constexpr (std::is_signed_v<Int>) out = detail::PutSign(tables_, out, negative);
    return detail::WriteMagnitude(tables_, out, magnitude);
  }

  // The units of an integer's text: its sign and its magnitude's digits and
  // separators.
  template <typename Magnitude>
  GROUPING_ALWAYS_INLINE std::size_t TextLength(Magnitude magnitude, bool negative) const noexcept {
    const int digits = detail::DigitCount(std::uint64_t{magnitude} | 1U);
    return (negative ? tables_.signLength : 0U) + tables_.textLengthByDigitCount[digits];
  }

  template <Integer Int>
  GROUPING_ALWAYS_INLINE CharT* WriteScaled(CharT* out, Scaled<Int> value) const noexcept {
    const auto [magnitude, negative] = detail::SplitSign(value.Units());
    if constexpr (std::is_signed_v<Int>) out = detail::PutSign(tables_, out, negative);
    return detail::WriteScaledMagnitude(tables_, decimals_, out, magnitude, value.FractionDigits());
  }

  detail::GroupTables<CharT> tables_;
  detail::DecimalTables<CharT> decimals_;
  Style style_;
};

}  // namespace grouping
