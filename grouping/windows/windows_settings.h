// What the Windows locale adapters share: one locale's settings read through
// GetLocaleInfoEx, a failed read or a setting that cannot be written turned
// into a LocaleError naming the locale, the setting and its value, and the
// readers of the settings that numbers and amounts of money both have
// (separators, group sizes, native digits, the texts of infinity and NaN).
// Not installed.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/locale_error.h"
#include "grouping/style.h"
#include "windows_notation.h"

namespace grouping::windows_settings {

// The code points of Windows' UTF-16 text.
inline std::optional<std::u32string> CodePoints(std::wstring_view text) { return detail::DecodeUtf16(text); }

inline std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int units = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return "?";
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), units, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// A setting's text quoted, and spelled out in code units unless it is all
// visible ASCII: separators and signs are often spaces or marks that cannot
// be told apart on sight.
inline std::string Shown(std::wstring_view text) {
  std::string shown = "\"";
  shown += Utf8(text);
  shown += '"';
  bool visible = true;
  for (wchar_t c : text) visible = visible && c > L' ' && c < 0x7F;
  for (std::size_t i = 0; !visible && i < text.size(); ++i) {
    char unit[16];
    std::snprintf(unit, sizeof unit, "%sU+%04X", i == 0 ? " (" : " ", static_cast<unsigned>(text[i]));
    shown += unit;
  }
  if (!visible) shown += ')';
  return shown;
}

// One locale's settings. A failed read is an error: the locale may have
// been removed since, and no setting is guessed.
class LocaleSettings {
 public:
  // The named locale; a null name is none.
  explicit LocaleSettings(const wchar_t* name) : name_(name) {
    if (name == nullptr) Fail(LocaleErrorKind::Unavailable, "no locale given (a null name)");
    display_ = Utf8(name);
    if (!IsValidLocaleName(name)) Fail(LocaleErrorKind::Unavailable, "not a locale this system knows");
  }

  // The user's default locale, named in messages as the name it stands for.
  static LocaleSettings UserDefault() {
    LocaleSettings user;
    wchar_t resolved[LOCALE_NAME_MAX_LENGTH] = {};
    user.display_ = GetUserDefaultLocaleName(resolved, LOCALE_NAME_MAX_LENGTH) > 0 ? Utf8(resolved) : "(user default)";
    return user;
  }

  std::wstring String(LCTYPE item, const char* itemName) const {
    // Sized by a first call; a setting that the user lengthens in between
    // is read again.
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int length = GetLocaleInfoEx(Name(), item, nullptr, 0);
      if (length <= 0) break;
      std::wstring text(static_cast<std::size_t>(length), L'\0');
      const int written = GetLocaleInfoEx(Name(), item, text.data(), length);
      if (written > 0) {
        text.resize(static_cast<std::size_t>(written - 1));  // without the terminator
        return text;
      }
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    }
    ReadFailed(itemName);
  }

  unsigned Number(LCTYPE item, const char* itemName) const {
    DWORD value = 0;
    if (GetLocaleInfoEx(Name(), item | LOCALE_RETURN_NUMBER, reinterpret_cast<wchar_t*>(&value),
                        sizeof value / sizeof(wchar_t)) == 0)
      ReadFailed(itemName);
    return value;
  }

  [[noreturn]] void Fail(LocaleErrorKind kind, const std::string& problem) const {
    throw LocaleError(kind, display_, problem);
  }

  // "<setting> <value>: <why>".
  [[noreturn]] void Unsupported(std::string_view setting, std::string_view value, std::string_view why) const {
    std::string problem(setting);
    problem += ' ';
    problem += value;
    problem += ": ";
    problem += why;
    Fail(LocaleErrorKind::Unsupported, problem);
  }

 private:
  LocaleSettings() : name_(LOCALE_NAME_USER_DEFAULT) {}

  const wchar_t* Name() const { return name_; }

  [[noreturn]] void ReadFailed(const char* itemName) const {
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PARAMETER) Fail(LocaleErrorKind::Unavailable, "not a locale this system knows");
    Fail(LocaleErrorKind::Unavailable,
         std::string("reading ") + itemName + " failed (Windows error " + std::to_string(error) + ")");
  }

  const wchar_t* name_;
  std::string display_;
};

// A name Windows would read to its first NUL names another locale.
inline void CheckNoNul(std::wstring_view localeName) {
  if (localeName.find(L'\0') != std::wstring_view::npos)
    throw LocaleError(LocaleErrorKind::Unavailable, Utf8(localeName),
                      "a NUL within the name, which no locale name has");
}

