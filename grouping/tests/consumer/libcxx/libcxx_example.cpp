// The library's headers on libc++: an amount in a std::format string, read
// back by the parser. Exits 1 when a text differs.
#include <grouping/parse.h>
#include <grouping/std_format.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#ifndef GROUPING_HAS_STD_FORMAT
#error "this standard library has no std::format"
#endif

// Runs two formatted amounts and one parse through a single compile-time style, counting
// mismatches so that a failed check does not stop the later ones.
int main() {
  static constexpr grouping::Style kGerman = grouping::Style().WithSeparator(U'.').WithDecimalSeparator(U',');
  static constexpr grouping::Formatter<char> kFormatter(kGerman);
  static constexpr grouping::Parser<char> kParser(kGerman);
  int failures = 0;
  // Rounded to cents the text takes 12 characters, so the width of 16 puts four spaces before it.
  const std::string price = std::format("{:>16.2f}", grouping::Grouped(1234567.891, kFormatter));
  std::printf("price [%s]\n", price.c_str());
  failures += price != "    1.234.567,89" ? 1 : 0;
  // -125 at scale 2 is -1.25, a tie at one digit, expected to keep the even 2; the plus flag
  // leaves a negative's minus sign as it is.
  const std::string cents = std::format("{:+.1f}", grouping::Grouped(grouping::Scaled(-125, 2), kFormatter));
  std::printf("cents [%s]\n", cents.c_str());
  failures += cents != "-1,2" ? 1 : 0;
  std::int64_t value = 0;
  const auto result = kParser.Parse(std::string_view("1.234.567"), value);
  std::printf("read  %lld\n", static_cast<long long>(value));
  failures += !result || value != 1234567 ? 1 : 0;
  return failures == 0 ? 0 : 1;
}
