// Qt 5: QLocale::toLongLong (toInt for 32-bit values, toDouble for
// doubles) on a QStringView of the UTF-16 texts, with a QLocale made once
// per style.
#include <QLocale>
#include <QString>
#include <QStringView>
#include <type_traits>

#include "parse_peer.h"

namespace grouping_bench {
namespace {

// Measures Qt's locale-aware number parsing on UTF-16 text. The static locale holds Qt's default
// until the prepare callback assigns the style's, so that must run before sampling or timing. Both
// of these then pass each text through the same helper, which picks the QLocale call from the
// value's type and returns the flag Qt sets.
QLocale& Locale() {
  static QLocale locale;
  return locale;
}

bool ToInteger(const QLocale& locale, const char16_t* first, const char16_t* last, auto& value) {
  // The view only points at the text and copies nothing, so no QString is built within the timed
  // reading.
  const QStringView text(first, static_cast<qsizetype>(last - first));
  bool ok = false;
  if constexpr (std::is_floating_point_v<std::remove_reference_t<decltype(value)>>) {
    value = locale.toDouble(text, &ok);
  } else if constexpr (sizeof(value) == 8) {
    value = locale.toLongLong(text, &ok);
  } else {
    // toInt checks the range itself: a number too large for an int clears the flag instead of
    // being narrowed.
    value = locale.toInt(text, &ok);
  }
  // QLocale clears the flag when characters are left over after the number, so no end position has
  // to be compared here.
  return ok;
}

const Registration kQLocale(ParseRow::QtQLocale,
                            {.name = "Qt QLocale::to*",
                             .kind = PeerKind::Grouped,
                             .calls = "QLocale(locale).toLongLong(QStringView) (toInt for random32, toDouble for "
                                      "doubles); UTF-16",
                             .prepare = [](const LocaleStyle& style) -> const char* {
                               Locale() = QLocale(QString::fromLatin1(style.qtLocale));
                               return nullptr;
                             },
                             .sample =
                                 [](Workload workload, std::size_t index) {
                                   const QLocale& locale = Locale();
                                   return ReadOne(workload, Grouped16(workload), index,
                                                  [&](const char16_t* first, const char16_t* last, auto& value) {
                                                    return ToInteger(locale, first, last, value);
                                                  });
                                 },
                             .time =
                                 [](benchmark::State& state, Workload workload) {
                                   // A reference taken once, so the timed loop neither copies the
                                   // locale nor calls Locale() for each text.
                                   const QLocale& locale = Locale();
                                   TimeReads(state, workload, Grouped16(workload),
                                             [&](const char16_t* first, const char16_t* last, auto& value) {
                                               return ToInteger(locale, first, last, value);
                                             });
                                 }});

}  // namespace
}  // namespace grouping_bench
