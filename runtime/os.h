// The seam between the platform layer and the operating system. Everything
// OS-specific lives behind these declarations, one source file per OS
// (os_posix.cpp, os_windows.cpp); the rest of runtime/ is shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::os {

enum class HandleKind { Character, DiskOrPipe, Unknown };
enum class StdStream { Output, Error };

// First thing at start-up: takes the reading of the standard output handle
// before the layer opens any file of its own, prepares the process (a reader
// that went away, or a file at its size limit, must surface as a failed
// write, not a signal), and readies the conversion into the output code
// page, so that converting and reporting later need no storage. Raises
// EOutOfMemory when storage runs out, EInOutError when no file descriptor is
// left to load the locale.
void StartUp(int argc, char** argv);

// How standard output looked at start-up.
HandleKind StdOutKind();

// The user's locale strings for the two separators, as UTF-16; nullopt when
// the locale cannot give one that the rules accept (undecodable bytes, or a
// string too long for the platform's buffer). Raises EOutOfMemory when
// storage runs out, and EInOutError when no file descriptor is left to load
// the locale: neither lack ever reads as a lack of a setting.
struct LocaleSeparatorStrings {
  std::optional<std::u16string> thousand;
  std::optional<std::u16string> decimal;
};
LocaleSeparatorStrings ReadLocaleSeparators();

// The most bytes one UTF-16 unit becomes in any output code page: UTF-7
// (code page 65000) writes a lone unit outside ASCII as five ("+AKA-").
inline constexpr std::size_t kMaxBytesPerUnit = 5;

// Converts a whole text into the code page of the stream, into `out` (room
// for units.size() * kMaxBytesPerUnit bytes), and returns the number of
// bytes; units without a mapping become the code page's default character.
// When the system cannot convert at all, returns 0 with `failure` set to the
// I/O result (else left as it is). Needs no storage.
std::size_t Encode(std::u16string_view units, StdStream stream, char* out, std::int32_t& failure) noexcept;

// Writes every byte; 0 on success, else the I/O result of the failure.
std::int32_t WriteAll(StdStream stream, const char* bytes, std::size_t count) noexcept;

// The high-resolution counter, ticks and ticks per second.
std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();

// The executable's file name without its directory, into `out` (cut at
// `capacity` units); returns its length. Needs no storage.
std::size_t ModuleFileName(char16_t* out, std::size_t capacity) noexcept;
// A code address relative to the load address of the module holding it.
std::uint32_t ModuleOffset(const void* address) noexcept;

[[noreturn]] void Terminate(int exitCode);

#ifdef _WIN32
namespace testing {
// Makes standard output convert into `codePage` from now on.
void SetStdOutCodePage(unsigned codePage) noexcept;
}  // namespace testing
#endif

}  // namespace rt::os
