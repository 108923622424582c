// What the ICU adapters share: a locale's number format opened and read
// (its attributes, symbols and texts, with a LocaleError naming the locale
// for anything a Style cannot hold), and the fields of a Style read the same
// way from a decimal format and a currency format.
#pragma once

#include <unicode/unum.h>
#include <unicode/unumsys.h>
#include <unicode/ures.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/locale_error.h"
#include "grouping/style.h"

namespace grouping::icu_reader {

struct FormatCloser {
  void operator()(UNumberFormat* format) const noexcept { unum_close(format); }
};
struct NumberingSystemCloser {
  void operator()(UNumberingSystem* system) const noexcept { unumsys_close(system); }
};
struct BundleCloser {
  void operator()(UResourceBundle* bundle) const noexcept { ures_close(bundle); }
};

// "U+0661 U+066C": code points as the messages name them.
inline std::string Describe(std::u32string_view text) {
  if (text.empty()) return "(empty)";
  std::string described;
  for (char32_t c : text) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    if (!described.empty()) described += ' ';
    described += name;
  }
  return described;
}

inline std::string Describe(std::u16string_view text) {
  std::u32string units(text.begin(), text.end());
  return Describe(std::u32string_view(units));
}

class Reader {
 public:
  // The format of `style` for `localeId`, which messages name; `formatId`,
  // when given, is the id the format is opened with (the caller's with a
  // currency named in it).
  Reader(const char* localeId, UNumberFormatStyle style, const char* what, const char* formatId = nullptr)
      : locale_(localeId != nullptr ? localeId : "") {
    CheckKnown(localeId);
    UErrorCode status = U_ZERO_ERROR;
    format_.reset(unum_open(style, nullptr, 0, formatId != nullptr ? formatId : localeId, nullptr, &status));
    if (U_FAILURE(status))
      Fail(LocaleErrorKind::Unavailable, std::string("ICU cannot open its ") + what + ": " + u_errorName(status));
  }

  // A LocaleError, Unavailable, for a null id or one ICU has no data for.
  static void CheckKnown(const char* localeId) {
    const auto fail = [&](const std::string& problem) {
      throw LocaleError(LocaleErrorKind::Unavailable, localeId != nullptr ? localeId : "", problem);
    };
    if (localeId == nullptr) fail("no locale given (a null name)");
    // ICU answers a name it has no data for with its default locale (the
    // process's, whatever that is): its resource bundle says so where the
    // formatter's status does not, since the formatter reports the same
    // warning for every locale.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UResourceBundle, BundleCloser> bundle(ures_open(nullptr, localeId, &status));
    if (U_FAILURE(status)) fail(std::string("ICU cannot open its data: ") + u_errorName(status));
    if (status == U_USING_DEFAULT_WARNING) fail("ICU has no data for it");
  }

  [[noreturn]] void Fail(LocaleErrorKind kind, const std::string& problem) const {
    throw LocaleError(kind, locale_, problem);
  }
  [[noreturn]] void Unsupported(const std::string& problem) const { Fail(LocaleErrorKind::Unsupported, problem); }

  const char* Locale() const noexcept { return locale_.c_str(); }
  UNumberFormat* Format() const noexcept { return format_.get(); }

  std::int32_t Attribute(UNumberFormatAttribute attribute) const { return unum_getAttribute(format_.get(), attribute); }

  std::u16string Symbol(UNumberFormatSymbol symbol, const char* what) const {
    return ReadText(what, [&](UChar* buffer, std::int32_t capacity, UErrorCode* status) {
      return unum_getSymbol(format_.get(), symbol, buffer, capacity, status);
    });
  }

  std::u16string TextAttribute(UNumberFormatTextAttribute attribute, const char* what) const {
    return ReadText(what, [&](UChar* buffer, std::int32_t capacity, UErrorCode* status) {
      return unum_getTextAttribute(format_.get(), attribute, buffer, capacity, status);
    });
  }

  std::u16string FormatValue(std::int64_t value) const {
    return ReadText("formatted number", [&](UChar* buffer, std::int32_t capacity, UErrorCode* status) {
      return unum_formatInt64(format_.get(), value, buffer, capacity, nullptr, status);
    });
  }

  std::u32string CodePoints(std::u16string_view text, const char* what) const {
    std::optional<std::u32string> decoded = detail::DecodeUtf16(text);
    if (!decoded) Unsupported(std::string(what) + " " + Describe(text) + ": not well-formed UTF-16");
    return *decoded;
  }

  // A text ICU writes into a buffer, `read(buffer, capacity, status)`, of
  // any length.
  template <typename Read>
  std::u16string ReadText(const char* what, Read read) const {
    UChar buffer[32];
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = read(buffer, 32, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      std::u16string text(static_cast<std::size_t>(length), u'\0');
      status = U_ZERO_ERROR;
      length = read(text.data(), length, &status);
      if (U_SUCCESS(status)) return text;
    } else if (U_SUCCESS(status)) {
      return std::u16string(buffer, static_cast<std::size_t>(length));
    }
    Unsupported(std::string(what) + ": ICU gives none (" + u_errorName(status) + ")");
  }

 private:
  std::string locale_;
  std::unique_ptr<UNumberFormat, FormatCloser> format_;
};

