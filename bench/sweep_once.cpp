// One sweep of the program's timed pass and nothing else, for instruction
// counting under callgrind (bench/count_instructions.sh).
#include "driver/timed_passes.h"

int main() { driver::RunSweep(); }
