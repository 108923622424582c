// Qt 5: QLocale::toString(double, 'f', ...) into a QString, with two
// fraction digits or the shortest that read back.
#include <QLocale>
#include <QString>

#include "decimal_peer.h"

namespace grouping_bench {
namespace {

// Until .prepare assigns the style's locale, this is Qt's default locale, so a row run too early
// would format without an error but with the wrong separators.
QLocale& Locale() {
  static QLocale locale;
  return locale;
}

// size() counts UTF-16 code units, not characters, which is the length that goes with the pointer
// from utf16().
std::string Sample(const QString& text) {
  return ToUtf8(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

const Registration kQLocale(
    DecimalRow::QtQLocale,
    {.name = "Qt QLocale::toString",
     .kind = PeerKind::Grouped,
     .calls = "toString(units / 100.0, 'f', 2), toString(d, 'f', 2), toString(d, 'f', FloatingPointShortest)",
     .prepare = [](const LocaleStyle& style) -> const char* {
       // QLocale's constructor reports no failure: an unknown name gives the C locale. This step
       // therefore always returns nullptr, and a missing locale shows only in the sampled text.
       Locale() = QLocale(QString::fromLatin1(style.qtLocale));
       return nullptr;
     },
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index,
               [](std::int64_t units) { return Sample(Locale().toString(static_cast<double>(units) / 100.0, 'f', 2)); },
               [](double value) { return Sample(Locale().toString(value, 'f', 2)); },
               [](double value) { return Sample(Locale().toString(value, 'f', QLocale::FloatingPointShortest)); });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           // Bound once for the loop. The functions below return the QString itself, so making it
           // is part of the time.
           const QLocale& locale = Locale();
           TimeWorkload(
               state, workload,
               [&](std::int64_t units) { return locale.toString(static_cast<double>(units) / 100.0, 'f', 2); },
               [&](double value) { return locale.toString(value, 'f', 2); },
               [&](double value) { return locale.toString(value, 'f', QLocale::FloatingPointShortest); });
         }});

}  // namespace
}  // namespace grouping_bench
