// regroup's command line: getopt_long's options, in the manner of the
// coreutils, read into what the run needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <grouping/group_sizes.h>
#include <grouping/parse.h>

#include "filter.h"
#include "number_rewriter.h"

namespace regroup {

// One side's style as the command line gives it: a locale, and the fields
// set over it one by one.
struct StyleRequest {
  // A C locale's name ("C", "de_DE.UTF-8"; "" for the environment's), or
  // "icu:" and an ICU locale id.
  std::string locale = "C";
  bool dropSeparator = false;                        // the locale's style without its separator
  std::optional<std::optional<char32_t>> separator;  // set: this separator, or none
  std::optional<grouping::GroupSizes> groupSizes;
  std::optional<char32_t> decimalSeparator;
};

struct Options {
  StyleRequest from;
  StyleRequest to;
  grouping::ParseMode mode = grouping::ParseMode::Strict;
  Conversion conversion;
  Layout layout;
  std::vector<std::string> files;
  bool help = false;
  bool version = false;
};

struct CommandLine {
  Options options;
  std::string error;  // empty when the command line is one
};

CommandLine ReadCommandLine(int argc, char** argv);

// The text of --help.
const char* UsageText();

}  // namespace regroup
