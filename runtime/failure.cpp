#include "runtime/failure.h"

#include <algorithm>
#include <charconv>

namespace rt {
namespace {

// "I/O error %d" with the code filled in, into a buffer that needs no heap.
struct InOutMessage {
  char16_t units[32];
  std::size_t length = 0;

  explicit InOutMessage(std::int32_t code) {
    constexpr std::u16string_view prefix = u"I/O error ";
    std::copy(prefix.begin(), prefix.end(), units);
    length = prefix.size();
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    for (const char* p = digits; p != end; ++p) units[length++] = static_cast<char16_t>(*p);
  }
  std::u16string_view View() const { return {units, length}; }
};

std::u16string_view FixedInOutMessage(std::int32_t code) {
  switch (code) {
    case kIOFileNotFound: return u"The specified file was not found";
    case kIOPathNotFound: return u"Invalid file name - %s";
    case kIOTooManyOpenFiles: return u"Too many open files";
    case kIOAccessDenied: return u"File access denied";
    case kIOReadBeyondEnd: return u"Read beyond end of file";
    case kIODiskFull: return u"Disk full";
    case kIOInvalidNumericInput: return u"Invalid numeric input";
    default: return {};
  }
}

std::u16string_view InOutErrorMessage(std::int32_t code, const InOutMessage& numbered) {
  std::u16string_view fixed = FixedInOutMessage(code);
  return fixed.empty() ? numbered.View() : fixed;
}

}  // namespace

Exception::Exception(std::u16string_view message, const void* raiseAddress) noexcept
    : message_{}, length_(std::min(message.size(), kMessageCapacity)), raiseAddress_(raiseAddress) {
  std::copy_n(message.begin(), length_, message_);
}

EInOutError::EInOutError(std::int32_t errorCode) noexcept
    : Exception(InOutErrorMessage(errorCode, InOutMessage(errorCode)), GROUPED_RETURN_ADDRESS()),
      ErrorCode(errorCode) {}

EOutOfMemory::EOutOfMemory() noexcept : Exception(u"Out of memory", GROUPED_RETURN_ADDRESS()) {}

EZeroDivide::EZeroDivide() noexcept : Exception(u"Floating point division by zero", GROUPED_RETURN_ADDRESS()) {}

EInvalidOp::EInvalidOp() noexcept : Exception(u"Invalid floating point operation", GROUPED_RETURN_ADDRESS()) {}

}  // namespace rt
