/*
 * Moves bytes through file descriptors, retrying calls that a signal interrupts, and buffers
 * output until it is flushed.
 */
#include "streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace regroup {

long FdSource::Read(char* into, std::size_t room) {
  while (true) {
    const ssize_t got = read(fd_, into, room);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

bool FdSink::Write(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t wrote = write(fd_, data, length);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a partial write, say 4 of 10 bytes, the loop sends the other 6.
    data += wrote;
    length -= static_cast<std::size_t>(wrote);
  }
  return true;
}

OutputBuffer::OutputBuffer(Sink& sink) : sink_(sink), data_(new char[2 * kFlushBytes]), capacity_(2 * kFlushBytes) {}

// With 131000 of 131072 bytes used, 72 are left, so a request for 100 doubles the capacity to
// 262144.
void OutputBuffer::Grow(std::size_t length) {
  std::size_t capacity = capacity_;
  while (capacity - size_ < length) capacity *= 2;
  std::unique_ptr<char[]> data(new char[capacity]);
  std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

bool OutputBuffer::Flush() {
  if (error_ != 0) return false;
  if (size_ > 0 && !sink_.Write(data_.get(), size_)) {
    // Zero would mean no error, so EIO replaces it and later flushes fail at once.
    error_ = errno == 0 ? EIO : errno;
    return false;
  }
  size_ = 0;
  return true;
}

}  // namespace regroup
