// The examples of the library's README (grouping/README.md), run against the
// installed library: each prints its text and the program fails when any
// text is not the one expected. The locale example reads LC_ALL (de_CH.UTF-8
// in the test).
#include <grouping/batch.h>
#include <grouping/batch_reader.h>
#include <grouping/formatter.h>
#include <grouping/money_formatter.h>
#include <grouping/money_parser.h>
#include <grouping/parse.h>
#include <grouping/posix_locale.h>
#include <grouping/version.h>
#ifdef EXAMPLES_WITH_ICU
#include <grouping/icu_locale.h>
#endif
#ifdef EXAMPLES_WITH_FMT
#include <grouping/fmt.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Where the consumer builds on a later standard, no flag of the package's
// has lowered it.
#ifdef EXAMPLES_AFTER_CXX20
static_assert(__cplusplus > 202002L, "the consumer's C++ standard was lowered");
#endif

namespace {

int failures = 0;

void Show(const char* what, std::string_view text, std::string_view expected) {
  std::printf("%-22s %.*s\n", what, static_cast<int>(text.size()), text.data());
  if (text != expected) {
    std::printf("  expected %.*s\n", static_cast<int>(expected.size()), expected.data());
    ++failures;
  }
}

template <typename String, typename Expected>
void Check(const char* what, const String& text, const Expected& expected) {
  if (text != expected) {
    std::printf("%s: not the expected text\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
#ifdef EXAMPLES_WITH_FMT
  {
    // The README's first example: a style, a formatter, a format string, a parse.
    constexpr grouping::Style kHindi = grouping::Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966');
    static constexpr grouping::Formatter<char> kFormatter(kHindi);
    static constexpr grouping::Parser<char> kParser(kHindi);
    Show("first example", fmt::format("[{:>18}]", grouping::Grouped(-1234567890, kFormatter)), "[   -१,२३,४५,६७,८९०]");
    Show("first example cents",
         fmt::format("[{:>16.2f}]", grouping::Grouped(grouping::Scaled(123456789, 2), kFormatter)),
         "[    १२,३४,५६७.८९]");
    std::int64_t value = 0;
    const auto [ptr, ec] = kParser.Parse(std::string_view("१२,३४,५६७"), value);
    Show("first example read", ec == std::errc{} ? std::to_string(value) : "refused", "1234567");
  }
#endif

  // A fixed style, made at compile time.
  static constexpr grouping::Formatter<char> kFrench(
      grouping::Style().WithSeparator(U'\u202F').WithDecimalSeparator(U','));
  Show("fixed style", kFrench.ToString(-1234567), "-1\u202F234\u202F567");
  Show("cents", kFrench.ToString(grouping::Scaled(123456789, 2)), "1\u202F234\u202F567,89");

#ifdef EXAMPLES_WITH_FMT
  // In a format string: aligned in a column, and zero padded in groups.
  Show("format string", fmt::format("[{:>14}]", grouping::Grouped(-1234567, kFrench)), "[    -1\u202F234\u202F567]");
  Show("zero padded", fmt::format("{:08}", grouping::Grouped(1000, kFrench)), "0\u202F001\u202F000");
  // An amount in a column: a double rounded to cents, as printf rounds it.
  static constexpr grouping::Formatter<char> kGerman(grouping::Style().WithSeparator(U'.').WithDecimalSeparator(U','));
  Show("price in a column", fmt::format("{:>16.2f}", grouping::Grouped(1234567.891, kGerman)), "    1.234.567,89");
#endif

  // The user's locale (LC_ALL, LC_NUMERIC, LANG), as printf's ' flag would write.
  try {
    // Made once, in static storage: a formatter's tables are about 37 KB,
    // too much for a stack frame.
    static const grouping::Formatter<char> user(grouping::StyleFromUserPosixLocale());
    Show("user's locale", user.ToString(std::int64_t{9876543210}), "9\u2019876\u2019543\u2019210");
    Show("user's price", user.ToString(grouping::Fixed(1234567.891, 2)), "1\u2019234\u2019567.89");
  } catch (const grouping::LocaleError& error) {
    std::printf("user's locale          %s\n", error.what());
    ++failures;
  }

  // Money: a form of one's own, and the user's locale's (LC_MONETARY).
  {
    static constexpr grouping::MoneyFormatter<char> kDollars(grouping::Currency(U"$"));
    Show("dollars", kDollars.ToString(grouping::Scaled(-123456789, 2)), "-$1,234,567.89");
    Show("dollars rounded", kDollars.ToString(grouping::Scaled(12345, 4)), "$1.23");
    static constexpr grouping::Currency kEuros =
        grouping::Currency(U"€")
            .WithNumberStyle(grouping::Style().WithSeparator(U'.').WithDecimalSeparator(U','))
            .WithPatterns(U"#\u00A0¤", U"(#\u00A0¤)")
            .WithRounding(grouping::Rounding::HalfUp);
    static constexpr grouping::MoneyFormatter<char> kEuroFormatter(kEuros);
    Show("accounting euros", kEuroFormatter.ToString(grouping::Scaled(-4550, 2)), "(45,50\u00A0€)");
#ifdef EXAMPLES_WITH_FMT
    Show("euros in a field", fmt::format("[{:>16}]", grouping::Money(grouping::Scaled(-4550, 2), kEuroFormatter)),
         "[       (45,50\u00A0€)]");
#endif
    grouping::Scaled<std::int64_t> cents(0, 2);
    grouping::MoneyParser<char>(kEuros).Parse(std::string_view("(45,50\u00A0€)"), cents);
    Show("euros read back", std::to_string(cents.Units()), "-4550");
    try {
      static const grouping::MoneyFormatter<char> user(grouping::CurrencyFromUserPosixLocale());
      Show("user's currency", user.ToString(grouping::Scaled(-123456789, 2)), "CHF- 1\u2019234\u2019567.89");
    } catch (const grouping::LocaleError& error) {
      std::printf("user's currency        %s\n", error.what());
      ++failures;
    }
  }

  // Into a buffer, with no allocation: room for the longest int64_t text.
  static constexpr grouping::Formatter<char> kIndian(grouping::Style().WithGroupSizes(3, 2));
  char buffer[grouping::Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>];
  const char* end = kIndian.Write(buffer, INT64_MIN);
  Show("into a buffer", std::string_view(buffer, static_cast<std::size_t>(end - buffer)),
       "-92,23,37,20,36,85,47,75,808");

  // Appended to a string, and into a field of the caller's that must hold
  // exactly the text or be refused.
  std::string line = "total: ";
  kFrench.AppendTo(line, 1234567);
  Show("appended", line, "total: 1\u202F234\u202F567");
  char field[12];
  const auto written = kIndian.Write(field, field + sizeof field, 123456789);
  Show("into a field", written ? std::string_view(field, static_cast<std::size_t>(written.ptr - field)) : "too long",
       "12,34,56,789");
  Show("too long for it", kIndian.Write(field, field + sizeof field, INT64_MIN) ? "written" : "too long", "too long");
  char decimalField[24];
  const auto shortest = kIndian.Write(decimalField, decimalField + sizeof decimalField, 1234567.25);
  Show("double into a field",
       shortest ? std::string_view(decimalField, static_cast<std::size_t>(shortest.ptr - decimalField)) : "too long",
       "12,34,567.25");

  // Groups of four, as some locales of Taiwan write them.
  static constexpr grouping::Formatter<char> kFours(grouping::Style().WithGroupSizes(4, 4));
  Show("groups of four", kFours.ToString(123456789), "1,2345,6789");

#ifdef EXAMPLES_WITH_ICU
  // A locale's style from ICU's data: Bengali digits, in threes then twos.
  const grouping::Formatter<char> bengali(grouping::StyleFromIcuLocale("bn_IN"));
  Show("ICU locale", bengali.ToString(-1234567), "-১২,৩৪,৫৬৭");
#endif

  // Read back: the value, or where a mistyped text goes wrong.
  static constexpr grouping::Parser<char> kStrict{};
  std::int64_t value = 0;
  const auto read = kStrict.Parse(std::string_view("-1,234,567"), value);
  Show("read back", read ? std::to_string(value) : "refused", "-1234567");
  const std::string_view typo = "1,2,34,567";
  const auto [ptr, ec] = kStrict.Parse(typo, value);
  Show("mistyped", ec == std::errc::invalid_argument ? "invalid at " + std::to_string(ptr - typo.data()) : "read",
       "invalid at 3");

  // A column at once: a CSV line, and a column right-aligned from the ends.
  static const grouping::BatchWriter<char> kColumn{};
  const std::vector<std::int64_t> amounts = {1234567, -42, 1000, 987654321};
  std::string csv(kColumn.RoomFor<std::int64_t>(amounts.size(), 3) + 2, '"');
  const auto csvEnd = kColumn.Write(amounts, std::span(csv).subspan(1), {.between = "\",\""}).ptr;
  *csvEnd = '"';
  csv.resize(static_cast<std::size_t>(csvEnd - csv.data()) + 1);
  Show("CSV line", csv, "\"1,234,567\",\"-42\",\"1,000\",\"987,654,321\"");
  std::vector<char> texts(kColumn.RoomFor<std::int64_t>(amounts.size()));
  std::vector<std::size_t> ends(amounts.size());
  kColumn.Write(amounts, texts, {.ends = ends});
  std::string column;
  for (std::size_t i = 0, start = 0; i < amounts.size(); start = ends[i++]) {
    char row[32];
    std::snprintf(row, sizeof row, "%11.*s|", static_cast<int>(ends[i] - start), texts.data() + start);
    column += row;
  }
  Show("right-aligned", column, "  1,234,567|        -42|      1,000|987,654,321|");

  // Prices in cents in two locales' lines, and one read back.
  const std::vector<grouping::Scaled<std::int64_t>> prices = {{123456789, 2}, {-4250, 2}, {5, 2}};
  const grouping::Style germanStyle = grouping::Style().WithSeparator(U'.').WithDecimalSeparator(U',');
  static const grouping::BatchWriter<char> kGermanColumn(germanStyle);
  const auto priceLine = [&](const grouping::BatchWriter<char>& writer, std::string_view between) {
    std::string joined(writer.RoomFor<grouping::Scaled<std::int64_t>>(prices.size(), between.size()), '\0');
    joined.resize(static_cast<std::size_t>(
        writer.Write(std::span(prices), std::span(joined), {.between = between}).ptr - joined.data()));
    return joined;
  };
  const std::string germanLine = priceLine(kGermanColumn, ";");
  Show("German prices", germanLine, "1.234.567,89;-42,50;0,05");
  Show("American prices", priceLine(kColumn, "\t"), "1,234,567.89\t-42.50\t0.05");
  static const grouping::BatchReader<char> kGermanReader(germanStyle);
  std::vector<grouping::Scaled<std::int64_t>> back(3, grouping::Scaled<std::int64_t>(0, 2));
  const bool pricesRead = static_cast<bool>(kGermanReader.ReadDelimited(germanLine, ";", std::span(back)));
  Show("prices read back",
       pricesRead ? std::to_string(back[0].Units()) + " " + std::to_string(back[1].Units()) + " " +
                        std::to_string(back[2].Units())
                  : "refused",
       "123456789 -4250 5");

  // Every output type, with Devanagari digits.
  const grouping::Style hindi = grouping::Style().WithGroupSizes(3, 2).WithZeroDigit(U'\u0966');
  Check("char8_t", grouping::Formatter<char8_t>(hindi).ToString(1234567u), std::u8string(u8"१२,३४,५६७"));
  Check("char16_t", grouping::Formatter<char16_t>(hindi).ToString(-1234567), std::u16string(u"-१२,३४,५६७"));
  Check("char32_t", grouping::Formatter<char32_t>(hindi).ToString(std::uint64_t{1234567}),
        std::u32string(U"१२,३४,५६७"));
  Check("wchar_t", grouping::Formatter<wchar_t>(hindi).ToString(std::int16_t{-12345}), std::wstring(L"-१२,३४५"));

  std::printf("grouping %s: %s\n", GROUPING_VERSION, failures == 0 ? "all as expected" : "FAILED");
  return failures == 0 ? 0 : 1;
}
