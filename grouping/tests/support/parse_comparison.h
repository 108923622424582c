// What the read-back comparisons share: one parser's answer to a text, and
// the tally of one mode's answers against another system's, each kind of
// difference with its explanation, how often it came and a first example.
#pragma once

#include <cstdint>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "grouping/parse.h"

namespace testref {

inline const char* ModeName(grouping::ParseMode mode) {
  return mode == grouping::ParseMode::Strict ? "strict" : "lenient";
}

// How a parser answered a text: refused it, `end` then where it points
// (ours: the unit out of place), or read `value` from the units before
// `end`, which for another system may stop short of the text's end.
struct Reading {
  bool refused = true;
  std::size_t end = 0;
  std::int64_t value = 0;

  bool Whole(std::size_t length) const { return !refused && end == length; }
};

template <typename CharT>
Reading OursReads(const grouping::Parser<CharT>& parser, std::basic_string_view<CharT> text) {
  std::int64_t value = 0;
  const auto result = parser.Parse(text, value);
  return {!result, static_cast<std::size_t>(result.ptr - text.data()), value};
}

// The text with every `separator` taken out.
template <typename CharT>
std::basic_string<CharT> WithoutEvery(std::basic_string<CharT> text, const std::basic_string<CharT>& separator) {
  for (auto at = text.find(separator); at != std::basic_string<CharT>::npos; at = text.find(separator, at))
    text.erase(at, separator.size());
  return text;
}

// One mode's answers against another system's: the locales that agree on
// every text, that differ only in the ways explained, and whose numbers a
// style cannot write; and each kind of difference with its locales, texts
// and a first example.
struct Tally {
  struct Kind {
    int locales = 0;
    int texts = 0;
    std::string example;
  };
  int agree = 0;
  int differ = 0;
  int notExpressible = 0;
  std::map<std::string, Kind> kinds;  // by explanation

  // One text's difference in a locale; `seen` holds the locale's kinds so
  // far, so that each counts the locale once.
  void Note(std::set<std::string>& seen, const std::string& why, const std::string& example) {
    Kind& kind = kinds[why];
    ++kind.texts;
    if (seen.insert(why).second) ++kind.locales;
    if (kind.example.empty()) kind.example = example;
  }
  // The locale's texts are done: it agrees unless it differed.
  void Close(const std::set<std::string>& seen, int unexplained) {
    ++(seen.empty() && unexplained == 0 ? agree : differ);
  }

  void Print(const std::string& title) const {
    std::cout << title << ": agree " << agree << ", differ " << differ << ", not expressible " << notExpressible
              << "\n";
    PrintKinds();
  }
  void PrintKinds() const {
    for (const auto& [why, kind] : kinds)
      std::cout << "  " << kind.locales << " locales, " << kind.texts << " texts (e.g. " << kind.example << "): " << why
                << "\n";
  }
};

}  // namespace testref
