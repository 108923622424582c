// regroup beside numfmt --grouping, on what both do: the same locale
// (numfmt reads numbers in its locale's decimal form without grouping and
// writes them grouped; regroup --grouping does the same), the same input,
// every output byte compared. Each known difference is a case of its own
// below, with both programs' texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using regroup_test::Outcome;
using regroup_test::Redirect;
using regroup_test::RunProgram;

constexpr const char* kLocales[] = {"fr_FR.UTF-8", "de_DE.UTF-8", "en_IN.UTF-8", "en_US.UTF-8"};

Outcome Under(const char* locale, const char* program, std::vector<std::string> arguments, std::string input) {
  arguments.insert(arguments.begin(), program);
  // The test build's locales hold the numeric and character categories
  // alone, which setlocale(LC_ALL, "") takes when they are named one by
  // one (LC_ALL would ask for every category); numfmt's messages in
  // English whatever the locale.
  const std::string name = locale;
  return RunProgram(
      arguments,
      Redirect{std::move(input), "", -1, {"LC_ALL=", "LC_NUMERIC=" + name, "LC_CTYPE=" + name, "LANGUAGE=en"}});
}

bool HaveNumfmt() { return std::string(NUMFMT_PROGRAM).find('/') != std::string::npos; }

char DecimalPoint(const char* locale) {
  const std::string name = locale;
  return name.starts_with("fr_") || name.starts_with("de_") ? ',' : '.';
}

// Integers of every length up to 18 digits (numfmt's reach), both signs,
// and decimals of 1 to 6 fraction digits with at most 18 digits in all
// (numfmt's reach for decimals), in the locale's decimal form.
std::string Numbers(char decimalPoint) {
  std::string text;
  std::int64_t power = 1;
  for (int digits = 1; digits <= 18; ++digits, power *= 10) {
    for (std::int64_t value : {power, power - 1, power + 1, -power, -(power + 7)})
      if (value != 0) text += std::to_string(value) + "\n";
  }
  std::mt19937_64 random(20250301);
  for (int i = 0; i < 2000; ++i) {
    const int fraction = i % 2 == 0 ? 0 : static_cast<int>(random() % 6) + 1;
    const int digits = static_cast<int>(random() % static_cast<unsigned>(18 - fraction)) + 1;
    std::int64_t bound = 1;
    for (int d = 0; d < digits; ++d) bound *= 10;
    const auto magnitude = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(bound));
    const bool negative = (random() & 1) != 0 && (magnitude != 0 || fraction > 0);
    std::string number = negative ? "-" : "";
    number += std::to_string(magnitude);
    if (fraction > 0) {
      std::string digitsText = std::to_string(random() % 1000000);
      digitsText.insert(0, 6 - digitsText.size(), '0');
      // Not all zeros after a minus sign: -0.00 is a minus sign on zero.
      if (negative && magnitude == 0) digitsText[static_cast<std::size_t>(fraction) - 1] = '7';
      number += decimalPoint + digitsText.substr(0, static_cast<std::size_t>(fraction));
    }
    text += number + "\n";
  }
  return text;
}

TEST(NumfmtComparison, SameTextsWhereBothReadTheInput) {
  if (!HaveNumfmt()) GTEST_SKIP() << "numfmt (coreutils) is not installed";
  struct Layout {
    std::vector<std::string> arguments;
    std::string (*input)(char decimalPoint);
  };
  const std::vector<Layout> layouts = {
      {{}, Numbers},
      {{"--field=2-"}, [](char) { return std::string("a 1234 5678 9012\nb 1 2\nc\n"); }},
      {{"-d", ";", "--field=2,4"}, [](char) { return std::string("a;1234;5678;9012\n;1;;2\n"); }},
      {{"--header"}, [](char) { return std::string("h 1234\n1234 5\n9999"); }},
      {{"--header=2", "--field=2"}, [](char) { return std::string("x 1\ny 2\nz 123456\n"); }},
      {{"--padding=12"}, [](char) { return std::string("1234\n-5\n123456789012\n1234567890123\n"); }},
      {{"--padding=-10", "--field=2"}, [](char) { return std::string("a 1234 b\n"); }},
  };
  for (const char* locale : kLocales) {
    for (const Layout& layout : layouts) {
      std::vector<std::string> arguments = layout.arguments;
      arguments.emplace_back("--grouping");
      const std::string input = layout.input(DecimalPoint(locale));
      SCOPED_TRACE(std::string(locale) + " " + testing::PrintToString(arguments));
      const Outcome theirs = Under(locale, NUMFMT_PROGRAM, arguments, input);
      const Outcome ours = Under(locale, REGROUP_PROGRAM, arguments, input);
      ASSERT_EQ(theirs.status, 0) << theirs.err;
      // numfmt counts the bytes of U+202F as columns when it pads; the
      // French padding is compared in the differences below.
      if (std::string(locale) == "fr_FR.UTF-8" && arguments[0].starts_with("--padding")) continue;
      EXPECT_EQ(ours.err, "");
      EXPECT_EQ(ours.status, 0);
      if (layout.input != Numbers) {
        EXPECT_EQ(ours.out, theirs.out);
        continue;
      }
      // numfmt reads a decimal into a long double and writes it back at
      // the input's precision, which may change its last digit
      // (6097725557,3713 is 6 097 725 557,3714 there); every other line is
      // the same, and regroup's digits are always the input's own.
      const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
          end = text.find('\n', start);
          split.push_back(text.substr(start, end - start));
        }
        return split;
      };
      const auto digits = [](const std::string& text) {
        std::string kept;
        for (char c : text)
          if ((c >= '0' && c <= '9') || c == '-') kept += c;
        return kept;
      };
      const std::vector<std::string> in = lines(input), theirLines = lines(theirs.out), ourLines = lines(ours.out);
      ASSERT_EQ(ourLines.size(), in.size());
      ASSERT_EQ(theirLines.size(), in.size());
      std::size_t offByNumfmt = 0;
      for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(digits(ourLines[i]), digits(in[i])) << in[i];
        if (ourLines[i] == theirLines[i]) continue;
        EXPECT_NE(in[i].find(DecimalPoint(locale)), std::string::npos) << in[i] << " " << theirLines[i];
        EXPECT_NE(digits(theirLines[i]), digits(in[i])) << in[i];
        ++offByNumfmt;
      }
      std::printf("%s: %zu of %zu numbers the same, %zu decimals changed by numfmt's long double\n", locale,
                  in.size() - offByNumfmt, in.size(), offByNumfmt);
    }
  }
}

