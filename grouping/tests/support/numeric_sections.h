// The C library locales the build compiles for the tests
// (make_glibc_locales.sh): one for each distinct LC_NUMERIC section in the
// system's locale sources, with the source locales it stands for.
// GROUPING_GLIBC_LOCALE_DIR is the folder they are compiled into.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testref {

// The compiled locale of each distinct numeric section, with the source
// locales it stands for; `sources` is set to how many those are in all.
inline std::map<std::string, std::vector<std::string>> NumericSections(int& sources) {
  std::ifstream listing(GROUPING_GLIBC_LOCALE_DIR "/numeric_sections.txt");
  EXPECT_TRUE(listing) << "run the locale set-up test first";
  std::map<std::string, std::vector<std::string>> localesOf;
  std::string locale;
  std::string compiled;
  sources = 0;
  while (listing >> locale >> compiled) {
    localesOf[compiled].push_back(locale);
    ++sources;
  }
  return localesOf;
}

}  // namespace testref
