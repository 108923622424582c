// Must not compile: std::format checks the format string at compile time,
// and a grouped integer takes a precision only with the type 'f'.
// std_format_check.sh passes only when the compiler's error names that
// problem.
#include "grouping/std_format.h"

static constexpr grouping::Formatter<char> kPlain{};

int main() { return static_cast<int>(std::format("{:.2}", grouping::Grouped(1000, kPlain)).size()); }
