// The error every locale adapter throws.
// Stable interface.
//
// A locale that cannot be had (not installed, an unknown name) or whose data
// a Style cannot express (a separator of two or more code points, group sizes
// other than the supported ones, a sign that is not a prefix) is reported,
// never replaced by a default: what() names the locale and the problem.
// Locale() is the name as the caller gave it; what() writes it quoted, with
// control characters, quotes and backslashes escaped ("\x0A", "\"", "\\"),
// so that a name cannot break or forge the line it is shown in.
//
// The type and Kind() are stable; the wording of what() and Problem() is
// not: branch on Kind(), show what().
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace grouping {

enum class LocaleErrorKind {
  Unavailable,  // the system has no such locale, or could not open it
  Unsupported,  // the locale exists, but a Style cannot write what it writes
};

class LocaleError : public std::runtime_error {
 public:
  LocaleError(LocaleErrorKind kind, std::string locale, std::string problem)
      : std::runtime_error("locale " + Quoted(locale) + ": " + problem),
        kind_(kind),
        locale_(std::move(locale)),
        problem_(std::move(problem)) {}

  LocaleErrorKind Kind() const noexcept { return kind_; }
  const std::string& Locale() const noexcept { return locale_; }
  const std::string& Problem() const noexcept { return problem_; }

 private:
  static std::string Quoted(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char raw : name) {
      const auto c = static_cast<unsigned char>(raw);
      if (c == '"' || c == '\\') {
        quoted += '\\';
        quoted += raw;
      } else if (c < 0x20 || c == 0x7F) {
        quoted += "\\x";
        quoted += kHex[c >> 4];
        quoted += kHex[c & 0xF];
      } else {
        quoted += raw;
      }
    }
    return quoted + '"';
  }

  LocaleErrorKind kind_;
  std::string locale_;
  std::string problem_;
};

}  // namespace grouping
