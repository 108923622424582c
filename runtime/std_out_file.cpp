#include "runtime/std_out_file.h"

#include <algorithm>
#include <charconv>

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
  if (const std::int32_t result = FlushStdOut(); result != 0) InOutResult() = result;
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
  // Converted a piece at a time on the stack, so that writing needs no
  // storage; a surrogate pair always stays within one piece.
  constexpr std::size_t kPieceUnits = 64;
  char bytes[kPieceUnits * os::kMaxBytesPerUnit];
  std::u16string_view units = text.View();
  while (!units.empty() && InOutResult() == 0) {
    std::size_t taken = std::min(units.size(), kPieceUnits);
    if (taken < units.size() && units[taken - 1] >= 0xD800 && units[taken - 1] <= 0xDBFF) --taken;
    std::int32_t failure = 0;
    const std::size_t count = os::Encode(units.substr(0, taken), os::StdStream::Output, bytes, failure);
    if (failure != 0) {
      InOutResult() = failure;
      return;
    }
    Append(bytes, count);
    units.remove_prefix(taken);
  }
}

void WriteInteger(std::int32_t value) {
  if (!ReadyToWrite()) return;
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Append(digits, static_cast<std::size_t>(end - digits));
}

void WriteLineEnd() {
  if (!ReadyToWrite()) return;
  Append("\r\n", 2);
  if (stdOut.flushAtLineEnd && stdOut.used > 0 && InOutResult() == 0) FlushBuffer();
}

void CheckInOut() {
  const std::int32_t result = InOutResult();
  if (result == 0) return;
  InOutResult() = 0;
  throw EInOutError(result);
}

std::int32_t FlushStdOut() noexcept {
  if (stdOut.used == 0) return 0;
  const std::int32_t result = os::WriteAll(os::StdStream::Output, stdOut.buffer, stdOut.used);
  stdOut.used = 0;
  return result;
}

namespace testing {
void ResetStdOut() noexcept {
  stdOut = StdOutFile{};
  InOutResult() = 0;
}
}  // namespace testing

}  // namespace rt
