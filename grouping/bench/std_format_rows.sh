#!/bin/sh
# Builds grouping/bench/std_format_rows.cpp with clang 16 and libc++ 16,
# whose <format> the amounts in std::format strings need, and runs it pinned
# to one core (CPU, 0 by default):
#
#   grouping/bench/std_format_rows.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
clang++-16 -std=c++20 -stdlib=libc++ -fexperimental-library -O3 -DNDEBUG -I "$here/../include" -I "$here" \
  "$here/std_format_rows.cpp" -o "$out/std_format_rows"
taskset -c "${CPU:-0}" "$out/std_format_rows"
