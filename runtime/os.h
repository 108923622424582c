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

// First thing at start-up, before the layer opens any file of its own: takes
// the reading of the standard output handle and prepares the process (a
// reader that went away must surface as a failed write, not a signal).
void StartUp(int argc, char** argv);

// How standard output looked at start-up.
HandleKind StdOutKind();

// The user's locale strings for the two separators, as UTF-16; nullopt when
// the locale cannot give one that the rules accept (undecodable bytes, or a
// string too long for the platform's buffer).
struct LocaleSeparatorStrings {
  std::optional<std::u16string> thousand;
  std::optional<std::u16string> decimal;
};
LocaleSeparatorStrings ReadLocaleSeparators();

// Converts a whole text into the code page of the stream and appends the
// bytes to `out`; units without a mapping become the code page's default
// character.
void Encode(std::u16string_view units, StdStream stream, std::string& out);

// Writes every byte; 0 on success, else the I/O result of the failure.
std::int32_t WriteAll(StdStream stream, const char* bytes, std::size_t count);

// The high-resolution counter, ticks and ticks per second.
std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();

// The executable's file name without its directory.
std::u16string ModuleFileName();
// A code address relative to the load address of the module holding it.
std::uint32_t ModuleOffset(const void* address);

[[noreturn]] void Terminate(int exitCode);

}  // namespace rt::os
