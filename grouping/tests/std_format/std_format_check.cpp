// Grouped numbers in std::format strings, for a standard library that has
// <format> (the build's own may not: std_format_check.sh builds this with
// clang and libc++ where they are installed). Prints each text and exits 1
// when any differs from what is expected (the table of format_cases.h as
// Python writes it, as fmt_test.cpp checks it through {fmt}) or bad format
// options are not refused.
#include "grouping/std_format.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "support/format_case_text.h"

#ifndef GROUPING_HAS_STD_FORMAT
#error "this standard library has no std::format"
#endif

namespace {

// Mismatches so far, raised by Expect and by the table loop in main. Nothing stops at the first
// one, so a single run reports them all.
int failures = 0;

// The views are printed by length, since a string_view need not end in a NUL. The text is printed
// even when it matches.
void Expect(std::string_view what, const std::string& text, std::string_view expected) {
  std::printf("%-28.*s [%s]\n", static_cast<int>(what.size()), what.data(), text.c_str());
  if (text != expected) {
    std::printf("  expected [%.*s]\n", static_cast<int>(expected.size()), expected.data());
    ++failures;
  }
}

}  // namespace

int main() {
  static constexpr grouping::Formatter<char> kPlain{};
  static constexpr grouping::Formatter<char> kFrench(grouping::Style().WithSeparator(U'\u202F'));
  static constexpr grouping::Formatter<char> kGerman(grouping::Style().WithSeparator(U'.').WithDecimalSeparator(U','));
  // Width counts columns, not bytes: the text has 10 columns and gets 4 spaces, though its two
  // U+202F of three bytes each make it 14 bytes long in UTF-8.
  Expect("{:>14}", std::format("{:>14}", grouping::Grouped(-1234567, kFrench)), "    -1\u202F234\u202F567");
  Expect("{:*^{}}", std::format("{:*^{}}", grouping::Grouped(1234, kPlain), 9), "**1,234**");
  // Padding zeros are grouped like digits. Eight columns would begin with a separator
  // (",001,000"), so one more zero is written and the text is 9 wide.
  Expect("{:08}", std::format("{:08}", grouping::Grouped(1000, kPlain)), "0,001,000");
  Expect("{:+}", std::format("{:+}", grouping::Grouped(std::uint64_t{1234}, kPlain)), "+1,234");
  // A fill character of two bytes still fills one column each time: 5 columns of number and 2 of
  // fill make 7.
  Expect("{:\u00E9<7}", std::format("{:\u00E9<7}", grouping::Grouped(1234, kFrench)), "1\u202F234\u00E9\u00E9");
  static const grouping::Formatter<wchar_t> wide(grouping::Style().WithSeparator(U'\u00A0'));
  // Expect takes narrow text only, so the wide result is compared here and handed on as a word.
  const std::wstring wideText = std::format(L"{:>8}", grouping::Grouped(1234, wide));
  Expect("wide {:>8}", wideText == L"   1\u00A0234" ? "same" : "differs", "same");
  Expect("{:>16.2f}", std::format("{:>16.2f}", grouping::Grouped(1234567.891, kGerman)), "    1.234.567,89");
  try {
    // vformat reads the options at run time, so the refusal arrives as a format_error that can be
    // caught; std::format would refuse to compile them.
    const std::string text = std::vformat("{:.2}", std::make_format_args(grouping::Grouped(1234, kPlain)));
    // Reached only when nothing was thrown; the number's text differs from "refused", which counts
    // the failure.
    Expect("{:.2}", text, "refused");
  } catch (const std::format_error& error) {
    Expect("{:.2}", error.what(), "precision: an integer gets fraction digits with the type 'f' ('.2f')");
  }
  static constexpr grouping::MoneyFormatter<char> kDollars(grouping::Currency(U"$"));
  Expect("money {:>16}", std::format("{:>16}", grouping::Money(grouping::Scaled(-123456789, 2), kDollars)),
         "  -$1,234,567.89");
  // 1234.5 is an exact tie and goes to the even 1234; "$1,234" then takes two stars to fill 8
  // columns.
  Expect("money {:*<8.0f}", std::format("{:*<8.0f}", grouping::Money(1234.5, kDollars)), "$1,234**");
  try {
    const std::string text = std::vformat("{:+}", std::make_format_args(grouping::Money(1.5, kDollars)));
    Expect("money {:+}", text, "refused");
  } catch (const std::format_error& error) {
    Expect("money {:+}", error.what(),
           "sign: the currency form places the signs of amounts ('+' and ' ' are not taken)");
  }
  // The parameters are taken by value because make_format_args keeps references: as named locals
  // they outlive the vformat call.
  const auto format = [](const char* options, auto grouped, int precision) {
    return std::vformat(options, std::make_format_args(grouped, precision));
  };
  int cases = 0;
  for (const grouping::Formatter<char>* formatter : {&kPlain, &kGerman}) {
    for (const testref::FormatCase& c : testref::kFormatCases) {
      const std::string text = testref::FormatCaseText(c, *formatter, format);
      // The table holds one expected text per case; InStyle rewrites it for the formatter's style,
      // so both formatters share the table.
      const std::string expected = testref::InStyle(c.expected, formatter->GetStyle());
      if (text != expected) {
        std::printf("%s of %g / %lld at %d: [%s]\n  expected [%s]\n", c.options, c.value,
                    static_cast<long long>(c.units), c.digits, text.c_str(), expected.c_str());
        ++failures;
      }
      ++cases;
    }
  }
  std::printf("%d cases of the shared table checked\n", cases);
  // The count itself is not returned: exit statuses are commonly cut to 8 bits, and 256 failures
  // would read as success.
  return failures == 0 ? 0 : 1;
}
