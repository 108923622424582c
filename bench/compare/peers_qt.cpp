// Qt 5: QLocale::toString into a QString.
#include <QLocale>
#include <QString>

#include "peer.h"

namespace compare {
namespace {

// Names language and country directly, so neither the process's locale nor kLocaleName affects the
// result.
const QLocale& Locale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

const Registration kQLocale({
    .rank = 12,
    .name = "Qt QLocale::toString",
    .kind = PeerKind::Grouped,
    .fast = false,
    .prepare = [] { (void)Locale(); },
    .sample =
        [](std::int32_t value) {
          const QString text = Locale().toString(value);
          // utf16() points into text, which must stay alive until ToUtf8 has read it; hence the
          // named variable.
          return ToUtf8(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
        },
    .time =
        [](benchmark::State& state, bench::Workload workload) {
          const QLocale& locale = Locale();
          // Returns the QString itself, so creating and destroying it is timed.
          TimeConversions(state, workload, [&](std::int32_t value) { return locale.toString(value); });
        },
});

}  // namespace
}  // namespace compare
