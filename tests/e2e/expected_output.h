// What grouped-bench must write under a locale, shared by every platform's
// end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "driver/compiler_version.h"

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
  return "Kontrola:\r\n" + grouped({"-123", "456", "789"}) + ", 12\r\n" + grouped({"-2", "147", "483", "647"}) +
         ", 14\r\n" + grouped({"2", "147", "483", "647"}) + ", 13\r\n" + grouped({"123", "456"}) + ", 7\r\n" +
         "-1, 2\r\n" + "0, 1\r\n";
}

inline void PrintTo(const LocaleCase& locale, std::ostream* out) { *out << locale.name; }

inline std::string ExpectedHeader(int separatorCode) {
  return "ThousandSeparator:" + std::to_string(separatorCode) + "\r\n";
}

// The version of the compiler that built the program: the one that builds
// these tests, unless the program was cross-built by another.
#ifdef E2E_PROGRAM_COMPILER_MAJOR
inline constexpr long double kProgramCompilerVersion =
    driver::detail::MajorMinor(E2E_PROGRAM_COMPILER_MAJOR, E2E_PROGRAM_COMPILER_MINOR);
#else
inline constexpr long double kProgramCompilerVersion = driver::kCompilerVersion;
#endif

// The author line: the compiler version as "major.minor" with two decimals.
inline std::string ExpectedAuthorLine(const std::string& decimalSeparator) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(kProgramCompilerVersion));
  const auto hundredths = static_cast<int>(kProgramCompilerVersion * 100 + 0.5L) % 100;
  char decimals[8];
  std::snprintf(decimals, sizeof decimals, "%02d", hundredths);
  return "Autor: Glimmerstag,  kompilator:" + std::string(digits) + decimalSeparator + decimals + "\r\n";
}

// Every run of digits as one "#": the timing lines' numbers vary from run to
// run, their shape does not.
inline std::string DigitsFolded(const std::string& text) { return std::regex_replace(text, std::regex("[0-9]+"), "#"); }

// The whole report, with made-up pass times: what a run must write, up to
// the digits of its timing lines.
inline std::string ExpectedReportShape(const LocaleCase& locale) {
  return ExpectedHeader(locale.separatorCode) + ExpectedAuthorLine(locale.decimalBytes) +
         "Last time = [0]\r\nMin time = [0], Average time = [0], Max time = [0]\r\n" +
         ExpectedControlListing(locale.separatorBytes, locale.separatorCode == 0);
}

// For a run cut short: what reached the output is the start of the report.
inline void ExpectReportPrefix(const std::string& out, const LocaleCase& locale) {
  const std::string shape = DigitsFolded(ExpectedReportShape(locale));
  const std::string folded = DigitsFolded(out);
  EXPECT_EQ(shape.substr(0, folded.size()), folded) << "output was: " << out;
}

// Checks the whole output: header, author line, the two timing lines (their
// numbers vary, their shape and order do not), and the control listing.
inline void ExpectReport(const std::string& out, const LocaleCase& locale) {
  const std::string header = ExpectedHeader(locale.separatorCode) + ExpectedAuthorLine(locale.decimalBytes);
  const std::string listing = ExpectedControlListing(locale.separatorBytes, locale.separatorCode == 0);
  ASSERT_GE(out.size(), header.size() + listing.size());
  EXPECT_EQ(out.substr(0, header.size()), header);
  EXPECT_EQ(out.substr(out.size() - listing.size()), listing);

  const std::string timing = out.substr(header.size(), out.size() - header.size() - listing.size());
  const std::regex shape(
      "Last time = \\[(-?[0-9]+)\\]\r\n"
      "Min time = \\[(-?[0-9]+)\\], Average time = \\[(-?[0-9]+)\\], Max time = \\[(-?[0-9]+)\\]\r\n");
  std::smatch numbers;
  ASSERT_TRUE(std::regex_match(timing, numbers, shape)) << "timing lines were: " << timing;
  const long last = std::stol(numbers[1]);
  const long min = std::stol(numbers[2]);
  const long average = std::stol(numbers[3]);
  const long max = std::stol(numbers[4]);
  EXPECT_LE(min, average);
  EXPECT_LE(average, max);
  EXPECT_LE(min, last);
  EXPECT_LE(last, max);
  EXPECT_GE(min, 0);
}

#ifndef E2E_MODULE_NAME
#define E2E_MODULE_NAME "grouped-bench"
#endif

// The report of a failure: "Exception <class> in module grouped-bench at
// <8 hex digits>.\r\n<message>\r\n\r\n", with `message` a pattern.
inline void ExpectFailureReport(const std::string& err, const std::string& className, const std::string& message) {
  const std::string module = std::regex_replace(E2E_MODULE_NAME, std::regex("\\."), "\\.");
  const std::regex shape("Exception " + className + " in module " + module + " at [0-9A-F]{8}\\.\r\n" + message +
                         "\r\n\r\n");
  EXPECT_TRUE(std::regex_match(err, shape)) << "stderr was: " << err;
}

}  // namespace e2e
