// Every entry of the four tables, decoded unit by unit and compared with the
// digits it must hold, taken from the reference conversion.
#include "format_grouped/digit_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "reference_grouped.h"

namespace {

// The units of a table entry, first unit at the lowest address.
template <typename Entry>
std::u16string Units(Entry entry) {
  std::u16string units;
  for (std::size_t i = 0; i < sizeof(Entry) / 2; ++i) units += static_cast<char16_t>(entry >> (16 * i));
  return units;
}

// The digits of v without leading zeros, and with leading zeros to `width`.
std::u16string Digits(std::uint32_t v) { return testref::ReferenceGrouped(v, u'?'); }
std::u16string Padded(std::uint32_t v, std::size_t width) {
  const std::u16string digits = Digits(v);
  return std::u16string(width - digits.size(), u'0') + digits;
}

TEST(DigitTables, GroupDigitCountIsTheLengthWithoutLeadingZeros) {
  for (std::uint32_t v = 0; v < 1000; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(format_grouped::GroupDigitCount[v], static_cast<std::int32_t>(Digits(v).size()));
  }
}

TEST(DigitTables, DigitPairsHoldTensThenUnits) {
  for (std::uint32_t v = 0; v < 100; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Units(format_grouped::DigitPairs[v]), Padded(v, 2));
  }
}

TEST(DigitTables, TriplesHoldThreeDigitsAndAZeroUnit) {
  // The leading table keeps its zero unit behind the digits, the separated
  // one in front of them, where the separator goes.
  for (std::uint32_t v = 0; v < 1000; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Units(format_grouped::DigitTriples[v]), Padded(v, 3) + u'\0');
    EXPECT_EQ(Units(format_grouped::SeparatedTriples[v]), u'\0' + Padded(v, 3));
  }
}

}  // namespace
