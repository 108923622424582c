// Converting into the output code page on Windows: a code page that needs
// more bytes per unit than most, and one the system cannot convert into.
#include <gtest/gtest.h>

#include <string>

#include "runtime/os.h"
#include "runtime/std_out_file.h"

namespace {

std::string Encoded(std::u16string_view units, std::int32_t& failure) {
  std::string bytes(units.size() * rt::os::kMaxBytesPerUnit, '\0');
  bytes.resize(rt::os::Encode(units, rt::os::StdStream::Output, bytes.data(), failure));
  return bytes;
}

TEST(WindowsEncode, UTF7FitsTheBufferAtFiveBytesAUnit) {
  rt::os::testing::SetStdOutCodePage(65000);
  std::int32_t failure = 0;
  EXPECT_EQ(Encoded(u"\u00A0", failure), "+AKA-");
  EXPECT_EQ(Encoded(u"1\u00A0000", failure), "1+AKA-000");
  EXPECT_EQ(failure, 0);
}

TEST(WindowsEncode, ACodePageThatCannotBeConvertedIntoIsAFailureNotADrop) {
  rt::os::testing::SetStdOutCodePage(54321);  // no such code page
  std::int32_t failure = 0;
  EXPECT_EQ(Encoded(u"1,000", failure), "");
  EXPECT_NE(failure, 0);

  rt::testing::ResetStdOut();
  rt::WriteText(rt::Text::FromUnits(u"1,000"));
  EXPECT_NE(rt::InOutResult(), 0) << "the text was dropped without a failure";
  rt::testing::ResetStdOut();
}

}  // namespace
