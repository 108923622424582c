// Where regroup's text comes from and goes: file descriptors in the
// program, memory in its fuzz target.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace regroup {

class Source {
 public:
  virtual ~Source() = default;
  // Up to `room` bytes into `into`: how many (0 at the end), or -1 with
  // errno set.
  virtual long Read(char* into, std::size_t room) = 0;
};

class Sink {
 public:
  virtual ~Sink() = default;
  // All `length` bytes, or false with errno set.
  virtual bool Write(const char* data, std::size_t length) = 0;
};

class FdSource final : public Source {
 public:
  explicit FdSource(int fd) noexcept : fd_(fd) {}
  long Read(char* into, std::size_t room) override;

 private:
  int fd_;
};

class FdSink final : public Sink {
 public:
  explicit FdSink(int fd) noexcept : fd_(fd) {}
  bool Write(const char* data, std::size_t length) override;

 private:
  int fd_;
};

// The text written, kept in a buffer that is handed to the sink at the end
// of a record once it holds kFlushBytes: so a record can be taken back
// whole (an invalid number under --invalid=fail), and memory is bounded by
// kFlushBytes and the longest record's text.
class OutputBuffer {
 public:
  static constexpr std::size_t kFlushBytes = std::size_t{1} << 16;

  explicit OutputBuffer(Sink& sink);

  // Room for `length` more bytes at the end, kept until Commit.
  char* Reserve(std::size_t length) {
    if (capacity_ - size_ < length) Grow(length);
    return data_.get() + size_;
  }
  void Commit(const char* end) noexcept { size_ = static_cast<std::size_t>(end - data_.get()); }
  void Append(const char* data, std::size_t length) {
    char* to = Reserve(length);
    // Most pieces between numbers are a few bytes: copied inline, in two
    // words or halves that may overlap, rather than by a call.
    if (length < 4) {
      if (length > 0) {
        to[0] = data[0];
        to[length / 2] = data[length / 2];
        to[length - 1] = data[length - 1];
      }
    } else if (length < 8) {
      std::memcpy(to, data, 4);
      std::memcpy(to + length - 4, data + length - 4, 4);
    } else if (length <= 16) {
      std::memcpy(to, data, 8);
      std::memcpy(to + length - 8, data + length - 8, 8);
    } else {
      std::memcpy(to, data, length);
    }
    size_ += length;
  }

  const char* Data() const noexcept { return data_.get(); }
  std::size_t Size() const noexcept { return size_; }
  void Truncate(std::size_t size) noexcept { size_ = size; }

  // At the end of a record: hands the text to the sink once there is
  // enough of it. False on a write error, with errno set (and kept in
  // Error()); nothing more is written after one.
  bool EndRecord() { return size_ < kFlushBytes || Flush(); }
  bool Flush();
  int Error() const noexcept { return error_; }

 private:
  void Grow(std::size_t length);

  Sink& sink_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_;
  int error_ = 0;
};

}  // namespace regroup
