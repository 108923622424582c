// Conversion of texts into the output code page, run under a single-byte
// locale (pl_PL.ISO-8859-2) so that unmappable units occur.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "runtime/os.h"

namespace {

// The code page is fixed at start-up; select it before that.
class SingleByteLocale : public testing::Environment {
 public:
  void SetUp() override {
    setenv("LOCPATH", LOCALE_DIR, 1);
    setenv("LC_ALL", "pl_PL.ISO-8859-2", 1);
    char name[] = "encoding_test";
    char* argv[] = {name, nullptr};
    rt::os::StartUp(1, argv);
  }
};
const auto* const kLocale = testing::AddGlobalTestEnvironment(new SingleByteLocale);

std::string Encoded(std::u16string_view units) {
  std::string bytes(units.size() * rt::os::kMaxBytesPerUnit, '\0');
  std::int32_t failure = 0;
  bytes.resize(rt::os::Encode(units, rt::os::StdStream::Output, bytes.data(), failure));
  EXPECT_EQ(failure, 0);
  return bytes;
}

TEST(Encoding, MapsWhatTheCodePageHasAndMarksTheRest) {
  const std::pair<std::u16string_view, std::string> cases[] = {
      {u"-123,456, 12", "-123,456, 12"},
      {u"1\u00A0000",
       "1\xA0"
       "000"},                                     // no-break space is in ISO-8859-2
      {u"\u0104\u017C", "\xA1\xBF"},               // so are the Polish letters
      {u"1\u202F000", "1?000"},                    // narrow no-break space is not
      {u"\u20AC", "?"},                            // nor the euro sign
      {u"a\U0001D7CEb", "a?b"},                    // a surrogate pair is one character
      {std::u16string_view(u"\xD800x", 2), "?x"},  // a lone high surrogate
      {std::u16string_view(u"\xDC00", 1), "?"},    // a lone low surrogate
  };
  for (const auto& [units, bytes] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Encoded(units), bytes);
  }
}

}  // namespace
