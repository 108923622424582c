// The standard output text file: opened on the first write, 128-byte buffer,
// CR LF line ends. Every write records a failure in the calling thread's I/O
// result instead of raising; CheckInOut, called once per line, raises it.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace rt {

// The I/O result of the calling thread: 0, or the code of the first failure
// since the last check. While it is set, further writes do nothing.
std::int32_t& InOutResult() noexcept;

void WriteText(const Text& text);
void WriteInteger(std::int32_t value);
void WriteLineEnd();

// Raises EInOutError when a write since the last check failed, and resets
// the I/O result.
void CheckInOut();

// Hands whatever the buffer holds to the OS and empties it; returns 0, or
// the I/O result of a failed write. Used at exit and before a failure
// report.
std::int32_t FlushStdOut() noexcept;

inline constexpr std::size_t kStdOutBufferSize = 128;

namespace testing {
// Forgets the open file and its buffer, so that the next write opens it
// again with the handle kind start-up reads.
void ResetStdOut() noexcept;
}  // namespace testing

}  // namespace rt
