// Start-up and exit of a console program on this layer.
#pragma once

namespace rt {

// Runs `body` between the layer's start-up and its exit sequence: the
// standard output reading, then the locale's format settings; afterwards the
// buffered output is flushed and the process exits with 0. A failure of the
// start-up or one that leaves `body` (its scopes released on the way), a
// lack of storage anywhere included, is reported on standard error and the
// process exits with 1.
[[noreturn]] void RunConsoleProgram(int argc, char** argv, void (*body)());

// The exit sequence: flushes standard output and ends the process with
// `exitCode`; a failure of that last write is reported as EInOutError and
// ends it with 1 instead.
[[noreturn]] void ExitProgram(int exitCode);

}  // namespace rt
