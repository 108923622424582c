// A fuzz target for the style and the formatter: the input's bytes make a
// style field by field (any value, valid or not: a field the style refuses
// throws StyleError and the style keeps what it had; group sizes also as a
// list, and the decimal separator and the texts of infinity and NaN, read
// after the value) and a value of any width; the value is then written in
// UTF-8, UTF-16 and UTF-32 into a heap buffer of exactly the published
// room, and compared with the reference; its bits are written as a double
// (shortest, and at fraction digits the input picks, against printf) and
// as a fixed-point value too. A wrong text, a write beyond the room (the
// address sanitizer's report) or any other error than StyleError ends the
// run.
//
// Built with libFuzzer where the compiler has it (GROUPING_FUZZ, clang);
// every build replays the corpus in corpus/ through fuzz_replay.cpp.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "grouping/formatter.h"
#include "support/decimal_reference.h"
#include "support/reference_text.h"

namespace {

// Reads fixed-size fields from the input; past its end every field is 0.
class Fields {
 public:
  Fields(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  template <typename T>
  T Next() {
    T value{};
    const std::size_t count = std::min(sizeof(T), size_ - std::min(size_, at_));
    // (An empty input may come as a null pointer, which memcpy must not see.)
    if (count != 0) std::memcpy(&value, data_ + at_, count);
    at_ += sizeof(T);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

template <typename Make>
void Try(grouping::Style& style, Make make) {
  try {
    style = make(style);
  } catch (const grouping::StyleError&) {
    // Refused: the style keeps what it had, as a caller's would.
  }
}

char32_t DecimalZero(std::uint32_t index) {
  constexpr std::size_t kBmp = std::size(grouping::detail::kDecimalZeros);
  constexpr std::size_t kAstral = std::size(grouping::detail::kAstralDecimalZeros);
  const std::size_t i = index % (kBmp + kAstral);
  return i < kBmp ? grouping::detail::kDecimalZeros[i] : grouping::detail::kAstralDecimalZeros[i - kBmp];
}

// After the value, when the flags ask: group sizes as a list (as C and
// Windows write them) and its minimum grouping digits.
void WithListedSizes(grouping::Style& style, std::uint8_t flags, Fields& fields) {
  if ((flags & 64) == 0) return;
  const auto count = static_cast<std::size_t>(fields.Next<std::uint8_t>() % 8);
  int sizes[8] = {};
  // Each size a byte read as two's complement, negative sizes included.
  for (std::size_t i = 0; i < count; ++i) {
    const int byte = fields.Next<std::uint8_t>();
    sizes[i] = byte < 128 ? byte : byte - 256;
  }
  const auto minimum = fields.Next<std::int8_t>();
  Try(style, [&](const grouping::Style& s) {
    return s.WithGroupSizes(
        grouping::GroupSizes::FromList(std::span<const int>(sizes, count), (flags & 128) != 0, minimum));
  });
}

// After the sizes, when the flags ask: the decimal separator, and texts of
// infinity, negative infinity and NaN of 0 to 25 code points.
void WithDecimals(grouping::Style& style, Fields& fields) {
  const auto flags = fields.Next<std::uint8_t>();
  const auto point = fields.Next<char32_t>();
  if ((flags & 1) != 0) Try(style, [&](const grouping::Style& s) { return s.WithDecimalSeparator(point); });
  const auto text = [&fields] {
    std::u32string points(fields.Next<std::uint8_t>() % 26, U'\0');
    for (char32_t& c : points) c = fields.Next<char32_t>();
    return points;
  };
  const std::u32string infinity = text();
  if ((flags & 2) != 0) Try(style, [&](const grouping::Style& s) { return s.WithInfinity(infinity); });
  const std::u32string negativeInfinity = text();
  if ((flags & 4) != 0) Try(style, [&](const grouping::Style& s) { return s.WithNegativeInfinity(negativeInfinity); });
  const std::u32string nan = text();
  if ((flags & 8) != 0) Try(style, [&](const grouping::Style& s) { return s.WithNaN(nan); });
}

grouping::Style MakeStyle(Fields& fields, std::uint8_t& flags) {
  grouping::Style style;
  flags = fields.Next<std::uint8_t>();
  const auto separator = fields.Next<char32_t>();
  if ((flags & 1) != 0) Try(style, [&](const grouping::Style& s) { return s.WithSeparator(separator); });
  if ((flags & 2) != 0) style = style.WithoutSeparator();
  const auto primary = fields.Next<std::int8_t>();
  const auto secondary = fields.Next<std::int8_t>();
  if ((flags & 4) != 0) Try(style, [&](const grouping::Style& s) { return s.WithGroupSizes(primary, secondary); });
  const auto minimum = fields.Next<std::int8_t>();
  if ((flags & 8) != 0) Try(style, [&](const grouping::Style& s) { return s.WithMinimumGroupingDigits(minimum); });
  auto zero = fields.Next<char32_t>();
  // With the top bit set, a zero of a digit run of either plane, by index.
  if ((zero & 0x80000000U) != 0) zero = DecimalZero(zero);
  if ((flags & 16) != 0) Try(style, [&](const grouping::Style& s) { return s.WithZeroDigit(zero); });
  const auto signLength = static_cast<std::size_t>(fields.Next<std::uint8_t>() % 6);
  char32_t sign[5] = {};
  for (std::size_t i = 0; i < signLength; ++i) sign[i] = fields.Next<char32_t>();
  if ((flags & 32) != 0)
    Try(style, [&](const grouping::Style& s) { return s.WithMinusSign(std::u32string_view(sign, signLength)); });
  return style;
}

[[noreturn]] void Fail(const char* what, const std::string& value) {
  std::fprintf(stderr, "%s for %s\n", what, value.c_str());
  std::abort();
}

template <typename CharT, typename Int>
void CheckWrite(const grouping::Formatter<CharT>& formatter, Int value) {
  const std::size_t room = formatter.template BufferLength<Int>();
  if (room > grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<Int>)
    Fail("room beyond the bound", std::to_string(value));
  // Exactly the room, on the heap, where the address sanitizer sees its end.
  const std::unique_ptr<CharT[]> buffer(new CharT[room]);
  const CharT* end = formatter.Write(buffer.get(), value);
  const std::basic_string<CharT> expected =
      testref::Encoded<CharT>(testref::ReferenceText(formatter.GetStyle(), value));
  const auto length = static_cast<std::size_t>(end - buffer.get());
  if (length != expected.size() || std::memcmp(buffer.get(), expected.data(), length * sizeof(CharT)) != 0)
    Fail("text differs from the reference", std::to_string(value));
  if (length > formatter.template MaxTextLength<Int>()) Fail("text longer than its bound", std::to_string(value));
}

// A decimal against the reference of its positional ASCII text, in exactly
// the published room.
template <typename CharT, typename V>
void CheckDecimal(const grouping::Formatter<CharT>& formatter, V value, std::string_view text) {
  const std::size_t room = formatter.template BufferLength<V>();
  if (room > grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<V>)
    Fail("room beyond the bound", std::string(text));
  const std::unique_ptr<CharT[]> buffer(new CharT[room]);
  const auto length = static_cast<std::size_t>(formatter.Write(buffer.get(), value) - buffer.get());
  const std::basic_string<CharT> expected = testref::EncodedDecimalReference<CharT>(formatter.GetStyle(), text);
  if (length != expected.size() || std::memcmp(buffer.get(), expected.data(), length * sizeof(CharT)) != 0)
    Fail("text differs from the reference", std::string(text));
  if (length > formatter.template MaxTextLength<V>()) Fail("text longer than its bound", std::string(text));
}

template <typename CharT>
void CheckDecimals(const grouping::Formatter<CharT>& formatter, std::uint64_t bits, int digits) {
  char text[512];
  const auto value = std::bit_cast<double>(bits);
  // printf writes a NaN's sign, which a style does not.
  const double unsignedNan = std::isnan(value) ? std::fabs(value) : value;
  const auto end = std::to_chars(text, text + sizeof text, unsignedNan).ptr;
  CheckDecimal(formatter, value, testref::Positional(std::string_view(text, static_cast<std::size_t>(end - text))));
  const int fractionDigits = digits % (grouping::Fixed<double>::kMaxFractionDigits + 1);
  CheckDecimal(formatter, grouping::Fixed(value, fractionDigits), testref::PrintfFixed(unsignedNan, fractionDigits));
  const int scale = digits % (grouping::Scaled<std::int64_t>::kMaxFractionDigits + 1);
  const auto units = static_cast<std::int64_t>(bits);
  const std::size_t length = testref::ScaledTextInto(
      units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units), units < 0, scale, text);
  CheckDecimal(formatter, grouping::Scaled(units, scale), std::string_view(text, length));
}

template <typename CharT>
void CheckEveryWidth(const grouping::Style& style, std::uint64_t bits, int digits) {
  const auto formatter = std::make_unique<grouping::Formatter<CharT>>(style);
  CheckWrite(*formatter, static_cast<std::int32_t>(bits));
  CheckWrite(*formatter, static_cast<std::uint32_t>(bits >> 32));
  CheckWrite(*formatter, static_cast<std::int64_t>(bits));
  CheckWrite(*formatter, bits);
  CheckWrite(*formatter, static_cast<std::int16_t>(bits));
  CheckDecimals(*formatter, bits, digits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fields fields(data, size);
  std::uint8_t flags = 0;
  grouping::Style style = MakeStyle(fields, flags);
  const auto bits = fields.Next<std::uint64_t>();
  WithListedSizes(style, flags, fields);
  WithDecimals(style, fields);
  const int digits = fields.Next<std::uint8_t>();
  CheckEveryWidth<char>(style, bits, digits);
  CheckEveryWidth<char16_t>(style, bits, digits);
  CheckEveryWidth<char32_t>(style, bits, digits);
  return 0;
}
