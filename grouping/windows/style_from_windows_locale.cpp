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
#include "grouping/windows_locale.h"
#include "windows_notation.h"

namespace grouping {
namespace {

// The code points of Windows' UTF-16 text.
std::optional<std::u32string> CodePoints(std::wstring_view text) { return detail::DecodeUtf16(text); }

std::string Utf8(std::wstring_view text) {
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
std::string Shown(std::wstring_view text) {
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

Style WithSeparatorOf(const LocaleSettings& locale, const Style& style) {
  const std::wstring separator = locale.String(LOCALE_STHOUSAND, "LOCALE_STHOUSAND");
  const std::optional<std::u32string> points = CodePoints(separator);
  if (!points) locale.Unsupported("thousands separator", Shown(separator), "not UTF-16");
  // An empty separator joins the groups, which is no separator at all.
  if (points->empty()) return style.WithoutSeparator();
  if (points->size() > 1)
    locale.Unsupported("thousands separator", Shown(separator), "two or more code points, where a style has one");
  return style.WithSeparator((*points)[0]);
}

Style WithGroupingOf(const LocaleSettings& locale, const Style& style) {
  const std::wstring grouping = locale.String(LOCALE_SGROUPING, "LOCALE_SGROUPING");
  const std::optional<windows_detail::GroupSizeList> list = windows_detail::ParseGroupingList(grouping);
  if (!list) locale.Unsupported("grouping", Shown(grouping), "not a list of group sizes");
  try {
    return style.WithGroupSizes(GroupSizes::FromList(list->sizes, list->lastRepeats));
  } catch (const StyleError& error) {
    locale.Unsupported("grouping", Shown(grouping), error.what());
  }
}

Style WithMinusSignOf(const LocaleSettings& locale, const Style& style) {
  const std::wstring sign = locale.String(LOCALE_SNEGATIVESIGN, "LOCALE_SNEGATIVESIGN");
  const unsigned pattern = locale.Number(LOCALE_INEGNUMBER, "LOCALE_INEGNUMBER");
  if (sign.empty()) locale.Unsupported("negative sign", Shown(sign), "empty");
  const std::optional<std::wstring> prefix = windows_detail::NegativePrefix(sign, pattern);
  if (!prefix)
    locale.Unsupported("negative number pattern", std::to_string(pattern),
                       "the sign is not written just before the digits");
  const std::optional<std::u32string> points = CodePoints(*prefix);
  if (!points) locale.Unsupported("negative sign", Shown(sign), "not UTF-16");
  if (points->size() > Style::kMaxMinusSignLength)
    locale.Unsupported("negative sign with its pattern", Shown(*prefix),
                       "longer than 4 code points, the most a style has");
  return style.WithMinusSign(*points);
}

Style WithDigitsOf(const LocaleSettings& locale, const Style& style) {
  const unsigned substitution = locale.Number(LOCALE_IDIGITSUBSTITUTION, "LOCALE_IDIGITSUBSTITUTION");
  // 0 leaves the choice to whoever displays the text, by the text around
  // the number; what is stored, and what GetNumberFormatEx writes, is ASCII.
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

// The decimal separator (one code point) and the texts of infinity, negative
// infinity and NaN, each whole as the system gives it.
Style WithDecimalsOf(const LocaleSettings& locale, const Style& style) {
  const std::wstring point = locale.String(LOCALE_SDECIMAL, "LOCALE_SDECIMAL");
  const std::optional<std::u32string> pointPoints = CodePoints(point);
  if (!pointPoints) locale.Unsupported("decimal separator", Shown(point), "not UTF-16");
  if (pointPoints->size() != 1)
    locale.Unsupported("decimal separator", Shown(point), "not one code point, where a style has one");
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
  return style.WithDecimalSeparator((*pointPoints)[0])
      .WithInfinity(texts[0])
      .WithNegativeInfinity(texts[1])
      .WithNaN(texts[2]);
}

Style ReadStyle(const LocaleSettings& locale) {
  try {
    Style style;
    style = WithSeparatorOf(locale, style);
    style = WithGroupingOf(locale, style);
    style = WithMinusSignOf(locale, style);
    style = WithDecimalsOf(locale, style);
    return WithDigitsOf(locale, style);
  } catch (const StyleError& error) {
    // The checks above leave nothing a style refuses; should one be missed,
    // the caller still learns which locale it was.
    locale.Fail(LocaleErrorKind::Unsupported, error.what());
  }
}

// A name Windows would read to its first NUL names another locale.
void CheckNoNul(std::wstring_view localeName) {
  if (localeName.find(L'\0') != std::wstring_view::npos)
    throw LocaleError(LocaleErrorKind::Unavailable, Utf8(localeName),
                      "a NUL within the name, which no locale name has");
}

}  // namespace

Style StyleFromWindowsLocale(const std::wstring& localeName) {
  CheckNoNul(localeName);
  return StyleFromWindowsLocale(localeName.c_str());
}

Style StyleFromWindowsLocale(std::wstring_view localeName) {
  CheckNoNul(localeName);
  return StyleFromWindowsLocale(std::wstring(localeName).c_str());
}

Style StyleFromWindowsLocale(const wchar_t* localeName) { return ReadStyle(LocaleSettings(localeName)); }

Style StyleFromUserWindowsLocale() { return ReadStyle(LocaleSettings::UserDefault()); }

}  // namespace grouping
