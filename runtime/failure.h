// The failures the run-time raises. The program catches none of them: an
// unhandled one ends the run with the failure report and exit code 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/compiler.h"

namespace rt {

class Exception {
 public:
  Exception(const Exception&) noexcept = default;
  Exception& operator=(const Exception&) noexcept = default;
  virtual ~Exception() = default;

  // The class name the failure report shows, e.g. "EInOutError".
  virtual const char* ClassName() const noexcept = 0;
  std::u16string_view Message() const noexcept { return {message_, length_}; }
  // Where the failure was raised, for the report's code address.
  const void* RaiseAddress() const noexcept { return raiseAddress_; }

 protected:
  // The message is kept inline so that raising never needs the heap.
  Exception(std::u16string_view message, const void* raiseAddress) noexcept;

 private:
  static constexpr std::size_t kMessageCapacity = 64;
  char16_t message_[kMessageCapacity];
  std::size_t length_;
  const void* raiseAddress_;
};

class EInOutError : public Exception {
 public:
  GROUPED_NOINLINE explicit EInOutError(std::int32_t errorCode) noexcept;
  const char* ClassName() const noexcept override { return "EInOutError"; }
  std::int32_t ErrorCode;
};

class EOutOfMemory : public Exception {
 public:
  GROUPED_NOINLINE EOutOfMemory() noexcept;
  const char* ClassName() const noexcept override { return "EOutOfMemory"; }
};

class EZeroDivide : public Exception {
 public:
  GROUPED_NOINLINE EZeroDivide() noexcept;
  const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EInvalidOp : public Exception {
 public:
  GROUPED_NOINLINE EInvalidOp() noexcept;
  const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

// I/O results with a message of their own; any other code reads "I/O error N".
inline constexpr std::int32_t kIOFileNotFound = 2;
inline constexpr std::int32_t kIOPathNotFound = 3;
inline constexpr std::int32_t kIOTooManyOpenFiles = 4;
inline constexpr std::int32_t kIOAccessDenied = 5;
inline constexpr std::int32_t kIOReadBeyondEnd = 100;
inline constexpr std::int32_t kIODiskFull = 101;
inline constexpr std::int32_t kIOFileNotOpen = 105;
inline constexpr std::int32_t kIOInvalidNumericInput = 106;

}  // namespace rt
