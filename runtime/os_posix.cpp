// The Linux (POSIX) side of the platform seam.
#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/errno_result.h"
#include "runtime/failure.h"
#include "runtime/locale_data_posix.h"
#include "runtime/os.h"

namespace rt::os {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

HandleKind stdOutKind = HandleKind::Unknown;
// The executable's path as the file system spells it, taken at start-up.
char modulePath[PATH_MAX] = "";
// From UCS-4LE code points into the output codeset, and from that codeset
// into UCS-4LE; opened at start-up, so that converting needs no storage.
iconv_t encoder = kNoConverter;
iconv_t decoder = kNoConverter;
// Whether the output codeset writes every ASCII character as its own single
// byte, as the codesets of all usual locales do: those need no converter.
bool asciiAsItself = false;

HandleKind KindOfDescriptor(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return HandleKind::Unknown;
  return S_ISCHR(info.st_mode) ? HandleKind::Character : HandleKind::DiskOrPipe;
}

// The locale the environment selects for one category: LC_ALL, then the
// category's own variable, then LANG; empty values count as unset.
const char* EnvironmentLocaleName(const char* categoryVariable) {
  for (const char* name : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// The name one category takes from the environment's locale name. A
// composite name ("LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=C", as the C library
// writes one) names each category on its own; one that does not name this
// category, or names it at a length no locale name has, gives "".
const char* CategoryLocaleName(const char* name, const char* category, char* out, std::size_t capacity) {
  if (std::strchr(name, '=') == nullptr) return name;
  const std::size_t categoryLength = std::strlen(category);
  for (const char* part = name; *part != '\0';) {
    const char* end = std::strchr(part, ';');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - part) : std::strlen(part);
    if (length > categoryLength && std::strncmp(part, category, categoryLength) == 0 && part[categoryLength] == '=') {
      const std::size_t valueLength = length - categoryLength - 1;
      if (valueLength >= capacity) break;
      std::memcpy(out, part + categoryLength + 1, valueLength);
      out[valueLength] = '\0';
      return out;
    }
    if (end == nullptr) break;
    part = end + 1;
  }
  return "";
}

// The longest locale name a category takes from a composite one.
constexpr std::size_t kMaxLocaleName = 256;

// "C", "POSIX" and "C.<codeset>" are what a system runs under when nobody
// chose a locale.
bool NamesNoChosenLocale(const char* name) {
  return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0;
}

// The C library tolerates some failed allocations while it loads a locale,
// and reports others as a locale that is not there. It sets errno to ENOMEM
// whenever one fails, though, so a call that leaves that behind ran short of
// storage, whatever it returned: what it returned is closed again and
// EOutOfMemory raised.
template <typename Open, typename Close>
auto OpenOrRaise(Open open, Close close) {
  errno = 0;
  const auto opened = open();
  if (errno == ENOMEM) {
    close(opened);
    throw EOutOfMemory();
  }
  return opened;
}

void CloseLocale(locale_t locale) {
  if (locale != nullptr) freelocale(locale);
}

locale_t OpenLocale(int categoryMask, const char* name) {
  return OpenOrRaise([&] { return newlocale(categoryMask, name, static_cast<locale_t>(nullptr)); }, CloseLocale);
}

// No locale chosen stands for Windows' invariant locale.
LocaleSeparatorStrings InvariantSeparators() { return {u",", u"."}; }

// One category of the named locale, or null when the locale has none that
// can be used (not installed, or the category's data missing or broken),
// which counts as "C". The C library reports a load that lacked storage or a
// descriptor as a locale that is not there, so a failed load is followed by
// looking at the data: sound data that did not load, while a descriptor
// could be had to look, lacked storage.
locale_t OpenCategory(int category, int categoryMask, const char* name) {
  if (*name == '\0') return nullptr;  // "" would ask for the environment's locale again
  const locale_t locale = OpenLocale(categoryMask, name);
  if (locale != nullptr) return locale;
  if (errno == EMFILE || errno == ENFILE) throw EInOutError(kIOTooManyOpenFiles);
  if (LocaleCategoryPresent(SystemLocaleSearch(), category, name)) throw EOutOfMemory();
  return nullptr;
}

class LocaleScope {
 public:
  explicit LocaleScope(locale_t locale) : locale_(locale) {}
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  ~LocaleScope() { CloseLocale(locale_); }

 private:
  locale_t locale_;
};

// Whether `bytes` of address space can still be had.
bool StorageAvailable(std::size_t bytes) {
  void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, bytes);
  return true;
}

// More than the C library needs to map a converter module and link it in.
constexpr std::size_t kConverterModuleBytes = std::size_t{1} << 20;

// A converter, or kNoConverter when the codeset has none; raises
// EOutOfMemory when storage runs out. The C library reports a converter
// module that it could not map for lack of storage as a codeset it does not
// know (EINVAL); while storage of the size such a module needs cannot be had
// either, that is a lack of storage. Conversions between UTF-8, ASCII and
// UCS-4 are built into the C library and need no module.
iconv_t OpenConverter(const char* to, const char* from) {
  const iconv_t converter = OpenOrRaise([&] { return iconv_open(to, from); },
                                        [](iconv_t opened) {
                                          if (opened != kNoConverter) iconv_close(opened);
                                        });
  if (converter == kNoConverter && errno == EINVAL && !StorageAvailable(kConverterModuleBytes)) throw EOutOfMemory();
  return converter;
}

// Appends code points as UTF-16 units at `out` (room for `capacity`); returns
// the number of units, stopping before a code point that does not fit.
std::size_t AppendUtf16(const char32_t* codePoints, std::size_t count, char16_t* out, std::size_t capacity) {
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t codePoint = codePoints[i];
    if (codePoint < 0x10000) {
      if (used + 1 > capacity) break;
      out[used++] = static_cast<char16_t>(codePoint);
    } else {
      if (used + 2 > capacity) break;
      out[used++] = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
      out[used++] = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    }
  }
  return used;
}

