// A library to preload under the program under test: before the program's
// own code runs, it lowers the process's descriptor limit to 64 and opens
// descriptors until none is left.
#include <fcntl.h>
#include <sys/resource.h>

namespace {

[[gnu::constructor]] void TakeEveryDescriptor() {
  const rlimit limit{64, 64};
  setrlimit(RLIMIT_NOFILE, &limit);
  while (open("/dev/null", O_RDONLY) >= 0) {
  }
}

}  // namespace
