// A fuzz target for the column reader's delimited form: the input's bytes
// make a style as the other targets make one (fuzz/style_fields.h), then
// pick the mode, the code units, the value type (int64_t, int8_t, or Scaled
// at 0 to 18 digits), a `between` of 0 to 7 units and values to write; the
// rest of the input is a line, copied into a heap buffer of exactly its
// length so that the address sanitizer sees any read outside it.
//
// What every read must keep to, on every path: the reader's result and
// values are those of the line split at `between` from the left
// (std::basic_string_view::find) and read text by text with Parse, the
// values after the first failure untouched; a `between` it refuses is
// refused on every path and leaves every value as it was. And a `between`
// it takes splits a column the writer writes with it back into the values
// written: the refusal of every `between` a text may hold is sound.
//
// Built with libFuzzer where the compiler has it (GROUPING_FUZZ, clang);
// every build replays the corpus in column_corpus/ through fuzz_replay.cpp.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/style_fields.h"
#include "grouping/batch.h"
#include "grouping/batch_reader.h"
#include "grouping/decimal.h"
#include "grouping/parse.h"

namespace {

using grouping::BatchPath;
using grouping::BatchReadError;
using grouping::BatchReadResult;
using grouping::ParseMode;
using grouping::Scaled;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

template <typename V>
bool Same(const V& a, const V& b) {
  if constexpr (grouping::detail::kIsScaled<V>) {
    return a.Units() == b.Units() && a.FractionDigits() == b.FractionDigits();
  } else {
    return a == b;
  }
}

template <typename CharT, typename V>
BatchReadResult<CharT> SplitAndParse(const grouping::Parser<CharT>& parser, std::basic_string_view<CharT> line,
                                     std::basic_string_view<CharT> between, std::vector<V>& values) {
  const CharT* const last = line.data() + line.size();
  if (line.empty()) return {line.data(), 0, std::errc{}, BatchReadError::None};
  for (std::size_t i = 0, from = 0;; ++i) {
    const std::size_t at = line.find(between, from);
    const std::size_t end = at == std::basic_string_view<CharT>::npos ? line.size() : at;
    if (i == values.size()) return {line.data() + from, i, std::errc::value_too_large, BatchReadError::Room};
    const auto read = parser.Parse(line.data() + from, line.data() + end, values[i]);
    if (!read) return {read.ptr, i, read.ec, BatchReadError::Text};
    if (end == line.size()) return {last, i + 1, std::errc{}, BatchReadError::None};
    from = end + between.size();
  }
}

template <typename CharT, typename V>
void CheckType(const grouping::Style& style, ParseMode mode, std::basic_string_view<CharT> between,
               std::basic_string_view<CharT> line, std::size_t room, const V& initial, const std::vector<V>& written) {
  const grouping::BatchReader<CharT> scalar(style, mode, BatchPath::Scalar);
  const grouping::BatchReader<CharT> vector(style, mode, BatchPath::Avx2);
  std::vector<V> expectedValues(room, initial);
  const grouping::BatchReader<CharT>* const readers[] = {&scalar, &vector};
  const auto refused = scalar.ReadDelimited(line, between, expectedValues);
  for (const auto* reader : readers) {
    std::vector<V> values(room, initial);
    const auto got = reader->ReadDelimited(line, between, values);
    if (refused.error == BatchReadError::Between) {
      if (!(got == refused) || got.ptr != line.data() || got.count != 0) Fail("a refusal differs between paths");
      for (const V& value : values)
        if (!Same(value, initial)) Fail("a refused read changed a value");
      continue;
    }
    std::vector<V> modelValues(room, initial);
    const auto model = SplitAndParse(reader->GetParser(), line, between, modelValues);
    if (!(got == model)) Fail("the reader differs from splitting and Parse");
    for (std::size_t i = 0; i < room; ++i)
      if (!Same(values[i], modelValues[i])) Fail("a value differs from splitting and Parse");
  }
  if (refused.error == BatchReadError::Between) return;
  // A `between` it takes splits the writer's column back into its values.
  const grouping::BatchWriter<CharT> writer(style);
  std::vector<CharT> column(writer.template RoomFor<V>(written.size(), between.size()));
  const auto put = writer.Write(std::span<const V>(written), std::span<CharT>(column), {.between = between});
  if (!put) Fail("the writer did not write a column in its own room");
  const std::basic_string_view<CharT> text(column.data(), static_cast<std::size_t>(put.ptr - column.data()));
  for (const auto* reader : readers) {
    std::vector<V> values(written.size(), initial);
    const auto read = reader->ReadDelimited(text, between, values);
    if (!read || read.count != written.size()) Fail("a between the reader takes splits a written column otherwise");
    for (std::size_t i = 0; i < written.size(); ++i)
      if (!Same(values[i], written[i])) Fail("a written column reads back otherwise");
  }
}

template <typename CharT>
void CheckUnits(const grouping::Style& style, ParseMode mode, int type, int scale, std::span<const std::uint8_t> bytes,
                std::span<const std::uint64_t> bits, std::size_t betweenUnits, std::size_t room) {
  // The units: bytes taken two or four at a time for wider code units.
  std::vector<CharT> units(bytes.size() / sizeof(CharT));
  if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * sizeof(CharT));
  betweenUnits = std::min(betweenUnits, units.size());
  const std::unique_ptr<CharT[]> heap(new CharT[units.size() - betweenUnits]);
  if (units.size() > betweenUnits)
    std::memcpy(heap.get(), units.data() + betweenUnits, (units.size() - betweenUnits) * sizeof(CharT));
  const std::basic_string<CharT> between(units.data(), betweenUnits);
  const std::basic_string_view<CharT> line(heap.get(), units.size() - betweenUnits);
  if (type == 0) {
    std::vector<std::int64_t> written;
    for (std::uint64_t b : bits) written.push_back(static_cast<std::int64_t>(b) >> (b >> 58));
    CheckType<CharT, std::int64_t>(style, mode, between, line, room, -7, written);
  } else if (type == 1) {
    std::vector<std::int8_t> written;
    for (std::uint64_t b : bits) written.push_back(static_cast<std::int8_t>(b));
    CheckType<CharT, std::int8_t>(style, mode, between, line, room, -7, written);
  } else {
    std::vector<Scaled<std::int64_t>> written;
    for (std::uint64_t b : bits) written.emplace_back(static_cast<std::int64_t>(b) >> (b >> 58), scale);
    CheckType<CharT, Scaled<std::int64_t>>(style, mode, between, line, room, Scaled<std::int64_t>(-7, scale), written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Fields fields(data, size);
  std::uint8_t flags = 0;
  grouping::Style style = fuzzing::MakeStyle(fields, flags);
  fuzzing::WithListedSizes(style, flags, fields);
  fuzzing::WithDecimals(style, fields);
  const auto how = fields.Next<std::uint8_t>();
  const ParseMode mode = (how & 1) != 0 ? ParseMode::Lenient : ParseMode::Strict;
  const int units = (how >> 1) % 3;
  const int type = (how >> 3) % 3;
  const int scale = fields.Next<std::uint8_t>() % (Scaled<std::int64_t>::kMaxFractionDigits + 1);
  const std::size_t betweenUnits = fields.Next<std::uint8_t>() % 8;
  const std::size_t room = fields.Next<std::uint8_t>() % 40;
  std::uint64_t bits[6] = {};
  for (std::uint64_t& b : bits) b = fields.Next<std::uint64_t>();
  const std::span<const std::uint8_t> rest = fields.Rest();
  if (units == 0) CheckUnits<char>(style, mode, type, scale, rest, bits, betweenUnits, room);
  if (units == 1) CheckUnits<char16_t>(style, mode, type, scale, rest, bits, betweenUnits, room);
  if (units == 2) CheckUnits<char32_t>(style, mode, type, scale, rest, bits, betweenUnits, room);
  return 0;
}
