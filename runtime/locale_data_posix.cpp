#include "runtime/locale_data_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/failure.h"

namespace rt::os {
namespace {

// The file name of each category's data, indexed by the category.
const char* CategoryFileName(int category) {
  switch (category) {
    case LC_CTYPE: return "LC_CTYPE";
    case LC_NUMERIC: return "LC_NUMERIC";
    case LC_TIME: return "LC_TIME";
    case LC_COLLATE: return "LC_COLLATE";
    case LC_MONETARY: return "LC_MONETARY";
    case LC_MESSAGES: return "LC_MESSAGES";
    case LC_IDENTIFICATION: return "LC_IDENTIFICATION";
    default: return nullptr;
  }
}

// The mark a category's file starts with, and the least number of items it
// must hold, as the C library checks them.
std::uint32_t CategoryMark(int category) {
  const auto index = static_cast<std::uint32_t>(category);
  if (category == LC_COLLATE) return 0x20051014u ^ index;
  if (category == LC_CTYPE) return 0x20090720u ^ index;
  return 0x20031115u ^ index;
}

std::uint32_t CategoryItemCount(int category) {
  switch (category) {
    case LC_CTYPE: return static_cast<std::uint32_t>(_NL_ITEM_INDEX(_NL_NUM_LC_CTYPE));
    case LC_NUMERIC: return static_cast<std::uint32_t>(_NL_ITEM_INDEX(_NL_NUM_LC_NUMERIC));
    default: return 0;
  }
}

// The item that names the codeset the category's data is written in.
int CodesetItem(int category) {
  switch (category) {
    case LC_CTYPE: return _NL_ITEM_INDEX(CODESET);
    case LC_NUMERIC: return _NL_ITEM_INDEX(_NL_NUMERIC_CODESET);
    default: return -1;
  }
}

// An open file, closed at the end of its scope.
class File {
 public:
  // Opens without blocking (a FIFO would wait for a writer); a failure other
  // than a lack of descriptors or storage leaves the file closed.
  explicit File(const char* path) : fd_(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (fd_ >= 0) return;
    if (errno == EMFILE || errno == ENFILE) throw EInOutError(kIOTooManyOpenFiles);
    if (errno == ENOMEM) throw EOutOfMemory();
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (fd_ >= 0) close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }
  // The size of a regular file; -1 for anything else.
  off_t RegularSize() const {
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
  }
  int Descriptor() const { return fd_; }
  bool ReadAt(off_t offset, void* out, std::size_t count) const {
    return pread(fd_, out, count, offset) == static_cast<ssize_t>(count);
  }

 private:
  int fd_;
};

// The codeset as the C library normalises it: letters in lower case and
// digits, nothing else; "iso" before one made of digits only.
void NormaliseCodeset(const char* codeset, std::size_t length, char* out, std::size_t capacity) {
  std::size_t used = 0;
  bool onlyDigits = true;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = codeset[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) onlyDigits = false;
  }
  if (onlyDigits) used = static_cast<std::size_t>(std::snprintf(out, capacity, "iso"));
  for (std::size_t i = 0; i < length && used + 1 < capacity; ++i) {
    const char c = codeset[i];
    if (c >= 'A' && c <= 'Z') {
      out[used++] = static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out[used++] = c;
    }
  }
  out[used] = '\0';
}

// A category file the C library would take: its mark, at least as many
// items as the category has, every item's offset within the file, and, when
// the name asked for a codeset, data written in that codeset (compared as
// normalised names).
bool IsSoundCategoryFile(const char* path, int category, const char* normalisedCodeset) {
  const File file(path);
  if (!file.IsOpen()) return false;
  const off_t size = file.RegularSize();
  std::uint32_t head[2];
  if (size < static_cast<off_t>(sizeof head) || !file.ReadAt(0, head, sizeof head)) return false;
  const std::uint32_t items = head[1];
  if (head[0] != CategoryMark(category) || items < CategoryItemCount(category)) return false;
  if (static_cast<std::uint64_t>(size) < sizeof head + std::uint64_t{items} * 4) return false;
  std::uint32_t offsets[64];
  for (std::uint32_t first = 0; first < items; first += 64) {
    const std::uint32_t count = items - first < 64 ? items - first : 64;
    if (!file.ReadAt(static_cast<off_t>(sizeof head + std::size_t{first} * 4u), offsets, std::size_t{count} * 4u))
      return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (offsets[i] >= static_cast<std::uint64_t>(size)) return false;
    }
  }
  const int codesetItem = CodesetItem(category);
  if (*normalisedCodeset == '\0' || codesetItem < 0) return true;
  std::uint32_t codesetOffset = 0;
  char codeset[64] = {};
  if (!file.ReadAt(static_cast<off_t>(sizeof head + static_cast<std::size_t>(codesetItem) * 4u), &codesetOffset,
                   sizeof codesetOffset))
    return false;
  const ssize_t read = pread(file.Descriptor(), codeset, sizeof codeset - 1, static_cast<off_t>(codesetOffset));
  if (read <= 0) return false;
  char normalised[64];
  NormaliseCodeset(codeset, std::strlen(codeset), normalised, sizeof normalised);
  return std::strcmp(normalised, normalisedCodeset) == 0;
}

