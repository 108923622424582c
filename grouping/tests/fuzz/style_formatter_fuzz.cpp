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
#include <memory>
#include <string>

#include "fuzz/style_fields.h"
#include "grouping/formatter.h"
#include "support/decimal_reference.h"
#include "support/reference_text.h"

namespace {

using fuzzing::Fields;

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
  grouping::Style style = fuzzing::MakeStyle(fields, flags);
  const auto bits = fields.Next<std::uint64_t>();
  fuzzing::WithListedSizes(style, flags, fields);
  fuzzing::WithDecimals(style, fields);
  const int digits = fields.Next<std::uint8_t>();
  CheckEveryWidth<char>(style, bits, digits);
  CheckEveryWidth<char16_t>(style, bits, digits);
  CheckEveryWidth<char32_t>(style, bits, digits);
  return 0;
}
