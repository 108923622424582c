// What grouped-bench must write under a locale, shared by every platform's
// end-to-end tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct LocaleCase {
  std::string name;                      // how the test names the case
  std::vector<std::string> environment;  // selects the locale
  int separatorCode;                     // the header's number
  std::string separatorBytes;            // the separator in the output code page
  std::string decimalBytes;              // DecimalSeparator in the output code page
};

// The control listing's lines as they must appear, "Kontrola:" first, each
// ended with CR LF. A separator of U+0000 cuts each text at its first
// separator.
inline std::string ExpectedControlListing(const std::string& separator, bool separatorIsNul = false) {
  const auto grouped = [&](std::vector<std::string> groups) {
    std::string text = groups[0];
    if (separatorIsNul) return text;
    for (std::size_t i = 1; i < groups.size(); ++i) text += separator + groups[i];
    return text;
  };
  return "Kontrola:\r\n" + grouped({"-123", "456", "789"}) + ", 12\r\n" +
         grouped({"-2", "147", "483", "647"}) + ", 14\r\n" + grouped({"2", "147", "483", "647"}) + ", 13\r\n" +
         grouped({"123", "456"}) + ", 7\r\n" + "-1, 2\r\n" + "0, 1\r\n";
}

inline void PrintTo(const LocaleCase& locale, std::ostream* out) { *out << locale.name; }

inline std::string ExpectedHeader(int separatorCode) {
  return "ThousandSeparator:" + std::to_string(separatorCode) + "\r\n";
}

}  // namespace e2e
