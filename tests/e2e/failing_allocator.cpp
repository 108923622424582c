// An allocator to preload under the program under test: it counts the
// allocations a run makes and can make one of them fail, as a system out of
// storage does (a null result and ENOMEM). Everything else goes to the C
// library's own allocator.
//
// It can also stand in for the monotonic clock the program times its passes
// by. The pass times are in the report's lines, and how long those lines are
// decides how often the texts they are built in grow: a run's allocations
// follow its pass times. A clock that moves by the same step at every
// reading gives every run the same pass times, and so the same allocations,
// however busy the machine is.
//
//   GROUPED_TEST_FAIL_ALLOCATION=N    the Nth allocation (from 1) fails
//   GROUPED_TEST_ALLOCATION_COUNT=F   at exit, the number of allocations made is written to the file F
//   GROUPED_TEST_CLOCK_STEP=S         each reading of CLOCK_MONOTONIC is S nanoseconds after the one before
#include <errno.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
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

std::uint64_t clockStep = 0;  // nanoseconds; 0 leaves the clock to the system
std::uint64_t clockReadings = 0;
bool clockConfigured = false;

// The stepped clock's reading in nanoseconds, or false where the system's
// clock is to be read: another clock, or no step set. Reads its setting on
// the first reading of the monotonic clock.
bool SteppedReading(clockid_t clock, std::uint64_t& nanoseconds) {
  if (clock != CLOCK_MONOTONIC) return false;
  if (!clockConfigured) {
    clockConfigured = true;
    clockStep = ParseCount(getenv("GROUPED_TEST_CLOCK_STEP"));
  }
  if (clockStep == 0) return false;
  // From an hour after boot, as a real monotonic clock might read.
  constexpr std::uint64_t kStart = 3600'000'000'000;
  nanoseconds = kStart + __atomic_add_fetch(&clockReadings, 1, __ATOMIC_RELAXED) * clockStep;
  return true;
}

template <typename Time>
void SetTime(Time& time, std::uint64_t nanoseconds) {
  time.tv_sec = static_cast<decltype(time.tv_sec)>(nanoseconds / 1'000'000'000);
  time.tv_nsec = static_cast<decltype(time.tv_nsec)>(nanoseconds % 1'000'000'000);
}

}  // namespace

extern "C" {

// The program calls the C library's clock_gettime, which this one takes the
// place of; the system's clock is read by the system call itself.
int clock_gettime(clockid_t clock, timespec* time) noexcept {
  std::uint64_t nanoseconds = 0;
  if (!SteppedReading(clock, nanoseconds)) return static_cast<int>(syscall(SYS_clock_gettime, clock, time));
  SetTime(*time, nanoseconds);
  return 0;
}

#if defined(__i386__) && defined(SYS_clock_gettime64)
// Where time_t is 32 bits wide, a program built with 64-bit times calls
// this one instead; its time has 32 bits of padding after tv_nsec.
struct Timespec64 {
  std::int64_t tv_sec;
  std::int32_t tv_nsec;
  std::int32_t padding;
};

int __clock_gettime64(clockid_t clock, Timespec64* time) noexcept {
  std::uint64_t nanoseconds = 0;
  if (!SteppedReading(clock, nanoseconds)) return static_cast<int>(syscall(SYS_clock_gettime64, clock, time));
  SetTime(*time, nanoseconds);
  time->padding = 0;
  return 0;
}
#endif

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
