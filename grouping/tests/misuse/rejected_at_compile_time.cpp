// Misuses of the doors that must not compile, one per value of
// REJECTED_CASE; each test that compiles this passes only when the
// compiler's error gives the reason (CMakeLists.txt). Case 0 is the same
// uses done right, which must compile.
#include <iterator>
#include <string>
#include <string_view>

#include "grouping/formatter.h"
#include "grouping/grouped.h"
#include "grouping/money_formatter.h"
#include "grouping/parse.h"

int main() {
  static constexpr grouping::Formatter<char> kPlain{};
  std::string units;
  std::u16string wideUnits;
  static constexpr grouping::MoneyFormatter<char> kDollars(grouping::Currency(U"$"));
#if REJECTED_CASE == 0
  kPlain.FormatTo(std::back_inserter(units), 1234);
  const grouping::Grouped grouped(1234, kPlain);
  return grouped.value == 1234 && units == "1,234" && kDollars.ToString(grouping::Scaled(1999, 2)) == "$19.99" ? 0 : 1;
#elif REJECTED_CASE == 1
  // UTF-8 units into a string of UTF-16 units, each widened on its own.
  kPlain.FormatTo(std::back_inserter(wideUnits), 1234);
#elif REJECTED_CASE == 2
  // A formatter destroyed at the end of the statement.
  const grouping::Grouped grouped(1234, grouping::Formatter<char>());
  return grouped.value;
#elif REJECTED_CASE == 3
  // Cents or whole units: an integer does not say.
  return static_cast<int>(kDollars.ToString(1999).size());
#elif REJECTED_CASE == 4
  // A long double, whose format is the platform's.
  long double read = 0;
  return static_cast<int>(grouping::Parser<char>().Parse(std::string_view("1.5"), read).ec);
#endif
  return 0;
}
