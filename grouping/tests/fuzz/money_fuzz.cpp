// A fuzz target for currency forms: the input's bytes make a number style
// as the other targets make one (fuzz/style_fields.h), with a grouped
// fraction where they ask for one, then a currency
// form field by field (a symbol, an ISO code and two patterns of any code
// points, fraction digits and a rounding; a field the form refuses throws
// CurrencyError and the form keeps what it had), then an amount (units at a
// scale, and a double of any bits); the rest of the input is a text to
// read, copied into a heap buffer of exactly its length so that the
// address sanitizer sees any read outside it.
//
// What must hold: a form that exists writes every amount within the room
// it publishes, the same text through every door and code unit type; the
// text reads back strictly and leniently as the amount rounded to the
// form's digits; and any text either parser reads leaves ptr within it, the
// value untouched on an error, and on a strict success is the text the
// formatter writes for the value (or its negative form, for a negative
// amount that rounded to zero).
//
// Built with libFuzzer where the compiler has it (GROUPING_FUZZ, clang);
// every build replays the corpus in money_corpus/ through fuzz_replay.cpp.
#include <cmath>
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
#include "grouping/currency.h"
#include "grouping/money_formatter.h"
#include "grouping/money_parser.h"
#include "support/reference_text.h"

namespace {

using grouping::Currency;
using grouping::Scaled;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "money fuzz: %s\n", what);
  std::abort();
}

template <typename Make>
void TryForm(Currency& currency, Make make) {
  try {
    currency = make(currency);
  } catch (const grouping::CurrencyError&) {
    // Refused: the form keeps what it had.
  }
}

std::u32string Points(fuzzing::Fields& fields, std::size_t most) {
  std::u32string points(fields.Next<std::uint8_t>() % (most + 1), U'\0');
  for (char32_t& c : points) {
    c = fields.Next<char32_t>();
    // Mostly the characters forms hold, so that the checks past the
    // refusals run: '#' and '¤', ASCII, and a few spaces and signs.
    switch (c >> 29) {
      case 0: c = U'#'; break;
      case 1: c = U'\u00A4'; break;
      case 2: c = 0x20 + c % 0x5F; break;
      case 3: c = U"\u00A0\u202F\u2212()-+ "[c % 9]; break;
      default: break;
    }
  }
  return points;
}