// Every difference, with both texts: numfmt's limits and what it reads
// that the library refuses to guess at.
TEST(NumfmtComparison, EachDifferenceExplained) {
  if (!HaveNumfmt()) GTEST_SKIP() << "numfmt (coreutils) is not installed";
  struct Difference {
    const char* why;
    const char* locale;
    std::vector<std::string> arguments;
    std::string input;
    std::string numfmtOut;
    int numfmtStatus;
    std::string regroupOut;
    int regroupStatus;
  };
  const std::vector<Difference> differences = {
      {"numfmt's reach ends below 2^64 (its long double printed through %'.0Lf)",
       "en_US.UTF-8",
       {},
       "18446744073709551615\n",
       "",
       2,
       "18,446,744,073,709,551,615\n",
       0},
      {"numfmt refuses decimals whose units pass about 10^18",
       "en_US.UTF-8",
       {},
       "1844674407370955.1615\n",
       "",
       2,
       "1,844,674,407,370,955.1615\n",
       0},
      {"numfmt refuses an empty field; regroup leaves it as it is",
       "en_US.UTF-8",
       {"-d", ";", "--field=2"},
       "a;;b\n",
       "a;",
       2,
       "a;;b\n",
       0},
      {"numfmt reads leading zeros; the library refuses them, as zero padding never reads back",
       "en_US.UTF-8",
       {},
       "007\n",
       "7\n",
       0,
       "",
       2},
      {"numfmt reads a minus sign on zero; the library refuses it", "en_US.UTF-8", {}, "-0\n", "0\n", 0, "", 2},
      {"numfmt does not read CR LF line ends; regroup keeps them",
       "en_US.UTF-8",
       {},
       "1234\r\n",
       "",
       2,
       "1,234\r\n",
       0},
      {"numfmt pads to blanks it found before the number; regroup keeps the blanks as they are",
       "en_US.UTF-8",
       {},
       "  1000\n",
       " 1,000\n",
       0,
       "  1,000\n",
       0},
      {"numfmt pads U+202F as three columns; regroup counts code points",
       "fr_FR.UTF-8",
       {"--padding=8"},
       "1234\n",
       " 1\u202F234\n",
       0,
       "   1\u202F234\n",
       0},
      {"numfmt does not read what it writes; regroup reads it back",
       "en_US.UTF-8",
       {"--from=en_US.UTF-8"},
       "1,234\n",
       "",
       2,
       "1234\n",
       0},
  };
  for (const Difference& difference : differences) {
    SCOPED_TRACE(difference.why);
    std::vector<std::string> numfmtArguments = {"--grouping"};
    std::vector<std::string> regroupArguments = {"--grouping"};
    for (const std::string& argument : difference.arguments) {
      if (argument.starts_with("--from")) {
        regroupArguments = {argument};
      } else {
        numfmtArguments.push_back(argument);
        regroupArguments.push_back(argument);
      }
    }
    const Outcome theirs = Under(difference.locale, NUMFMT_PROGRAM, numfmtArguments, difference.input);
    const Outcome ours = Under(difference.locale, REGROUP_PROGRAM, regroupArguments, difference.input);
    EXPECT_EQ(theirs.out, difference.numfmtOut);
    EXPECT_EQ(theirs.status, difference.numfmtStatus);
    EXPECT_EQ(ours.out, difference.regroupOut);
    EXPECT_EQ(ours.status, difference.regroupStatus);
  }
}

}  // namespace
