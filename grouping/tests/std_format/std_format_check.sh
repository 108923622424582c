#!/bin/sh
# Grouped integers in std::format strings, with a standard library that has
# <format>: clang with libc++ 16 (Debian clang-16, libc++-16-dev,
# libc++abi-16-dev), whose <format> needs -fexperimental-library. Builds and
# runs std_format_check.cpp, and checks that format options grouped
# integers do not take fails to compile with an error naming the problem.
# Exits 77 (skipped) where that compiler or library is not installed.
#
#   std_format_check.sh <library include dir> <work dir>
set -eu
here=$(dirname "$0")
compiler=$(command -v clang++-16 || true)
if [ -z "$compiler" ] || [ ! -d /usr/lib/llvm-16/include/c++/v1 ]; then
  echo "clang++-16 with libc++ 16 is not installed: skipped"
  exit 77
fi
mkdir -p "$2"
flags="-std=c++20 -stdlib=libc++ -fexperimental-library -Wall -Wextra -Werror -I $1 -I $here/.."
# shellcheck disable=SC2086
"$compiler" $flags "$here/std_format_check.cpp" -o "$2/std_format_check"
"$2/std_format_check"
# shellcheck disable=SC2086
if "$compiler" $flags -c "$here/rejected_at_compile_time.cpp" -o "$2/rejected.o" 2>"$2/rejected.log"; then
  echo "a precision compiled"
  exit 1
fi
# The reason in clang's own note on the call, not only in the quoted line.
grep -q "in call to 'Refuse(&\"precision: an integer gets fraction digits with the type 'f'" "$2/rejected.log" || {
  cat "$2/rejected.log"
  exit 1
}
echo "a precision is refused at compile time"