// Converts with `converter` into UCS-4 code points at `out` (room for
// `capacity`); returns their number, or -1 when the bytes do not all
// convert. Some converters hold a character back until they see what follows
// it (TCVN5712-1 waits for a combining mark): the end of the input is
// converted too, which gives the last one.
std::ptrdiff_t DecodeToCodePoints(iconv_t converter, std::string_view bytes, char32_t* out, std::size_t capacity) {
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t outLeft = capacity * sizeof(char32_t);
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return -1;
  if (iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return -1;
  return (outPtr - reinterpret_cast<char*>(out)) / static_cast<std::ptrdiff_t>(sizeof(char32_t));
}

// The longest locale string decoded: far longer than any separator the
// format settings take (one unit).
constexpr std::size_t kMaxLocaleStringBytes = 64;

// Decodes bytes of `codeset` into UTF-16; nullopt when they do not decode.
// Without a converter, ASCII still reads as itself.
std::optional<std::u16string> Decode(std::string_view bytes, const char* codeset) {
  if (bytes.size() > kMaxLocaleStringBytes) return std::nullopt;
  char32_t codePoints[kMaxLocaleStringBytes];
  std::ptrdiff_t count = 0;
  const iconv_t converter = OpenConverter("UCS-4LE", codeset);
  if (converter == kNoConverter) {
    for (const char byte : bytes) {
      if (static_cast<unsigned char>(byte) >= 0x80) return std::nullopt;
      codePoints[count++] = static_cast<char32_t>(byte);
    }
  } else {
    count = DecodeToCodePoints(converter, bytes, codePoints, std::size(codePoints));
    iconv_close(converter);
    if (count < 0) return std::nullopt;
  }
  char16_t units[2 * kMaxLocaleStringBytes];
  return std::u16string(units, AppendUtf16(codePoints, static_cast<std::size_t>(count), units, std::size(units)));
}

// Appends the bytes of one code point at `out`, or "?" when the codeset has
// none; returns the number of bytes.
std::size_t EncodeCodePoint(char32_t codePoint, char* out) {
  if (encoder != kNoConverter) {
    char in[4] = {static_cast<char>(codePoint), static_cast<char>(codePoint >> 8), static_cast<char>(codePoint >> 16),
                  static_cast<char>(codePoint >> 24)};
    char bytes[16];
    char* inPtr = in;
    std::size_t inLeft = sizeof in;
    char* outPtr = bytes;
    std::size_t outLeft = sizeof bytes;
    iconv(encoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(encoder, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
        iconv(encoder, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
        static_cast<std::size_t>(outPtr - bytes) <= kMaxBytesPerUnit) {
      const auto count = static_cast<std::size_t>(outPtr - bytes);
      std::memcpy(out, bytes, count);
      return count;
    }
  }
  *out = codePoint < 0x80 ? static_cast<char>(codePoint) : '?';
  return 1;
}

// Checks once, at start-up, that every ASCII character comes out of the
// encoder as its own byte.
bool EncodesAsciiAsItself() {
  if (encoder == kNoConverter) return false;
  for (char32_t codePoint = 0; codePoint < 0x80; ++codePoint) {
    char bytes[kMaxBytesPerUnit];
    if (EncodeCodePoint(codePoint, bytes) != 1 || bytes[0] != static_cast<char>(codePoint)) return false;
  }
  return true;
}

}  // namespace

void StartUp(int argc, char** argv) {
  stdOutKind = KindOfDescriptor(STDOUT_FILENO);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  const ssize_t length = readlink("/proc/self/exe", modulePath, sizeof modulePath - 1);
  if (length > 0) {
    modulePath[length] = '\0';
  } else {
    const char* invokedAs = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    std::strncpy(modulePath, invokedAs, sizeof modulePath - 1);
  }

  char ctypeName[kMaxLocaleName];
  const locale_t ctype =
      OpenCategory(LC_CTYPE, LC_CTYPE_MASK,
                   CategoryLocaleName(EnvironmentLocaleName("LC_CTYPE"), "LC_CTYPE", ctypeName, sizeof ctypeName));
  const LocaleScope ctypeScope(ctype);
  const char* codeset = ctype != nullptr ? nl_langinfo_l(CODESET, ctype) : "ANSI_X3.4-1968";
  for (iconv_t* converter : {&encoder, &decoder}) {
    if (*converter != kNoConverter) iconv_close(*converter);
    *converter = kNoConverter;
  }
  encoder = OpenConverter(codeset, "UCS-4LE");
  decoder = OpenConverter("UCS-4LE", codeset);
  asciiAsItself = EncodesAsciiAsItself();
}

HandleKind StdOutKind() { return stdOutKind; }

LocaleSeparatorStrings ReadLocaleSeparators() {
  char numericName[kMaxLocaleName];
  const char* name =
      CategoryLocaleName(EnvironmentLocaleName("LC_NUMERIC"), "LC_NUMERIC", numericName, sizeof numericName);
  if (NamesNoChosenLocale(name)) return InvariantSeparators();
  const locale_t numeric = OpenCategory(LC_NUMERIC, LC_NUMERIC_MASK, name);
  if (numeric == nullptr) return InvariantSeparators();
  const LocaleScope numericScope(numeric);
  const char* codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, numeric);
  return {Decode(nl_langinfo_l(THOUSEP, numeric), codeset), Decode(nl_langinfo_l(RADIXCHAR, numeric), codeset)};
}

std::size_t Encode(std::u16string_view units, StdStream, char* out, std::int32_t&) noexcept {
  // Both streams use the LC_CTYPE codeset here.
  std::size_t written = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit < 0x80 && asciiAsItself) {
      out[written++] = static_cast<char>(unit);
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      const bool pairs = unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
      if (!pairs) {
        out[written++] = '?';  // a lone surrogate has no mapping anywhere
        continue;
      }
      written += EncodeCodePoint(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00u),
                                 out + written);
      ++i;
      continue;
    }
    written += EncodeCodePoint(unit, out + written);
  }
  return written;
}

