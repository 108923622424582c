// The Linux (POSIX) side of the platform seam.
#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/errno_result.h"
#include "runtime/failure.h"
#include "runtime/os.h"

namespace rt::os {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

HandleKind stdOutKind = HandleKind::Unknown;
// The executable's path as the file system spells it, taken at start-up.
char modulePath[PATH_MAX] = "";
// From UTF-32LE code points into the output codeset, and from that codeset
// into UTF-16LE; opened at start-up, so that converting needs no storage.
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

// A locale is installed with all its categories or not at all: the named
// one is there if a category other than the one that failed to load opens.
bool IsInstalled(const char* name) {
  const locale_t probe = OpenLocale(LC_IDENTIFICATION_MASK, name);
  CloseLocale(probe);
  return probe != nullptr;
}

// No locale chosen stands for Windows' invariant locale.
LocaleSeparatorStrings InvariantSeparators() { return {u",", u"."}; }

// One category of the named locale, or null when the name does not open
// (which counts as "C"). Running out of storage is no such case: a category
// that does not load although the locale is installed did not get the
// storage it needed.
locale_t OpenCategory(int categoryMask, const char* name) {
  const locale_t locale = OpenLocale(categoryMask, name);
  if (locale == nullptr && IsInstalled(name)) throw EOutOfMemory();
  return locale;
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

// A converter, or kNoConverter when the codeset has none; raises
// EOutOfMemory when storage runs out.
iconv_t OpenConverter(const char* to, const char* from) {
  return OpenOrRaise([&] { return iconv_open(to, from); },
                     [](iconv_t converter) {
                       if (converter != kNoConverter) iconv_close(converter);
                     });
}

// Decodes bytes of `codeset` into UTF-16; nullopt when they do not decode.
std::optional<std::u16string> Decode(std::string_view bytes, const char* codeset) {
  const iconv_t converter = OpenConverter("UTF-16LE", codeset);
  if (converter == kNoConverter) return std::nullopt;
  std::u16string units(bytes.size() * 2 + 2, u'\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = reinterpret_cast<char*>(units.data());
  std::size_t outLeft = units.size() * sizeof(char16_t);
  const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  units.resize(units.size() - outLeft / sizeof(char16_t));
  return units;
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

  const locale_t ctype = OpenCategory(LC_CTYPE_MASK, EnvironmentLocaleName("LC_CTYPE"));
  const LocaleScope ctypeScope(ctype);
  const char* codeset = ctype != nullptr ? nl_langinfo_l(CODESET, ctype) : "ANSI_X3.4-1968";
  for (iconv_t* converter : {&encoder, &decoder}) {
    if (*converter != kNoConverter) iconv_close(*converter);
    *converter = kNoConverter;
  }
  encoder = OpenConverter(codeset, "UTF-32LE");
  decoder = OpenConverter("UTF-16LE", codeset);
  asciiAsItself = EncodesAsciiAsItself();
}

HandleKind StdOutKind() { return stdOutKind; }

LocaleSeparatorStrings ReadLocaleSeparators() {
  const char* name = EnvironmentLocaleName("LC_NUMERIC");
  if (NamesNoChosenLocale(name)) return InvariantSeparators();
  const locale_t numeric = OpenCategory(LC_NUMERIC_MASK, name);
  if (numeric == nullptr) return InvariantSeparators();
  const LocaleScope numericScope(numeric);
  const char* codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, numeric);
  return {Decode(nl_langinfo_l(THOUSEP, numeric), codeset), Decode(nl_langinfo_l(RADIXCHAR, numeric), codeset)};
}

std::size_t Encode(std::u16string_view units, StdStream, char* out) noexcept {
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
  if (decoder != kNoConverter) {
    char* in = const_cast<char*>(name);
    std::size_t inLeft = nameLength;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = capacity * sizeof(char16_t);
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decoder, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) || errno == E2BIG) {
      return static_cast<std::size_t>(outPtr - reinterpret_cast<char*>(out)) / sizeof(char16_t);
    }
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