// The names the C library tries for language[_territory][.codeset][@modifier],
// the codeset normalised and as given, then with less and less of the name.
// Calls `visit` with each and the normalised codeset asked for ("" for
// none) until it returns true; returns whether one did.
template <typename Visit>
bool AnyCandidateName(const char* name, Visit visit) {
  constexpr std::size_t kPart = 128;
  const std::size_t length = std::strlen(name);
  if (length == 0 || length >= kPart || std::strchr(name, '/') != nullptr) return false;
  const char* modifier = std::strchr(name, '@');
  const char* end = modifier != nullptr ? modifier : name + length;
  const char* dot = static_cast<const char*>(std::memchr(name, '.', static_cast<std::size_t>(end - name)));
  const char* languageEnd = dot != nullptr ? dot : end;
  const char* underscore =
      static_cast<const char*>(std::memchr(name, '_', static_cast<std::size_t>(languageEnd - name)));
  const int languageLength = static_cast<int>((underscore != nullptr ? underscore : languageEnd) - name);
  const int territoryLength = static_cast<int>(underscore != nullptr ? languageEnd - underscore : 0);
  char normalised[kPart];
  const char* codeset = dot != nullptr ? dot + 1 : "";
  const int codesetLength = static_cast<int>(dot != nullptr ? end - dot - 1 : 0);
  NormaliseCodeset(codeset, static_cast<std::size_t>(codesetLength), normalised, sizeof normalised);
  const char* modifierText = modifier != nullptr ? modifier : "";
  for (const bool withModifier : {true, false}) {
    if (!withModifier && modifier == nullptr) continue;
    for (const bool withTerritory : {true, false}) {
      if (!withTerritory && underscore == nullptr) continue;
      for (int codesetForm = 0; codesetForm < 3; ++codesetForm) {
        if (codesetForm < 2 && dot == nullptr) continue;
        char candidate[3 * kPart];
        std::snprintf(candidate, sizeof candidate, "%.*s%.*s%s%.*s%s", languageLength, name,
                      withTerritory ? territoryLength : 0, underscore != nullptr ? underscore : "",
                      codesetForm < 2 ? "." : "",
                      codesetForm == 0   ? static_cast<int>(std::strlen(normalised))
                      : codesetForm == 1 ? codesetLength
                                         : 0,
                      codesetForm == 0 ? normalised : codeset, withModifier ? modifierText : "");
        if (visit(static_cast<const char*>(candidate), static_cast<const char*>(normalised))) return true;
      }
    }
  }
  return false;
}

// The archive's header and entries, as the C library lays them out.
struct ArchiveHead {
  std::uint32_t magic;
  std::uint32_t serial;
  std::uint32_t namehashOffset;
  std::uint32_t namehashUsed;
  std::uint32_t namehashSize;
  std::uint32_t rest[9];
};
struct ArchiveNameEntry {
  std::uint32_t hash;
  std::uint32_t nameOffset;
  std::uint32_t recordOffset;
};
constexpr std::uint32_t kArchiveMagic = 0xde020109;

// Whether the archive has a record for one of the names tried, with data
// for the category.
bool ArchiveHolds(const char* path, int category, const char* name) {
  const File archive(path);
  if (!archive.IsOpen()) return false;
  ArchiveHead head{};
  if (!archive.ReadAt(0, &head, sizeof head) || head.magic != kArchiveMagic) return false;
  return AnyCandidateName(name, [&](const char* candidate, const char*) {
    const std::size_t candidateLength = std::strlen(candidate);
    for (std::uint32_t i = 0; i < head.namehashSize; ++i) {
      ArchiveNameEntry entry{};
      if (!archive.ReadAt(static_cast<off_t>(head.namehashOffset + std::uint64_t{i} * sizeof entry), &entry,
                          sizeof entry))
        return false;
      if (entry.nameOffset == 0 || entry.recordOffset == 0) continue;
      char stored[256];
      if (candidateLength + 1 > sizeof stored ||
          !archive.ReadAt(static_cast<off_t>(entry.nameOffset), stored, candidateLength + 1) ||
          std::memcmp(stored, candidate, candidateLength + 1) != 0)
        continue;
      // The record: a reference count, then an offset and a length for each
      // category.
      std::uint32_t place[2];
      const off_t at = static_cast<off_t>(entry.recordOffset) + 4 + static_cast<off_t>(category) * 8;
      return archive.ReadAt(at, place, sizeof place) && place[1] != 0;
    }
    return false;
  });
}

bool FolderHolds(const char* folder, std::size_t folderLength, int category, const char* name) {
  const char* fileName = CategoryFileName(category);
  if (fileName == nullptr) return false;
  return AnyCandidateName(name, [&](const char* candidate, const char* codeset) {
    char path[PATH_MAX];
    const int length =
        std::snprintf(path, sizeof path, "%.*s/%s/%s", static_cast<int>(folderLength), folder, candidate, fileName);
    return length > 0 && static_cast<std::size_t>(length) < sizeof path && IsSoundCategoryFile(path, category, codeset);
  });
}

}  // namespace

LocaleSearch SystemLocaleSearch() noexcept {
  return {std::getenv("LOCPATH"), "/usr/lib/locale/locale-archive", "/usr/lib/locale"};
}

bool LocaleCategoryPresent(const LocaleSearch& search, int category, const char* name) {
  if (search.locPath != nullptr && *search.locPath != '\0') {
    for (const char* folder = search.locPath;;) {
      const char* end = std::strchr(folder, ':');
      const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - folder) : std::strlen(folder);
      if (length > 0 && FolderHolds(folder, length, category, name)) return true;
      if (end == nullptr) break;
      folder = end + 1;
    }
  } else if (ArchiveHolds(search.archivePath, category, name)) {
    return true;
  }
  return FolderHolds(search.folder, std::strlen(search.folder), category, name);
}

}  // namespace rt::os
