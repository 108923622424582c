// Styles from Windows locales' number settings, read through GetLocaleInfoEx.
#include <optional>
#include <string>
#include <string_view>

#include "grouping/windows_locale.h"
#include "windows_notation.h"
#include "windows_settings.h"

namespace grouping {
namespace {

using windows_settings::CheckNoNul;
using windows_settings::CodePoints;
using windows_settings::LocaleSettings;
using windows_settings::Shown;

// Stores as the minus sign the whole text before the digits, so a sign "-" gives "-" under pattern
// 1 and "- " under pattern 2. Patterns 0, 3 and 4 have no such prefix and fail.
Style WithMinusSignOf(const LocaleSettings& locale, const Style& style) {
  const std::wstring sign = locale.String(LOCALE_SNEGATIVESIGN, "LOCALE_SNEGATIVESIGN");
  const unsigned pattern = locale.Number(LOCALE_INEGNUMBER, "LOCALE_INEGNUMBER");
  // Without this check an empty sign would pass as an empty prefix under pattern 1, and negative
  // numbers would read as positive.
  if (sign.empty()) locale.Unsupported("negative sign", Shown(sign), "empty");
  const std::optional<std::wstring> prefix = windows_detail::NegativePrefix(sign, pattern);
  if (!prefix)
    locale.Unsupported("negative number pattern", std::to_string(pattern),
                       "the sign is not written just before the digits");
  const std::optional<std::u32string> points = CodePoints(*prefix);
  if (!points) locale.Unsupported("negative sign", Shown(sign), "not UTF-16");
  // The limit applies to the prefix, so pattern 2's space counts: a sign of four code points
  // passes under pattern 1 but fails under pattern 2.
  if (points->size() > Style::kMaxMinusSignLength)
    locale.Unsupported("negative sign with its pattern", Shown(*prefix),
                       "longer than 4 code points, the most a style has");
  return style.WithMinusSign(*points);
}

// Each step takes the style built so far and returns it with one more setting; a throw at any step
// means no half-filled style gets out.
Style ReadStyle(const LocaleSettings& locale) {
  try {
    Style style;
    style =
        windows_settings::WithSeparatorOf(locale, style, LOCALE_STHOUSAND, "LOCALE_STHOUSAND", "thousands separator");
    style = windows_settings::WithGroupingOf(locale, style, LOCALE_SGROUPING, "LOCALE_SGROUPING", "grouping");
    style = WithMinusSignOf(locale, style);
    style = windows_settings::WithDecimalSeparatorOf(locale, style, LOCALE_SDECIMAL, "LOCALE_SDECIMAL",
                                                     "decimal separator");
    style = windows_settings::WithSpecialTextsOf(locale, style);
    return windows_settings::WithDigitsOf(locale, style);
  } catch (const StyleError& error) {
    // The checks above leave nothing a style refuses; should one be missed,
    // the caller still learns which locale it was.
    locale.Fail(LocaleErrorKind::Unsupported, error.what());
  }
}

}  // namespace

Style StyleFromWindowsLocale(const std::wstring& localeName) {
  // Must precede c_str(), which loses the length: "de-DE", a NUL and "x" would be read as "de-DE".
  CheckNoNul(localeName);
  return StyleFromWindowsLocale(localeName.c_str());
}

Style StyleFromWindowsLocale(std::wstring_view localeName) {
  CheckNoNul(localeName);
  // A view need not end in a NUL, hence the copy. LocaleSettings keeps only the pointer, and the
  // temporary lives until the call returns.
  return StyleFromWindowsLocale(std::wstring(localeName).c_str());
}

Style StyleFromWindowsLocale(const wchar_t* localeName) { return ReadStyle(LocaleSettings(localeName)); }

Style StyleFromUserWindowsLocale() { return ReadStyle(LocaleSettings::UserDefault()); }

}  // namespace grouping
