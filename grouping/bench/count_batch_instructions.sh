#!/bin/sh
# Prints the instructions per value of the batch writer on each path this
# processor runs, of the one-value Write in a loop, and of {fmt}'s
# format_int and std::to_chars in the same loop (UTF-8), over each workload
# and style, as callgrind counts them, built with g++ and with clang (or
# with $CXX alone) with the Release flags, -O3 -DNDEBUG. Paths the processor
# lacks print "-". Then the same for the amount columns (cents and doubles
# rounded to two digits), the library's rows alone.
#
#   grouping/bench/count_batch_instructions.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

compilers=${CXX:-g++ clang++}
for compiler in $compilers; do
  fmt_flags=""
  if echo '#include <fmt/format.h>' | "$compiler" -std=c++20 -E -x c++ - >/dev/null 2>&1; then
    fmt_flags="-DBATCH_BENCH_HAS_FMT=1 -lfmt"
  fi
  # shellcheck disable=SC2086
  "$compiler" -std=c++20 -O3 -DNDEBUG -I grouping/include -I grouping/bench grouping/bench/batch_once.cpp \
    -o "$out/batch_once_$compiler" $fmt_flags
done

count() {  # compiler style workload unit row
  binary=$out/batch_once_$1
  shift
  values=$("$binary" "$1" "$2" "$3" "$4" 2>/dev/null | awk '/values/ {print $1}') || true
  if [ -z "$values" ]; then
    printf -- -
    return
  fi
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --toggle-collect='*RunColumn*' \
    "$binary" "$1" "$2" "$3" "$4" >/dev/null 2>"$out/log"
  total=$(callgrind_annotate "$out/callgrind.out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
  awk -v t="$total" -v n="$values" 'BEGIN { printf "%.2f", t / n }'
}

# One table per compiler: each style, workload and unit, a count per row
# ("-" for the ungrouped rows in UTF-16, which they do not write).
table() {  # compiler title workloads rows
  echo "$("$1" --version | head -n 1)$2:"
  printf '%-6s %-9s %-6s' style workload unit
  for row in $4; do printf ' %14s' "$row"; done
  echo
  for style in en_US fr_FR hi_IN; do
    for workload in $3; do
      for unit in utf8 utf16; do
        printf '%-6s %-9s %-6s' "$style" "$workload" "$unit"
        for row in $4; do
          if [ "$unit" = utf16 ] && { [ "$row" = fmt_format_int ] || [ "$row" = std_to_chars ]; }; then
            printf ' %14s' -
          else
            printf ' %14s' "$(count "$1" "$style" "$workload" "$unit" "$row")"
          fi
        done
        echo
      done
    done
  done
}

for compiler in $compilers; do
  table "$compiler" "" "random64 random32 sweep" "avx512 avx2 scalar write_loop fmt_format_int std_to_chars"
done
for compiler in $compilers; do
  table "$compiler" ", amounts" "cents fixed2" "avx512 avx2 scalar write_loop"
done
