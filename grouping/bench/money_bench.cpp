// The library's amounts of money beside the peers people use to write
// prices with their currency, style by style, all in one run: 65536 int64_t
// cents of 0 to 10^12 (the decimal benchmark's), in the locale's own form
// (the symbol, its place and spacing, the monetary separators), as the
// library's C locale adapter reads it from the same glibc locale strfmon
// uses. Each peer is checked against the library's text on every value and
// timed only where it agrees; the library's cents without a currency, in
// the same monetary style, is the baseline, checked against that text.
//
//   build/release/grouping/bench/money_bench [--benchmark_min_time=0.2]
#include <cinttypes>
#include <cstdio>

#include "grouping/formatter.h"
#include "grouping/posix_locale.h"
#include "harness/library_formatter.h"
#include "money_peer.h"

namespace grouping_bench {

// Outside the unnamed namespace, unlike the other holders here, so that other source files can
// link to it. Null until UseStyle has read a first style.
std::unique_ptr<grouping::MoneyFormatter<char>>& LibraryMoney() {
  static std::unique_ptr<grouping::MoneyFormatter<char>> money;
  return money;
}

namespace {

// Each CharT has a static of its own, so the UTF-8 and UTF-16 rows hold separate formatters.
template <typename CharT>
std::unique_ptr<grouping::MoneyFormatter<CharT>>& Money() {
  static std::unique_ptr<grouping::MoneyFormatter<CharT>> money;
  return money;
}

// The currency form of the style in use, empty when its locale could not be read. Expected and the
// prepare functions check it before they build anything from it.
std::optional<grouping::Currency>& CurrentForm() {
  static std::optional<grouping::Currency> form;
  return form;
}

// Has to run before Expected and the prepare functions, which take the style from CurrentForm()
// and ignore the one passed to them.
void UseStyle(const LocaleStyle& style) {
  try {
    CurrentForm() = grouping::CurrencyFromPosixLocale(style.posixLocale);
  } catch (const grouping::LocaleError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    // Emptied so that the previous style's form is not taken for this one. LibraryMoney() keeps
    // its old formatter on this path, so use it only after checking CurrentForm().
    CurrentForm().reset();
    return;
  }
  LibraryMoney() = std::make_unique<grouping::MoneyFormatter<char>>(*CurrentForm());
}

// Returns one text per value, in the order of CentsValues(), or an empty list without a form. The
// kind picks the text: for 123456 cents in en_US a baseline is held to 1,234.56 and the other rows
// to $1,234.56.
std::vector<std::string> Expected(const LocaleStyle&, Workload, PeerKind kind) {
  std::vector<std::string> texts;
  if (!CurrentForm()) return texts;
  // Built from the form's number style, so the baseline has the same monetary separators as the
  // amounts with a currency.
  const grouping::Formatter<char> cents(CurrentForm()->NumberStyle());
  for (std::size_t i = 0; i < kValueCount; ++i) {
    // The 2 is the number of decimal digits: 123456 stands for 1234.56.
    const grouping::Scaled<std::int64_t> amount(CentsValues()[i], 2);
    texts.push_back(kind == PeerKind::Baseline ? cents.ToString(amount) : LibraryMoney()->ToString(amount));
  }
  return texts;
}

std::string Item(Workload, std::size_t index) {
  char text[64];
  // The largest value, 10^12, has 13 digits; with the word and the terminator that is 20
  // characters of the 64.
  std::snprintf(text, sizeof text, "%" PRId64 " cents", CentsValues()[index]);
  return text;
}

// Inlined in NDEBUG builds, so that the timing loop holds the write and not a call to this
// function. Scaled(units, 2) deduces Scaled<std::int64_t>, the type the buffer is sized for.
template <typename CharT>
BENCH_ALWAYS_INLINE std::ptrdiff_t WriteOne(const grouping::MoneyFormatter<CharT>& money, std::int64_t units) {
  CharT buffer[grouping::MoneyFormatter<CharT>::template kBufferLengthForAnyForm<grouping::Scaled<std::int64_t>>];
  const CharT* end = money.Write(buffer, grouping::Scaled(units, 2));
  benchmark::DoNotOptimize(buffer);
  return end - buffer;
}

// Makes the row for one code unit. The lambdas capture nothing and meet in Money<CharT>(): prepare
// fills it, sample and time dereference it, so prepare has to succeed first.
template <typename CharT>
Peer MoneyPeer(const char* name) {
  return {.name = name,
          .kind = PeerKind::Ours,
          .calls = "Write(buffer, Scaled(units, 2))",
          .prepare = [](const LocaleStyle&) -> const char* {
            // Without a form there is nothing to build from; the text returned is the reason, and
            // null means ready.
            if (!CurrentForm()) return "the C locale's currency form cannot be read";
            Money<CharT>() = std::make_unique<grouping::MoneyFormatter<CharT>>(*CurrentForm());
            return nullptr;
          },
          .sample = [](Workload, std::size_t index) -> std::optional<std::string> {
            const std::basic_string<CharT> text = Money<CharT>()->ToString(grouping::Scaled(CentsValues()[index], 2));
            // Leaves char texts as they are and turns UTF-16 into UTF-8, the form the expected
            // texts have.
            return ToUtf8(text.data(), text.size());
          },
          .time =
              [](benchmark::State& state, Workload) {
                const grouping::MoneyFormatter<CharT>& money = *Money<CharT>();
                // CentsValues() is built on its first call and then kept, so the rows here run
                // over the same amounts in the same order.
                TimeValues(state, CentsValues(), [&](std::int64_t units) { return WriteOne(money, units); });
              }};
}

// The name given here appears again among the ratios in main; change both together.
const Registration kUtf8(MoneyRow::LibraryUtf8, MoneyPeer<char>("grouping::MoneyFormatter<char>"));
const Registration kUtf16(MoneyRow::LibraryUtf16, MoneyPeer<char16_t>("grouping::MoneyFormatter<char16_t>"));

// The same cents without a currency, in the form's monetary style.
std::unique_ptr<grouping::Formatter<char>>& Cents() {
  // Built anew by the baseline's prepare from the current form, and null before that.
  static std::unique_ptr<grouping::Formatter<char>> formatter;
  return formatter;
}

// The counterpart of WriteOne, step for step, so that the difference between the two timings is
// the cost of the currency.
BENCH_ALWAYS_INLINE std::ptrdiff_t WriteCents(const grouping::Formatter<char>& formatter, std::int64_t units) {
  char buffer[grouping::Formatter<char>::kBufferLengthForAnyStyle<grouping::Scaled<std::int64_t>>];
  const char* end = formatter.Write(buffer, grouping::Scaled(units, 2));
  benchmark::DoNotOptimize(buffer);
  return end - buffer;
}

// The Baseline kind matters beyond the table: it makes Expected supply texts without the currency,
// which are the ones this row can match.
const Registration kCents(MoneyRow::LibraryCents,
                          {.name = "grouping::Formatter<char> (no currency)",
                           .kind = PeerKind::Baseline,
                           .calls = "Write(buffer, Scaled(units, 2)) in the form's number style",
                           .prepare = [](const LocaleStyle&) -> const char* {
                             if (!CurrentForm()) return "the C locale's currency form cannot be read";
                             Cents() = std::make_unique<grouping::Formatter<char>>(CurrentForm()->NumberStyle());
                             return nullptr;
                           },
                           .sample = [](Workload, std::size_t index) -> std::optional<std::string> {
                             // Already UTF-8, so no conversion is needed.
                             return Cents()->ToString(grouping::Scaled(CentsValues()[index], 2));
                           },
                           .time =
                               [](benchmark::State& state, Workload) {
                                 const grouping::Formatter<char>& formatter = *Cents();
                                 TimeValues(state, CentsValues(),
                                            [&](std::int64_t units) { return WriteCents(formatter, units); });
                               }});

}  // namespace
}  // namespace grouping_bench

int main(int argc, char** argv) {
  using namespace grouping_bench;
  // The ratios name their reference rows by the peers' names, so the strings have to equal those
  // of the registrations above. The expected texts and the rows' formatters depend on what
  // useStyle leaves behind for the style.
  const Benchmark benchmark = {
      .styles = {"en_US", "fr_FR", "hi_IN"},
      .workloads = {Workload::Cents},
      .expected = Expected,
      .item = Item,
      .useStyle = UseStyle,
      .legend = "65536 amounts in cents with the locale's currency; the calls of each row:",
      .heading = "ns per amount (x the library's cents without a currency; x the library's UTF-8 money formatter)",
      .ratios = {{"grouping::Formatter<char> (no currency)"}, {"grouping::MoneyFormatter<char>"}},
      .digits = 1,
  };
  // The result of Run becomes the exit status of the program.
  return Run(argc, argv, benchmark, {MISSING_PEERS});
}
