// The C library's locale for the peers that take it (printf, scanf):
// opened for a style with newlocale, and made the calling thread's locale
// only while the peer writes or reads, so that the rest of the program
// (Google Benchmark's console, the tables) prints in the C locale.
#pragma once

#include <locale.h>

namespace grouping_bench {

// Opens the locale `name` into `locale`, closing the one it held; returns
// nullptr, or why it cannot.
inline const char* OpenPosixLocale(locale_t& locale, const char* name) {
  if (locale != nullptr) freelocale(locale);
  locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  return locale != nullptr ? nullptr : "the C library has no such locale";
}

// The locale as this thread's for the object's lifetime.
class InLocale {
 public:
  explicit InLocale(locale_t locale) : previous_(uselocale(locale)) {}
  ~InLocale() { uselocale(previous_); }
  InLocale(const InLocale&) = delete;
  InLocale& operator=(const InLocale&) = delete;

 private:
  locale_t previous_;
};

}  // namespace grouping_bench
