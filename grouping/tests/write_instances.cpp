// Every Write the library has, out of line so that its machine code can be
// read back: each output code unit type with each value width, integers and
// fixed-point values. (Doubles and floats are not here: past 19 integer
// digits their separators are placed by GroupSizes::SeparatorAt, which
// divides past its 64 places, and a grouped fraction's separators by the
// style's fraction group size.)
#include <cstdint>

#include "grouping/formatter.h"

namespace write_instances {

template <typename CharT, typename Int>
[[gnu::noinline]] CharT* Write(const grouping::Formatter<CharT>& formatter, CharT* out, Int value) {
  return formatter.Write(out, value);
}

template <typename CharT>
void WriteEveryWidth(const grouping::Formatter<CharT>& formatter) {
  CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<std::int64_t>];
  Write(formatter, buffer, std::int32_t{-1});
  Write(formatter, buffer, std::uint32_t{1});
  Write(formatter, buffer, std::int64_t{-1});
  Write(formatter, buffer, std::uint64_t{1});
  // Fixed-point values: the integer writers and the split of the fraction.
  CharT decimal[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<grouping::Scaled<std::int64_t>>];
  Write(formatter, decimal, grouping::Scaled(std::int64_t{-1}, 2));
  Write(formatter, decimal, grouping::Scaled(std::uint32_t{1}, 2));
}

}  // namespace write_instances

int main() {
  static const grouping::Formatter<char> utf8;
  static const grouping::Formatter<char8_t> utf8Bytes;
  static const grouping::Formatter<char16_t> utf16;
  static const grouping::Formatter<char32_t> utf32;
  static const grouping::Formatter<wchar_t> wide;
  write_instances::WriteEveryWidth(utf8);
  write_instances::WriteEveryWidth(utf8Bytes);
  write_instances::WriteEveryWidth(utf16);
  write_instances::WriteEveryWidth(utf32);
  write_instances::WriteEveryWidth(wide);
}
