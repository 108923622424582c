// Qt 5: QLocale::toCurrencyString(double) into a QString, the locale's own
// currency symbol and form.
#include <QLocale>
#include <QString>

#include "money_peer.h"

namespace grouping_bench {
namespace {

// Starts as Qt's default locale; prepare assigns the style's locale to it, and sample and time
// read it afterwards.
QLocale& Locale() {
  static QLocale locale;
  return locale;
}

const Registration kQt(MoneyRow::QtCurrency,
                       {.name = "Qt QLocale::toCurrencyString",
                        .kind = PeerKind::Grouped,
                        .calls = "toCurrencyString(units / 100.0)",
                        .prepare = [](const LocaleStyle& style) -> const char* {
                          // The constructor reports no error for a name, so prepare has nothing to
                          // pass on and returns null for every style.
                          Locale() = QLocale(QString::fromLatin1(style.qtLocale));
                          return nullptr;
                        },
                        .sample = [](Workload, std::size_t index) -> std::optional<std::string> {
                          const QString text =
                              Locale().toCurrencyString(static_cast<double>(CentsValues()[index]) / 100.0);
                          // QString stores UTF-16 and size() counts its units, so the data can be
                          // viewed as char16_t without conversion. The pointer belongs to `text`,
                          // which therefore has to be a named variable that outlives the call.
                          return ToUtf8(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size()));
                        },
                        .time =
                            [](benchmark::State& state, Workload) {
                              // Bound once outside the loop to keep the static's access out of the
                              // timing. Building the returned QString is timed, since it is how
                              // this call delivers its result.
                              const QLocale& locale = Locale();
                              TimeValues(state, CentsValues(), [&](std::int64_t units) {
                                return locale.toCurrencyString(static_cast<double>(units) / 100.0);
                              });
                            }});

}  // namespace
}  // namespace grouping_bench
