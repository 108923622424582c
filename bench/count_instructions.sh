#!/bin/sh
# Prints the instructions per conversion of one sweep of the program's timed
# pass (-2147483647 and every 100th value after it below 1073741823), as
# callgrind counts them: a figure that does not depend on how busy the
# machine is. FormatGrouped is inlined into the sweep loop; the loop and its
# optimisation barrier are counted with it.
#
#   bench/count_instructions.sh             # builds the sweep with g++ and with clang (build/count-*), counts both
#   bench/count_instructions.sh BINARY...   # counts the given sweep_once programs
set -eu
cd "$(dirname "$0")/.."

count() {
  out=$(mktemp -d)
  conversions=$("$1")
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    --toggle-collect='driver::RunSweep()' "$1" >/dev/null 2>"$out/log"
  total=$(callgrind_annotate "$out/callgrind.out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
  rm -rf "$out"
  awk -v t="$total" -v n="$conversions" 'BEGIN { printf "%.2f", t / n }'
}

if [ $# -gt 0 ]; then
  for binary in "$@"; do echo "$binary: $(count "$binary") instructions per conversion"; done
  exit 0
fi

for compiler in g++ clang++; do
  dir=build/count-$compiler
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" -DBUILD_TESTING=OFF \
    >/dev/null
  cmake --build "$dir" --target sweep_once >/dev/null
  version=$("$compiler" --version | head -n 1)
  echo "$version: $(count "$dir/bench/sweep_once") instructions per conversion"
done
