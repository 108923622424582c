/*
 * Checks that UTF-16 decoding rejects a whole text for one unpaired surrogate, and that a digit
 * run must start at a zero.
 */
#include "grouping/detail/unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using grouping::detail::DecodeUtf16;
using grouping::detail::IsDecimalRun;

TEST(Unicode, Utf16SurrogatePairsAreOneCodePointAndLoneSurrogatesNothing) {
  EXPECT_EQ(DecodeUtf16(std::u16string_view(u"a\U0001D7CE\u202F")), U"a\U0001D7CE\u202F");
  // Empty text is valid: an empty string, not the std::nullopt of malformed text.
  EXPECT_EQ(DecodeUtf16(std::u16string_view(u"")), U"");
  // High surrogate last, high before x, low alone, a reversed pair, and a high one before a valid
  // pair, which must not rescue it.
  for (const std::u16string text : {u"\xD835", u"\xD835x", u"\xDFCE", u"x\xDFCE\xD835", u"\xD835\xD835\xDFCE"})
    EXPECT_EQ(DecodeUtf16(std::u16string_view(text)), std::nullopt) << text.size();
  // Windows' wchar_t text, where it has 16 bits, reads the same.
  if constexpr (sizeof(wchar_t) == 2) {
    EXPECT_EQ(DecodeUtf16(std::wstring_view(L"\U0001D7CE")), U"\U0001D7CE");
  }
}

TEST(Unicode, ADecimalRunIsTenConsecutiveDigitsFromAKnownZero) {
  EXPECT_TRUE(IsDecimalRun(U"0123456789"));
  // A zero other than ASCII's counts too: U+0966 up to U+096F.
  EXPECT_TRUE(IsDecimalRun(U"\u0966\u0967\u0968\u0969\u096A\u096B\u096C\u096D\u096E\u096F"));
  EXPECT_FALSE(IsDecimalRun(U"012345678"));    // nine
  EXPECT_FALSE(IsDecimalRun(U"0123456780"));   // not consecutive
  EXPECT_FALSE(IsDecimalRun(U"123456789:"));   // consecutive, but 1 is no zero
  EXPECT_FALSE(IsDecimalRun(U"01234567890"));  // eleven
}

}  // namespace
