#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/unumsys.h>
#include <unicode/ures.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "grouping/detail/unicode.h"
#include "grouping/group_sizes.h"
#include "grouping/icu_locale.h"

namespace grouping {
namespace {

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
std::string Describe(std::u32string_view text) {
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

std::string Describe(std::u16string_view text) {
  std::u32string units(text.begin(), text.end());
  return Describe(std::u32string_view(units));
}

class Reader {
 public:
  explicit Reader(const char* localeId) : locale_(localeId != nullptr ? localeId : "") {
    if (localeId == nullptr) Fail(LocaleErrorKind::Unavailable, "no locale given (a null name)");
    // ICU answers a name it has no data for with its default locale (the
    // process's, whatever that is): its resource bundle says so where the
    // formatter's status does not, since the formatter reports the same
    // warning for every locale.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UResourceBundle, BundleCloser> bundle(ures_open(nullptr, localeId, &status));
    if (U_FAILURE(status))
      Fail(LocaleErrorKind::Unavailable, std::string("ICU cannot open its data: ") + u_errorName(status));
    if (status == U_USING_DEFAULT_WARNING) Fail(LocaleErrorKind::Unavailable, "ICU has no data for it");

    status = U_ZERO_ERROR;
    format_.reset(unum_open(UNUM_DECIMAL, nullptr, 0, localeId, nullptr, &status));
    if (U_FAILURE(status))
      Fail(LocaleErrorKind::Unavailable, std::string("ICU cannot open its decimal format: ") + u_errorName(status));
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

 private:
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

  std::string locale_;
  std::unique_ptr<UNumberFormat, FormatCloser> format_;
};

Style WithSeparator(const Reader& reader, Style style) {
  const std::u32string separator =
      reader.CodePoints(reader.Symbol(UNUM_GROUPING_SEPARATOR_SYMBOL, "grouping separator"), "grouping separator");
  if (separator.size() != 1)
    reader.Unsupported("grouping separator " + Describe(separator) + ": not exactly one code point");
  return style.WithSeparator(separator[0]);
}

// ICU's secondary size is 0 (or negative) when every group has the primary
// size.
Style WithGroupSizes(const Reader& reader, const Style& style) {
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

// The decimal format's own attribute is unset (-1) for every locale, which
// groups four digits; the locale's data (2 in "es" or "pl": 1234 but
// 12 345) is applied only when asked for, and ICU has no call that returns
// it. So it is read from what the format writes once asked to apply it: the
// first value that gets a separator.
Style WithMinimumGroupingDigits(const Reader& reader, const Style& style, std::u16string_view separator) {
  unum_setAttribute(reader.Format(), UNUM_MINIMUM_GROUPING_DIGITS, UNUM_MINIMUM_GROUPING_DIGITS_AUTO);
  const auto grouped = [&](std::int64_t value) {
    return reader.FormatValue(value).find(separator) != std::u16string::npos;
  };
  if (grouped(1000)) return style.WithMinimumGroupingDigits(1);
  if (grouped(10000)) return style.WithMinimumGroupingDigits(2);
  if (grouped(100000)) return style.WithMinimumGroupingDigits(3);
  reader.Unsupported("minimum grouping digits: more than 3 (100000 is written without a separator)");
}

Style WithDigits(const Reader& reader, const Style& style) {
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

// The sign must be all the text before a negative number and nothing else:
// no text after it, none around a positive one.
Style WithMinusSign(const Reader& reader, const Style& style) {
  const struct {
    UNumberFormatTextAttribute attribute;
    const char* what;
  } kMustBeEmpty[] = {
      {UNUM_NEGATIVE_SUFFIX, "negative suffix"},
      {UNUM_POSITIVE_PREFIX, "positive prefix"},
      {UNUM_POSITIVE_SUFFIX, "positive suffix"},
  };
  for (const auto& affix : kMustBeEmpty) {
    const std::u16string text = reader.TextAttribute(affix.attribute, affix.what);
    if (!text.empty())
      reader.Unsupported(std::string(affix.what) + " " + Describe(text) + ": the sign is not only a prefix");
  }
  const std::u32string sign =
      reader.CodePoints(reader.TextAttribute(UNUM_NEGATIVE_PREFIX, "negative prefix"), "negative prefix");
  if (sign.empty() || sign.size() > Style::kMaxMinusSignLength)
    reader.Unsupported("negative prefix " + Describe(sign) + ": not 1 to 4 code points");
  return style.WithMinusSign(sign);
}

// What the format writes before a fraction, and for infinity and NaN
// (negative infinity is the negative prefix and the infinity symbol).
Style WithDecimalSymbols(const Reader& reader, const Style& style) {
  const std::u32string point =
      reader.CodePoints(reader.Symbol(UNUM_DECIMAL_SEPARATOR_SYMBOL, "decimal separator"), "decimal separator");
  if (point.size() != 1) reader.Unsupported("decimal separator " + Describe(point) + ": not exactly one code point");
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
void CheckPlainInteger(const Reader& reader) {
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
void CheckNoNul(std::string_view localeId) {
  if (localeId.find('\0') != std::string_view::npos)
    throw LocaleError(LocaleErrorKind::Unavailable, std::string(localeId),
                      "a NUL byte within the id, which no locale id has");
}

}  // namespace

Style StyleFromIcuLocale(const std::string& localeId) {
  CheckNoNul(localeId);
  return StyleFromIcuLocale(localeId.c_str());
}

Style StyleFromIcuLocale(std::string_view localeId) {
  CheckNoNul(localeId);
  return StyleFromIcuLocale(std::string(localeId).c_str());
}

Style StyleFromUserIcuLocale() {
  try {
    return StyleFromIcuLocale(uloc_getDefault());
  } catch (const LocaleError& error) {
    throw LocaleError(error.Kind(), error.Locale(), error.Problem() + " (ICU's default locale)");
  }
}

Style StyleFromIcuLocale(const char* localeId) {
  const Reader reader(localeId);
  try {
    // The digits first: a numbering system of other than ten digits opens
    // a format that has no pattern to check.
    Style style = WithDigits(reader, Style());
    CheckPlainInteger(reader);
    style = WithMinusSign(reader, style);
    style = WithDecimalSymbols(reader, style);
    if (!reader.Attribute(UNUM_GROUPING_USED) || reader.Attribute(UNUM_GROUPING_SIZE) <= 0)
      return style.WithoutSeparator().WithGroupSizes(0, 0);
    style = WithGroupSizes(reader, WithSeparator(reader, style));
    return WithMinimumGroupingDigits(reader, style,
                                     reader.Symbol(UNUM_GROUPING_SEPARATOR_SYMBOL, "grouping separator"));
  } catch (const StyleError& error) {
    // The checks above name what the style would refuse; this keeps any
    // refusal they miss a LocaleError too.
    reader.Unsupported(error.what());
  }
}

}  // namespace grouping
