// What the Windows checks ask the system and show of its answers: a locale's
// settings as GetLocaleInfoEx reports them, a user's setting changed for a
// scope, a grouping list as NUMBERFMT and CURRENCYFMT take it, and texts
// spelled out in code units.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace testref {

inline std::string Utf8(std::wstring_view text) {
  const int units = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), units, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

inline std::string CodePointsOf(std::u32string_view text) {
  std::string shown;
  for (char32_t c : text) {
    char point[16];
    std::snprintf(point, sizeof point, "%sU+%04X", shown.empty() ? "" : " ", static_cast<unsigned>(c));
    shown += point;
  }
  return shown;
}

inline std::string UnitsOf(std::wstring_view text) {
  std::u32string units(text.begin(), text.end());
  return CodePointsOf(units);
}

inline std::wstring LocaleString(const wchar_t* locale, LCTYPE item) {
  wchar_t text[128] = {};
  EXPECT_GT(GetLocaleInfoEx(locale, item, text, 128), 0) << "item " << item;
  return text;
}

inline unsigned LocaleNumber(const wchar_t* locale, LCTYPE item) {
  DWORD value = 0;
  EXPECT_GT(GetLocaleInfoEx(locale, item | LOCALE_RETURN_NUMBER, reinterpret_cast<wchar_t*>(&value), 2), 0)
      << "item " << item;
  return value;
}

// NUMBERFMT's and CURRENCYFMT's grouping for a list as LOCALE_SGROUPING
// writes it: the list without its separators, where a final 0 is left out
// for a repeating last size and added for one that ends the grouping:
// "3;0" is 3, "3;2;0" 32, "3" 30.
inline unsigned GroupingNumber(std::wstring list) {
  std::erase(list, L';');
  if (!list.empty() && list.back() == L'0')
    list.pop_back();
  else
    list.push_back(L'0');
  return list.empty() ? 0u : static_cast<unsigned>(std::stoul(list));
}

// One of the user's own settings for the default locale, changed for as
// long as it lives; the system checks the values as it would any user's.
class UserSetting {
 public:
  UserSetting(LCTYPE item, const wchar_t* value) : item_(item), saved_(LocaleString(LOCALE_NAME_USER_DEFAULT, item)) {
    EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, item, value))
        << "item " << item << " = " << Utf8(value) << ": error " << GetLastError();
  }
  ~UserSetting() { EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, item_, saved_.c_str())) << "item " << item_; }
  UserSetting(const UserSetting&) = delete;
  UserSetting& operator=(const UserSetting&) = delete;

 private:
  LCTYPE item_;
  std::wstring saved_;
};

// A system text with its ASCII digits as the locale's native ones, where it
// substitutes them (ten digits given): the system's formatting functions
// write ASCII digits whatever the locale's setting.
inline std::wstring WithNativeDigits(std::wstring text, const std::wstring& nativeDigits) {
  if (nativeDigits.size() == 10)
    for (wchar_t& c : text)
      if (c >= L'0' && c <= L'9') c = nativeDigits[static_cast<std::size_t>(c - L'0')];
  return text;
}

}  // namespace testref