// The grouping separator, as `symbol` (the decimal or the monetary one).
inline Style WithSeparator(const Reader& reader, const Style& style, UNumberFormatSymbol symbol, const char* what) {
  const std::u32string separator = reader.CodePoints(reader.Symbol(symbol, what), what);
  if (separator.size() != 1)
    reader.Unsupported(std::string(what) + " " + Describe(separator) + ": not exactly one code point");
  return style.WithSeparator(separator[0]);
}

// ICU's secondary size is 0 (or negative) when every group has the primary
// size.
inline Style WithGroupSizes(const Reader& reader, const Style& style) {
  const int primary = reader.Attribute(UNUM_GROUPING_SIZE);
  const int secondary = reader.Attribute(UNUM_SECONDARY_GROUPING_SIZE);
  const int sizes[] = {primary, secondary > 0 ? secondary : primary};
  try {
    return style.WithGroupSizes(GroupSizes::FromList(sizes, true));
  } catch (const StyleError& error) {
    reader.Unsupported("primary " + std::to_string(primary) + ", secondary " + std::to_string(secondary) + ": " +
                       error.what());
  }
}

inline Style WithDigits(const Reader& reader, const Style& style) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UNumberingSystem, NumberingSystemCloser> system(unumsys_open(reader.Locale(), &status));
  if (U_FAILURE(status))
    reader.Unsupported(std::string("numbering system: ICU gives none (") + u_errorName(status) + ")");
  const std::string name = unumsys_getName(system.get());
  if (unumsys_isAlgorithmic(system.get()) || unumsys_getRadix(system.get()) != 10)
    reader.Unsupported("numbering system " + name + ": not ten decimal digits");

  static constexpr UNumberFormatSymbol kDigitSymbols[] = {
      UNUM_ZERO_DIGIT_SYMBOL,  UNUM_ONE_DIGIT_SYMBOL,  UNUM_TWO_DIGIT_SYMBOL, UNUM_THREE_DIGIT_SYMBOL,
      UNUM_FOUR_DIGIT_SYMBOL,  UNUM_FIVE_DIGIT_SYMBOL, UNUM_SIX_DIGIT_SYMBOL, UNUM_SEVEN_DIGIT_SYMBOL,
      UNUM_EIGHT_DIGIT_SYMBOL, UNUM_NINE_DIGIT_SYMBOL,
  };
  std::u32string digits;
  for (UNumberFormatSymbol symbol : kDigitSymbols) {
    const std::u32string digit = reader.CodePoints(reader.Symbol(symbol, "digit"), "digit");
    if (digit.size() != 1)
      reader.Unsupported("digits of numbering system " + name + ": " + Describe(digit) + " is not one code point");
    digits += digit[0];
  }
  if (!detail::IsDecimalRun(digits))
    reader.Unsupported("digits of numbering system " + name + " (" + Describe(digits) +
                       "): not the ten consecutive decimal digits of one script");
  return style.WithZeroDigit(digits[0]);
}

// What the format writes before a fraction (`decimalSymbol`: the decimal or
// the monetary separator), and for infinity and NaN.
inline Style WithDecimalSymbols(const Reader& reader, const Style& style, UNumberFormatSymbol decimalSymbol,
                                const char* what) {
  const std::u32string point = reader.CodePoints(reader.Symbol(decimalSymbol, what), what);
  if (point.size() != 1) reader.Unsupported(std::string(what) + " " + Describe(point) + ": not exactly one code point");
  const std::u32string infinity =
      reader.CodePoints(reader.Symbol(UNUM_INFINITY_SYMBOL, "infinity symbol"), "infinity symbol");
  const std::u32string nan = reader.CodePoints(reader.Symbol(UNUM_NAN_SYMBOL, "NaN symbol"), "NaN symbol");
  for (const std::u32string* text : {&infinity, &nan})
    if (text->empty() || text->size() > Style::kMaxSymbolLength)
      reader.Unsupported((text == &nan ? "NaN symbol " : "infinity symbol ") + Describe(*text) +
                         ": not 1 to 24 code points");
  return style.WithDecimalSeparator(point[0]).WithInfinity(infinity).WithNaN(nan);
}

// Settings of a pattern that would write more than the digits: leading
// zeros, padding to a width (unset is -1), a multiplier.
inline void CheckPlainInteger(const Reader& reader) {
  const auto refuse = [&](const char* what, std::int32_t value) {
    reader.Unsupported(std::string(what) + " " + std::to_string(value) + ": the pattern writes more than the digits");
  };
  if (const std::int32_t digits = reader.Attribute(UNUM_MIN_INTEGER_DIGITS); digits != 1)
    refuse("minimum integer digits", digits);
  if (const std::int32_t width = reader.Attribute(UNUM_FORMAT_WIDTH); width > 0) refuse("format width", width);
  if (const std::int32_t multiplier = reader.Attribute(UNUM_MULTIPLIER); multiplier != 1)
    refuse("multiplier", multiplier);
}

// An id ICU would read to its first NUL names another locale.
inline void CheckNoNul(std::string_view localeId) {
  if (localeId.find('\0') != std::string_view::npos)
    throw LocaleError(LocaleErrorKind::Unavailable, std::string(localeId),
                      "a NUL byte within the id, which no locale id has");
}

}  // namespace grouping::icu_reader
