// Whether a locale's data for one category is where the C library looks for
// it, and sound: asked after a load failed, to tell a locale that cannot be
// used from a load that ran out of storage or descriptors.
#pragma once

namespace rt::os {

// Where the C library looks: the folders of a LOCPATH when it is set, else
// its archive; then its locale folder.
struct LocaleSearch {
  const char* locPath;      // null or empty when LOCPATH is not set
  const char* archivePath;  // the C library's archive file
  const char* folder;       // the C library's locale folder
};

// The search of this system's C library for the current environment.
LocaleSearch SystemLocaleSearch() noexcept;

// True when the data of `category` (LC_CTYPE, LC_NUMERIC, ...) of the locale
// `name` is found, as a file the C library would accept (the category's
// mark, all its items, every item within the file) or an archive entry.
// Missing, empty, cut short, a folder, a device or unreadable: false.
// Raises EInOutError (too many open files) when no descriptor is left to
// look, EOutOfMemory when the system lacks the storage to open one.
bool LocaleCategoryPresent(const LocaleSearch& search, int category, const char* name);

}  // namespace rt::os
