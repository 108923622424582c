// Start-up and exit of a console program on this layer.
#pragma once

namespace rt {

// Runs `body` between the layer's start-up and its exit sequence: the
// standard output reading, then the locale's format settings; afterwards the
// buffered output is flushed and the process exits with 0. A failure that
// leaves `body` (its scopes released on the way) is reported on standard
// error and the process exits with 1.
[[noreturn]] void RunConsoleProgram(int argc, char** argv, void (*body)());

// The exit sequence: flushes standard output (a failure there is not
// reported) and ends the process with `exitCode`.
[[noreturn]] void ExitProgram(int exitCode);

}  // namespace rt
