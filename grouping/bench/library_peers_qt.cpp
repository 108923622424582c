// Qt 5: QLocale::toString(qlonglong) into a QString.
#include <QLocale>
#include <QString>

#include "library_peer.h"

namespace grouping_bench {
namespace {

QLocale& Locale() {
  // Starts as Qt's default locale and is assigned per style, so unlike a pointer it has no empty
  // state to check.
  static QLocale locale;
  return locale;
}

const Registration kQLocale(LibraryRow::QtQLocale,
                            {.name = "Qt QLocale::toString",
                             .kind = PeerKind::Grouped,
                             .fast = false,
                             .prepare = [](const LocaleStyle& style) -> const char* {
                               // QLocale falls back to another locale for a name it does not know
                               // instead of failing, so there is no error to return here; a wrong
                               // locale shows in the sampled texts.
                               Locale() = QLocale(QString::fromLatin1(style.qtLocale));
                               return nullptr;
                             },
                             .sample =
                                 [](Workload workload, std::size_t index) {
                                   return SampleOf(workload, index, [](std::int64_t value) {
                                     // Named, because utf16() points into the string's own
                                     // storage.
                                     const QString text = Locale().toString(static_cast<qlonglong>(value));
                                     // Qt 5 returns ushort units; the cast picks the UTF-16
                                     // overload, and size() counts the same units.
                                     return ToUtf8(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<std::size_t>(text.size()));
                                   });
                                 },
                             .time =
                                 [](benchmark::State& state, Workload workload) {
                                   const QLocale& locale = Locale();
                                   TimeConversions(state, workload, [&](std::int64_t value) {
                                     // Returns the QString, so a step includes its heap allocation
                                     // and release: QString has no in-place room for short texts.
                                     return locale.toString(static_cast<qlonglong>(value));
                                   });
                                 }});

}  // namespace
}  // namespace grouping_bench
