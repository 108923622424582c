// An allocator to preload under the program under test: it counts the
// allocations a run makes and can make one of them fail, as a system out of
// storage does (a null result and ENOMEM). Everything else goes to the C
// library's own allocator.
//
//   GROUPED_TEST_FAIL_ALLOCATION=N    the Nth allocation (from 1) fails
//   GROUPED_TEST_ALLOCATION_COUNT=F   at exit, the number of allocations made is written to the file F
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::uint64_t made = 0;
std::uint64_t failAt = 0;
bool configured = false;

std::uint64_t ParseCount(const char* text) {
  std::uint64_t value = 0;
  for (; text != nullptr && *text >= '0' && *text <= '9'; ++text)
    value = value * 10 + static_cast<unsigned>(*text - '0');
  return value;
}

// True when this allocation is the one to fail. Reads its setting on the
// first allocation; getenv itself allocates nothing.
bool Refuse() {
  if (!configured) {
    configured = true;
    failAt = ParseCount(getenv("GROUPED_TEST_FAIL_ALLOCATION"));
  }
  if (__atomic_add_fetch(&made, 1, __ATOMIC_RELAXED) != failAt) return false;
  errno = ENOMEM;
  return true;
}

[[gnu::destructor]] void WriteCount() {
  const char* path = getenv("GROUPED_TEST_ALLOCATION_COUNT");
  if (path == nullptr) return;
  char digits[24];
  std::size_t length = 0;
  std::uint64_t value = __atomic_load_n(&made, __ATOMIC_RELAXED);
  do {
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  (void)!write(fd, digits + sizeof digits - length, length);
  close(fd);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return Refuse() ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) { return Refuse() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* block, std::size_t size) {
  if (block != nullptr && size == 0) return __libc_realloc(block, size);  // a release, not an allocation
  return Refuse() ? nullptr : __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, bytes);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return Refuse() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  if (Refuse()) return ENOMEM;
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}

void* valloc(std::size_t size) { return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }

void free(void* block) { __libc_free(block); }

}  // extern "C"
