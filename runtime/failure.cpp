/*
 * Builds the message and raise address that a failure carries. Each derived constructor picks a
 * text and hands it, with its own return address, to the Exception constructor, which copies the
 * text into the object. Nothing here takes heap storage, so running out of it can be reported too.
 */
#include "runtime/failure.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace rt {
namespace {

// The I/O results with a message of their own.
struct InOutMessage {
  std::int32_t code;
  std::u16string_view message;
};
constexpr InOutMessage kInOutMessages[] = {
    {kIOFileNotFound, u"The specified file was not found"}, {kIOPathNotFound, u"Invalid file name - %s"},
    {kIOTooManyOpenFiles, u"Too many open files"},          {kIOAccessDenied, u"File access denied"},
    {kIOReadBeyondEnd, u"Read beyond end of file"},         {kIODiskFull, u"Disk full"},
    {kIOInvalidNumericInput, u"Invalid numeric input"},
};

// The message for an I/O result: one table lookup gives its own; only a
// code without one has "I/O error <code>" built, in place.
class InOutErrorMessage {
 public:
  explicit InOutErrorMessage(std::int32_t code) {
    const auto* found = std::find_if(std::begin(kInOutMessages), std::end(kInOutMessages),
                                     [code](const InOutMessage& entry) { return entry.code == code; });
    if (found != std::end(kInOutMessages)) {
      view_ = found->message;
      return;
    }
    constexpr std::u16string_view kPrefix = u"I/O error ";
    char16_t* end = std::copy(kPrefix.begin(), kPrefix.end(), units_);
    // The longest code, -2147483648, takes 11 characters; after the 10-unit prefix that fills 21
    // of the 24 units.
    char digits[12];
    const char* digitsEnd = std::to_chars(digits, digits + sizeof digits, code).ptr;
    end = std::copy(static_cast<const char*>(digits), digitsEnd, end);
    view_ = {units_, static_cast<std::size_t>(end - units_)};
  }
  // view_ may point into this object's own units_, so a copied view would still refer to the
  // source object.
  InOutErrorMessage(const InOutErrorMessage&) = delete;
  InOutErrorMessage& operator=(const InOutErrorMessage&) = delete;
  std::u16string_view View() const { return view_; }

 private:
  char16_t units_[24];
  std::u16string_view view_;
};

}  // namespace

// Text beyond 64 units is cut, and length_ marks the end, not a terminator.
Exception::Exception(std::u16string_view message, const void* raiseAddress) noexcept
    : message_{}, length_(std::min(message.size(), kMessageCapacity)), raiseAddress_(raiseAddress) {
  std::copy_n(message.begin(), length_, message_);
}

// The temporary message object outlives the base constructor call, so its view stays valid during
// the copy. Inlining this constructor would make the return address that of the raiser's caller.
EInOutError::EInOutError(std::int32_t errorCode) noexcept
    : Exception(InOutErrorMessage(errorCode).View(), GROUPED_RETURN_ADDRESS()), ErrorCode(errorCode) {}

EOutOfMemory::EOutOfMemory() noexcept : Exception(u"Out of memory", GROUPED_RETURN_ADDRESS()) {}

EZeroDivide::EZeroDivide() noexcept : Exception(u"Floating point division by zero", GROUPED_RETURN_ADDRESS()) {}

EInvalidOp::EInvalidOp() noexcept : Exception(u"Invalid floating point operation", GROUPED_RETURN_ADDRESS()) {}

}  // namespace rt