// The separator between groups (LOCALE_STHOUSAND, LOCALE_SMONTHOUSANDSEP):
// one code point, or none where the setting is empty.
inline Style WithSeparatorOf(const LocaleSettings& locale, const Style& style, LCTYPE item, const char* itemName,
                             const char* setting) {
  const std::wstring separator = locale.String(item, itemName);
  const std::optional<std::u32string> points = CodePoints(separator);
  if (!points) locale.Unsupported(setting, Shown(separator), "not UTF-16");
  // An empty separator joins the groups, which is no separator at all.
  if (points->empty()) return style.WithoutSeparator();
  if (points->size() > 1)
    locale.Unsupported(setting, Shown(separator), "two or more code points, where a style has one");
  try {
    return style.WithSeparator((*points)[0]);
  } catch (const StyleError& error) {
    locale.Unsupported(setting, Shown(separator), error.what());
  }
}

// The group sizes (LOCALE_SGROUPING, LOCALE_SMONGROUPING).
inline Style WithGroupingOf(const LocaleSettings& locale, const Style& style, LCTYPE item, const char* itemName,
                            const char* setting) {
  const std::wstring grouping = locale.String(item, itemName);
  const std::optional<windows_detail::GroupSizeList> list = windows_detail::ParseGroupingList(grouping);
  if (!list) locale.Unsupported(setting, Shown(grouping), "not a list of group sizes");
  try {
    return style.WithGroupSizes(GroupSizes::FromList(list->sizes, list->lastRepeats));
  } catch (const StyleError& error) {
    locale.Unsupported(setting, Shown(grouping), error.what());
  }
}

// The separator before the fraction (LOCALE_SDECIMAL, LOCALE_SMONDECIMALSEP):
// one code point.
inline Style WithDecimalSeparatorOf(const LocaleSettings& locale, const Style& style, LCTYPE item, const char* itemName,
                                    const char* setting) {
  const std::wstring point = locale.String(item, itemName);
  const std::optional<std::u32string> points = CodePoints(point);
  if (!points) locale.Unsupported(setting, Shown(point), "not UTF-16");
  if (points->size() != 1) locale.Unsupported(setting, Shown(point), "not one code point, where a style has one");
  try {
    return style.WithDecimalSeparator((*points)[0]);
  } catch (const StyleError& error) {
    locale.Unsupported(setting, Shown(point), error.what());
  }
}

// The native digits, where the locale substitutes them.
inline Style WithDigitsOf(const LocaleSettings& locale, const Style& style) {
  const unsigned substitution = locale.Number(LOCALE_IDIGITSUBSTITUTION, "LOCALE_IDIGITSUBSTITUTION");
  // 0 leaves the choice to whoever displays the text, by the text around
  // the number; what is stored, and what GetNumberFormatEx and
  // GetCurrencyFormatEx write, is ASCII.
  if (substitution == 0 || substitution == 1) return style;
  if (substitution != 2)
    locale.Unsupported("digit substitution", std::to_string(substitution),
                       "not 0 (by context), 1 (none) or 2 (native)");
  const std::wstring digits = locale.String(LOCALE_SNATIVEDIGITS, "LOCALE_SNATIVEDIGITS");
  const std::optional<std::u32string> points = CodePoints(digits);
  if (!points || !detail::IsDecimalRun(*points))
    locale.Unsupported("native digits", Shown(digits), "not the ten consecutive decimal digits of one script");
  return style.WithZeroDigit((*points)[0]);
}

// The texts of infinity, negative infinity and NaN, each whole as the
// system gives it.
inline Style WithSpecialTextsOf(const LocaleSettings& locale, const Style& style) {
  const struct {
    LCTYPE item;
    const char* itemName;
    const char* setting;
  } kSymbols[] = {
      {LOCALE_SPOSINFINITY, "LOCALE_SPOSINFINITY", "infinity"},
      {LOCALE_SNEGINFINITY, "LOCALE_SNEGINFINITY", "negative infinity"},
      {LOCALE_SNAN, "LOCALE_SNAN", "NaN"},
  };
  std::u32string texts[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::wstring text = locale.String(kSymbols[i].item, kSymbols[i].itemName);
    const std::optional<std::u32string> points = CodePoints(text);
    if (!points) locale.Unsupported(kSymbols[i].setting, Shown(text), "not UTF-16");
    if (points->empty() || points->size() > Style::kMaxSymbolLength)
      locale.Unsupported(kSymbols[i].setting, Shown(text), "not 1 to 24 code points");
    texts[i] = *points;
  }
  return style.WithInfinity(texts[0]).WithNegativeInfinity(texts[1]).WithNaN(texts[2]);
}

}  // namespace grouping::windows_settings
