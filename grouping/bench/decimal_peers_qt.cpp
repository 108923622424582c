// Qt 5: QLocale::toString(double, 'f', ...) into a QString, with two
// fraction digits or the shortest that read back.
#include <QLocale>
#include <QString>

#include "decimal_peer.h"

namespace decimal_bench {
namespace {

QLocale& Locale() {
  static QLocale locale;
  return locale;
}

std::string Sample(const QString& text) {
  return ToUtf8(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

const Registration kQLocale(
    Row::QtQLocale,
    {.name = "Qt QLocale::toString",
     .kind = PeerKind::Grouped,
     .calls = "toString(units / 100.0, 'f', 2), toString(d, 'f', 2), toString(d, 'f', FloatingPointShortest)",
     .prepare =
         [](const LocaleStyle& style) {
           Locale() = QLocale(QString::fromLatin1(style.icuLocale));
           return true;
         },
     .cents = [](std::int64_t units) { return Sample(Locale().toString(static_cast<double>(units) / 100.0, 'f', 2)); },
     .fixed2 = [](double value) { return Sample(Locale().toString(value, 'f', 2)); },
     .shortest = [](double value) { return Sample(Locale().toString(value, 'f', QLocale::FloatingPointShortest)); },
     .lacks = nullptr,
     .time =
         [](benchmark::State& state, Workload workload) {
           const QLocale& locale = Locale();
           TimeWorkload(
               state, workload,
               [&](std::int64_t units) { return locale.toString(static_cast<double>(units) / 100.0, 'f', 2); },
               [&](double value) { return locale.toString(value, 'f', 2); },
               [&](double value) { return locale.toString(value, 'f', QLocale::FloatingPointShortest); });
         }});

}  // namespace
}  // namespace decimal_bench
