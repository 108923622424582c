// The Windows side of the platform seam, on the Win32 interfaces themselves.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "runtime/os.h"

namespace rt::os {
namespace {

HandleKind stdOutKind = HandleKind::Unknown;
HANDLE stdOutHandle = nullptr;
UINT stdOutCodePage = CP_ACP;

// Extended precision (64-bit significand), round to nearest with ties to
// even, every exception masked. The C run-time may have left the unit at
// 53-bit precision, which the pass-time arithmetic must not run under; the
// failures it cares about are checked explicitly, never trapped.
void LoadFloatingPointControlWord() {
#if defined(__i386__) || defined(__x86_64__)
  const unsigned short controlWord = 0x037F;
  asm volatile("fldcw %0" : : "m"(controlWord));
#endif
}

// The thread's locale, or the user's default when the thread's is not
// installed.
LCID UserLocale() {
  const LCID thread = GetThreadLocale();
  return IsValidLocale(thread, LCID_INSTALLED) ? thread : GetUserDefaultLCID();
}

// The locale's string for one item, read into a buffer of two units with its
// terminator, as the format settings take it: a string of two or more units
// does not fit and the call fails.
std::optional<std::u16string> LocaleString(LCID locale, LCTYPE item) {
  wchar_t buffer[2] = {};
  const int written = GetLocaleInfoW(locale, item, buffer, 2);
  if (written <= 0) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(written - 1));
}

HANDLE StreamHandle(StdStream stream) {
  return stream == StdStream::Output ? stdOutHandle : GetStdHandle(STD_ERROR_HANDLE);
}

}  // namespace

void StartUp(int, char**) {
  LoadFloatingPointControlWord();
  stdOutHandle = GetStdHandle(STD_OUTPUT_HANDLE);
  switch (GetFileType(stdOutHandle)) {
    case FILE_TYPE_CHAR:
      stdOutKind = HandleKind::Character;
      stdOutCodePage = GetConsoleOutputCP();
      if (stdOutCodePage == 0) stdOutCodePage = GetACP();  // a character device that is no console
      break;
    case FILE_TYPE_UNKNOWN: stdOutKind = HandleKind::Unknown; break;
    default:
      stdOutKind = HandleKind::DiskOrPipe;
      stdOutCodePage = GetACP();
      break;
  }
}

HandleKind StdOutKind() { return stdOutKind; }

LocaleSeparatorStrings ReadLocaleSeparators() {
  const LCID locale = UserLocale();
  return {LocaleString(locale, LOCALE_STHOUSAND), LocaleString(locale, LOCALE_SDECIMAL)};
}

std::size_t Encode(std::u16string_view units, StdStream stream, char* out, std::int32_t& failure) noexcept {
  if (units.empty()) return 0;
  const UINT codePage = stream == StdStream::Output ? stdOutCodePage : GetOEMCP();
  const auto* wide = reinterpret_cast<const wchar_t*>(units.data());
  const int count = static_cast<int>(units.size());
  const int written =
      WideCharToMultiByte(codePage, 0, wide, count, out, count * static_cast<int>(kMaxBytesPerUnit), nullptr, nullptr);
  if (written > 0) return static_cast<std::size_t>(written);
  // Dropping the text without a word would read as success.
  failure = static_cast<std::int32_t>(GetLastError());
  if (failure == 0) failure = ERROR_NO_UNICODE_TRANSLATION;
  return 0;
}

std::int32_t WriteAll(StdStream stream, const char* bytes, std::size_t count) noexcept {
  const HANDLE handle = StreamHandle(stream);
  while (count > 0) {
    const DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD written = 0;
    if (!WriteFile(handle, bytes, chunk, &written, nullptr)) return static_cast<std::int32_t>(GetLastError());
    if (written == 0) {
      // A full pipe in non-blocking mode takes nothing and reports success:
      // the bytes are delayed, not refused. Wait for the reader rather than
      // spin.
      Sleep(1);
      continue;
    }
    bytes += written;
    count -= written;
  }
  return 0;
}

std::int64_t PerformanceCounter() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

std::int64_t PerformanceFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

std::size_t ModuleFileName(char16_t* out, std::size_t capacity) noexcept {
  // The longest path Windows has, in static storage: reporting needs no heap.
  static wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  std::size_t start = 0;
  for (DWORD i = 0; i < length; ++i)
    if (path[i] == L'\\' || path[i] == L'/') start = i + 1;
  const std::size_t count = std::min<std::size_t>(length - start, capacity);
  std::copy_n(reinterpret_cast<const char16_t*>(path) + start, count, out);
  return count;
}

std::uint32_t ModuleOffset(const void* address) noexcept {
  HMODULE module = nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    return static_cast<std::uint32_t>(at);
  }
  return static_cast<std::uint32_t>(at - reinterpret_cast<std::uintptr_t>(module));
}

void Terminate(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

namespace testing {
void SetStdOutCodePage(unsigned codePage) noexcept { stdOutCodePage = codePage; }
}  // namespace testing

}  // namespace rt::os
