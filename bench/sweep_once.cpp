// One sweep of the program's timed pass and nothing else, for instruction
// counting under callgrind (bench/count_instructions.sh); prints how many
// conversions it made.
#include <cstdio>

#include "driver/timed_passes.h"

int main() {
  driver::RunSweep();
  std::printf("%lld\n", static_cast<long long>(driver::kSweepConversionCount));
}