std::int32_t WriteAll(StdStream stream, const char* bytes, std::size_t count) noexcept {
  const int fd = stream == StdStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      // A descriptor left non-blocking by the parent refuses bytes while the
      // reader is behind: they are delayed, not lost, so wait until it takes
      // them.
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{fd, POLLOUT, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return InOutResultOfErrno(errno);
        continue;
      }
      return InOutResultOfErrno(errno);
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

std::int64_t PerformanceCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t PerformanceFrequency() { return 1000000000; }

std::size_t ModuleFileName(char16_t* out, std::size_t capacity) noexcept {
  const char* slash = std::strrchr(modulePath, '/');
  const char* name = slash != nullptr ? slash + 1 : modulePath;
  const std::size_t nameLength = std::strlen(name);
  // A file name has at most NAME_MAX bytes, each at least one code point.
  char32_t codePoints[NAME_MAX];
  if (decoder != kNoConverter && nameLength <= std::size(codePoints)) {
    const std::ptrdiff_t count = DecodeToCodePoints(decoder, {name, nameLength}, codePoints, std::size(codePoints));
    if (count >= 0) return AppendUtf16(codePoints, static_cast<std::size_t>(count), out, capacity);
  }
  // Undecodable: ASCII as it stands, anything else as "?".
  const std::size_t length = std::min(nameLength, capacity);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    out[i] = byte < 0x80 ? static_cast<char16_t>(byte) : u'?';
  }
  return length;
}

std::uint32_t ModuleOffset(const void* address) noexcept {
  Dl_info info{};
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return static_cast<std::uint32_t>(at);
  return static_cast<std::uint32_t>(at - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

void Terminate(int exitCode) { std::exit(exitCode); }

}  // namespace rt::os
