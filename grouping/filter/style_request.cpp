/*
 * Builds a style in two stages: the named locale gives the base, then the fields set in the
 * request are applied over it.
 */
#include "style_request.h"

#include <string_view>

#include <grouping/locale_error.h>
#include <grouping/posix_locale.h>
#if REGROUP_HAS_ICU
#include <grouping/icu_locale.h>
#endif

namespace regroup {

grouping::Style StyleFor(const StyleRequest& request) {
  constexpr std::string_view kIcuPrefix = "icu:";
  grouping::Style style;
  const std::string_view locale = request.locale;
  if (locale.starts_with(kIcuPrefix)) {
#if REGROUP_HAS_ICU
    // The id is what follows the prefix: "icu:de_DE" passes "de_DE".
    style = grouping::StyleFromIcuLocale(locale.substr(kIcuPrefix.size()));
#else
    throw grouping::LocaleError(grouping::LocaleErrorKind::Unavailable, request.locale,
                                "this regroup was built without ICU");
#endif
  } else {
    style = grouping::StyleFromPosixLocale(request.locale);
  }
  if (request.dropSeparator) style = style.WithoutSeparator();
  // The outer optional tells whether a separator was requested, the inner whether it is a
  // character or none; applied after dropSeparator, it has the last word.
  if (request.separator)
    style = *request.separator ? style.WithSeparator(**request.separator) : style.WithoutSeparator();
  if (request.groupSizes) style = style.WithGroupSizes(*request.groupSizes);
  if (request.decimalSeparator) style = style.WithDecimalSeparator(*request.decimalSeparator);
  return style;
}

}  // namespace regroup
