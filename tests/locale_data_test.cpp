// Whether a locale category's data is where the C library looks and sound,
// for the locales the end-to-end fixture compiles: some whole, some with a
// category's file missing or broken, and an archive.
#include "runtime/locale_data_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/failure.h"

namespace {

using rt::os::LocaleCategoryPresent;
using rt::os::LocaleSearch;

constexpr const char* kArchive = LOCALE_DIR "/archive/usr/lib/locale/locale-archive";
constexpr const char* kNoFolder = LOCALE_DIR "/no such folder";

struct PresenceCase {
  const char* name;
  int category;
  bool present;
};

TEST(LocaleData, FolderDataIsPresentOnlyWhenSound) {
  const LocaleSearch search{LOCALE_DIR, kArchive, kNoFolder};
  const PresenceCase cases[] = {
      {"de_DE.UTF-8", LC_NUMERIC, true},
      {"de_DE.UTF-8", LC_CTYPE, true},
      {"pl_PL.ISO-8859-2", LC_NUMERIC, true},
      {"xx_NUMERIC_MISSING.UTF-8", LC_NUMERIC, false},
      {"xx_NUMERIC_MISSING.UTF-8", LC_CTYPE, true},
      {"xx_NUMERIC_EMPTY.UTF-8", LC_NUMERIC, false},
      {"xx_NUMERIC_CUT.UTF-8", LC_NUMERIC, false},
      {"xx_NUMERIC_FOLDER.UTF-8", LC_NUMERIC, false},
      {"xx_CTYPE_CUT.UTF-8", LC_CTYPE, false},
      {"xx_CTYPE_CUT.UTF-8", LC_NUMERIC, true},
      {"xx_WRONG_CODESET.ISO-8859-1", LC_NUMERIC, false},
      {"xx_NOWHERE.UTF-8", LC_NUMERIC, false},
      // With LOCPATH set, the archive is not where the C library looks.
      {"de_DE.utf8", LC_NUMERIC, false},
  };
  for (const PresenceCase& c : cases)
    EXPECT_EQ(LocaleCategoryPresent(search, c.category, c.name), c.present) << c.name << " category " << c.category;
}

TEST(LocaleData, ArchiveEntriesArePresentUnderTheNamesTheLibraryTries) {
  const LocaleSearch search{nullptr, kArchive, kNoFolder};
  const PresenceCase cases[] = {
      {"de_DE.UTF-8", LC_NUMERIC, true},       {"de_DE.utf8", LC_CTYPE, true},
      {"fr_FR.UTF-8", LC_NUMERIC, true},       {"de_DE", LC_NUMERIC, false},
      {"pl_PL.ISO-8859-2", LC_NUMERIC, false}, {"xx_NOWHERE.UTF-8", LC_NUMERIC, false},
  };
  for (const PresenceCase& c : cases)
    EXPECT_EQ(LocaleCategoryPresent(search, c.category, c.name), c.present) << c.name << " category " << c.category;
}

// The sanitizers' run-time checks open descriptors of their own (a pipe to
// test whether memory can be read), which this test leaves none of.
#if defined(__SANITIZE_ADDRESS__)
#define GROUPED_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GROUPED_UNDER_SANITIZER 1
#endif
#endif

// Looking needs a descriptor: with none left, that lack is the answer.
TEST(LocaleData, NoDescriptorLeftRaisesTooManyOpenFiles) {
#ifdef GROUPED_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's own checks need descriptors";
#endif
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const rlimit lowered{64, saved.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> taken;
  for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  int result = 0;
  try {
    LocaleCategoryPresent({LOCALE_DIR, kArchive, kNoFolder}, LC_NUMERIC, "de_DE.UTF-8");
  } catch (const rt::EInOutError& failure) {
    result = failure.ErrorCode;
  }
  for (const int fd : taken) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(result, rt::kIOTooManyOpenFiles);
}

}  // namespace
