/*
 * Collects standard output in one process-wide buffer, handed to the OS when it fills, at line
 * ends on a character device, or on an explicit flush. A failed write does not raise: its code
 * stays in the calling thread's I/O result and turns that thread's later writes into no-ops.
 * CheckInOut clears the code and throws it.
 */
#include "runtime/text_file.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "runtime/failure.h"
#include "runtime/os.h"

namespace rt {
namespace {

struct StdOutFile {
  bool isOpen = false;
  bool flushAtLineEnd = false;
  std::size_t used = 0;
  char buffer[kStdOutBufferSize];
};

StdOutFile stdOut;

// Writes out the buffer; a failure drops its bytes and sets the I/O result.
void FlushBuffer() {
  const std::int32_t result = os::WriteAll(os::StdStream::Output, stdOut.buffer, stdOut.used);
  stdOut.used = 0;
  if (result != 0) InOutResult() = result;
}

// Opens the file on the first write. Returns false, leaving the I/O result
// set, when there is nothing to write to or an earlier failure is unchecked.
bool ReadyToWrite() {
  if (InOutResult() != 0) return false;
  if (stdOut.isOpen) return true;
  const os::HandleKind kind = os::StdOutKind();
  if (kind == os::HandleKind::Unknown) {
    InOutResult() = kIOFileNotOpen;
    return false;
  }
  stdOut.isOpen = true;
  stdOut.flushAtLineEnd = kind == os::HandleKind::Character;
  return true;
}

void Append(const char* bytes, std::size_t count) {
  while (count > 0 && InOutResult() == 0) {
    // Never 0, because a full buffer is emptied at once below; with a size of 128, 300 bytes go
    // out as 128 and 128 and leave 44 buffered.
    const std::size_t room = kStdOutBufferSize - stdOut.used;
    const std::size_t taken = std::min(room, count);
    std::copy_n(bytes, taken, stdOut.buffer + stdOut.used);
    stdOut.used += taken;
    bytes += taken;
    count -= taken;
    if (stdOut.used == kStdOutBufferSize) FlushBuffer();
  }
}

}  // namespace

std::int32_t& InOutResult() noexcept {
  thread_local std::int32_t result = 0;
  return result;
}

void WriteText(const Text& text) {
  if (!ReadyToWrite()) return;
  std::string bytes;
  os::Encode(text.View(), os::StdStream::Output, bytes);
  Append(bytes.data(), bytes.size());
}

void WriteInteger(std::int32_t value) {
  if (!ReadyToWrite()) return;
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Append(digits, static_cast<std::size_t>(end - digits));
}

void WriteLineEnd() {
  if (!ReadyToWrite()) return;
  Append("\r\n", 2);
  // Nothing is left to flush when the CR LF itself filled the buffer and Append wrote it out.
  if (stdOut.flushAtLineEnd && stdOut.used > 0 && InOutResult() == 0) FlushBuffer();
}

void CheckInOut() {
  const std::int32_t result = InOutResult();
  if (result == 0) return;
  // Cleared before the throw, so that writes work again once the exception is caught.
  InOutResult() = 0;
  throw EInOutError(result);
}

// Drops the result of the write and leaves the I/O result as it was.
void FlushStdOutQuietly() noexcept {
  if (stdOut.used == 0) return;
  (void)os::WriteAll(os::StdStream::Output, stdOut.buffer, stdOut.used);
  stdOut.used = 0;
}

namespace testing {
void ResetStdOut() noexcept {
  stdOut = StdOutFile{};
  InOutResult() = 0;
}
}  // namespace testing

}  // namespace rt
