// Must not compile: {fmt} checks the format string at compile time, and a
// grouped integer takes a precision only with the type 'f'. The test that
// builds this passes only when the compiler's error names that problem.
#include "grouping/fmt.h"

static constexpr grouping::Formatter<char> kPlain{};

int main() { return static_cast<int>(fmt::format("{:.2}", grouping::Grouped(1000, kPlain)).size()); }
