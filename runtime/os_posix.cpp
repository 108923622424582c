// The Linux (POSIX) side of the platform seam.
#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "runtime/failure.h"
#include "runtime/os.h"

namespace rt::os {
namespace {

HandleKind stdOutKind = HandleKind::Unknown;
const char* programPath = nullptr;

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

// A whole locale object for the named locale, or the "C" locale when it is
// not installed.
locale_t OpenLocale(const char* name) {
  locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  return locale != nullptr ? locale : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
}

locale_t CtypeLocale() {
  static const locale_t locale = OpenLocale(EnvironmentLocaleName("LC_CTYPE"));
  return locale;
}

const char* OutputCodeset() { return nl_langinfo_l(CODESET, CtypeLocale()); }

// Decodes bytes of `codeset` into UTF-16; nullopt when they do not decode.
std::optional<std::u16string> Decode(std::string_view bytes, const char* codeset) {
  iconv_t converter = iconv_open("UTF-16LE", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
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

// One converter per stream codeset, from UTF-32LE code points.
class CodePointEncoder {
 public:
  explicit CodePointEncoder(const char* codeset) : converter_(iconv_open(codeset, "UTF-32LE")) {}
  CodePointEncoder(const CodePointEncoder&) = delete;
  CodePointEncoder& operator=(const CodePointEncoder&) = delete;

  // Appends the bytes of one code point, or "?" when the codeset has none.
  void Append(char32_t codePoint, std::string& out) {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) {
      unsigned char in[4] = {static_cast<unsigned char>(codePoint), static_cast<unsigned char>(codePoint >> 8),
                             static_cast<unsigned char>(codePoint >> 16), static_cast<unsigned char>(codePoint >> 24)};
      char bytes[16];
      char* inPtr = reinterpret_cast<char*>(in);
      std::size_t inLeft = sizeof in;
      char* outPtr = bytes;
      std::size_t outLeft = sizeof bytes;
      iconv(converter_, nullptr, nullptr, nullptr, nullptr);
      if (iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
          iconv(converter_, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
        out.append(bytes, static_cast<std::size_t>(outPtr - bytes));
        return;
      }
    }
    out += codePoint < 0x80 ? static_cast<char>(codePoint) : '?';
  }

 private:
  iconv_t converter_;
};

// Errors without a message of their own show as "I/O error N" with N this
// base plus errno: above every code that has a message, so never mistaken
// for one (EPIPE, 32, shows as 1032).
constexpr std::int32_t kUnmappedErrnoBase = 1000;

// The I/O result for a failed write: the code whose message means the same,
// else one that none of the messages' codes can be mistaken for.
std::int32_t InOutResultOf(int error) {
  switch (error) {
    case ENOENT: return kIOFileNotFound;
    case ENOTDIR: return kIOPathNotFound;
    case EMFILE:
    case ENFILE: return kIOTooManyOpenFiles;
    case EACCES:
    case EPERM: return kIOAccessDenied;
    case ENOSPC:
    case EDQUOT: return kIODiskFull;
    default: return kUnmappedErrnoBase + error;
  }
}

}  // namespace

void StartUp(int argc, char** argv) {
  stdOutKind = KindOfDescriptor(STDOUT_FILENO);
  programPath = argc > 0 ? argv[0] : nullptr;
  signal(SIGPIPE, SIG_IGN);
}

HandleKind StdOutKind() { return stdOutKind; }

LocaleSeparatorStrings ReadLocaleSeparators() {
  const locale_t numeric = OpenLocale(EnvironmentLocaleName("LC_NUMERIC"));
  if (numeric == nullptr) return {};
  const char* codeset = nl_langinfo_l(CODESET, numeric);
  LocaleSeparatorStrings strings{Decode(nl_langinfo_l(THOUSEP, numeric), codeset),
                                 Decode(nl_langinfo_l(RADIXCHAR, numeric), codeset)};
  freelocale(numeric);
  return strings;
}

void Encode(std::u16string_view units, StdStream, std::string& out) {
  // Both streams use the LC_CTYPE codeset here.
  static CodePointEncoder encoder(OutputCodeset());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      const bool pairs = unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
      if (!pairs) {
        out += '?';  // a lone surrogate has no mapping anywhere
        continue;
      }
      encoder.Append(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00u), out);
      ++i;
      continue;
    }
    encoder.Append(unit, out);
  }
}

std::int32_t WriteAll(StdStream stream, const char* bytes, std::size_t count) {
  const int fd = stream == StdStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return InOutResultOf(errno);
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

std::u16string ModuleFileName() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length > 0) {
    path.resize(static_cast<std::size_t>(length));
  } else {
    path = programPath != nullptr ? programPath : "";
  }
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto decoded = Decode(name, OutputCodeset())) return *decoded;
  std::u16string widened;
  for (char byte : name) widened += static_cast<unsigned char>(byte) < 0x80 ? static_cast<char16_t>(byte) : u'?';
  return widened;
}

std::uint32_t ModuleOffset(const void* address) {
  Dl_info info{};
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return static_cast<std::uint32_t>(at);
  return static_cast<std::uint32_t>(at - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

void Terminate(int exitCode) { std::exit(exitCode); }

}  // namespace rt::os