template <typename CharT>
void CheckWrites(const Currency& currency, Scaled<std::int64_t> amount, double value,
                 std::span<const std::uint8_t> text) {
  const auto money = std::make_unique<grouping::MoneyFormatter<CharT>>(currency);
  const grouping::MoneyParser<CharT> strict(currency);
  const grouping::MoneyParser<CharT> lenient(currency, grouping::ParseMode::Lenient);
  // Write within its room, and the other doors' text the same.
  const auto checkDoors = [&](auto written) {
    using V = decltype(written);
    const std::size_t room = money->template BufferLength<V>();
    std::vector<CharT> buffer(room);
    const CharT* end = money->Write(buffer.data(), written);
    if (end < buffer.data() || end > buffer.data() + room) Fail("Write went past its room");
    std::basic_string<CharT> textWritten(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (money->ToString(written) != textWritten) Fail("ToString differs from Write");
    std::vector<CharT> exact(textWritten.size() + 1);
    const auto bounded = money->Write(exact.data(), exact.data() + textWritten.size(), written);
    if (bounded.ec != std::errc{} || std::basic_string<CharT>(exact.data(), bounded.ptr) != textWritten)
      Fail("the bounded write differs from Write");
    if (!textWritten.empty() &&
        money->Write(exact.data(), exact.data() + textWritten.size() - 1, written).ec != std::errc::value_too_large)
      Fail("the bounded write took a room too small");
    return textWritten;
  };
  const std::basic_string<CharT> written = checkDoors(amount);
  (void)checkDoors(value);
  // Back as the amount rounded to the form's digits.
  const int digits = currency.FractionDigits();
  const Scaled<std::int64_t> rounded =
      amount.FractionDigits() > digits ? amount.RoundedTo(digits, currency.GetRounding()) : amount;
  for (const auto* parser : {&strict, &lenient}) {
    Scaled<std::int64_t> read(0, amount.FractionDigits() > digits ? digits : amount.FractionDigits());
    const auto [ptr, ec] = parser->Parse(written, read);
    if (ec == std::errc::result_out_of_range) continue;  // zeros appended past 64 bits
    if (ec != std::errc{} || ptr != written.data() + written.size() || read.Units() != rounded.Units())
      Fail("a written amount does not read back");
  }
  // Any text: within it, untouched on errors, and strictly only what the
  // formatter writes.
  const auto units = std::make_unique<CharT[]>(text.size() / sizeof(CharT) + 1);
  // (An empty input's span may hold a null pointer, which memcpy must not see.)
  if (!text.empty()) std::memcpy(units.get(), text.data(), text.size() / sizeof(CharT) * sizeof(CharT));
  const CharT* first = units.get();
  const CharT* last = first + text.size() / sizeof(CharT);
  for (const auto* parser : {&strict, &lenient}) {
    Scaled<std::int64_t> read(-7, digits);
    const auto [ptr, ec] = parser->Parse(first, last, read);
    if (ptr < first || ptr > last) Fail("ptr outside the text");
    if (ec != std::errc{}) {
      if (read.Units() != -7) Fail("the value changed on an error");
      continue;
    }
    if (ptr != last) Fail("success before the text's end");
    if (parser == &strict) {
      const std::basic_string<CharT> again = money->ToString(read);
      const std::basic_string<CharT> negativeZero = money->ToString(-0.0);
      const std::basic_string_view<CharT> given(first, static_cast<std::size_t>(last - first));
      if (again != given && !(read.Units() == 0 && given == negativeZero))
        Fail("strict parsing read a text the formatter does not write");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Fields fields(data, size);
  std::uint8_t styleFlags = 0;
  grouping::Style style = fuzzing::MakeStyle(fields, styleFlags);
  fuzzing::WithDecimals(style, fields);
  const auto flags = fields.Next<std::uint8_t>();
  const auto fractionSeparator = fields.Next<char32_t>();
  const int fractionGroupSize = fields.Next<std::uint8_t>() % 11;
  if ((flags & 64) != 0)
    fuzzing::Try(style, [&](const grouping::Style& s) {
      return s.WithFractionSeparator(fractionSeparator % 2 == 0 ? U'_' : fractionSeparator, fractionGroupSize);
    });
  Currency currency = Currency().WithNumberStyle(style);
  const std::u32string symbol = Points(fields, 20);
  if ((flags & 1) != 0) TryForm(currency, [&](const Currency& c) { return c.WithSymbol(symbol); });
  const std::u32string code = Points(fields, 4);
  if ((flags & 2) != 0) TryForm(currency, [&](const Currency& c) { return c.WithIsoCode(code); });
  const std::u32string positive = Points(fields, 20);
  const std::u32string negative = Points(fields, 20);
  if ((flags & 4) != 0) TryForm(currency, [&](const Currency& c) { return c.WithPatterns(positive, negative); });
  // A byte read as two's complement, negative counts included.
  const int byte = fields.Next<std::uint8_t>();
  const int digits = byte < 128 ? byte : byte - 256;
  if ((flags & 8) != 0) TryForm(currency, [&](const Currency& c) { return c.WithFractionDigits(digits); });
  currency = currency.WithRounding(static_cast<grouping::Rounding>(fields.Next<std::uint8_t>() % 9));
  const auto units = fields.Next<std::int64_t>();
  const int scale = fields.Next<std::uint8_t>() % 19;
  const auto bits = fields.Next<std::uint64_t>();
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  const auto rest = fields.Rest();
  switch ((flags >> 4) % 3) {
    case 0: CheckWrites<char>(currency, Scaled(units, scale), value, rest); break;
    case 1: CheckWrites<char16_t>(currency, Scaled(units, scale), value, rest); break;
    default: CheckWrites<char32_t>(currency, Scaled(units, scale), value, rest); break;
  }
  return 0;
}
