#!/bin/sh
# Prints the instructions per conversion of one sweep (-2147483647 and every
# 100th value after it below 1073741823) as callgrind counts them: a figure
# that does not depend on how busy the machine is.
#
#   bench/count_instructions.sh [build/release/bench/sweep_once]
set -eu
binary=${1:-build/release/bench/sweep_once}
conversions=32212255
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  --toggle-collect='driver::RunSweep()' "$binary" 2>"$out/log"
callgrind_annotate --inclusive=yes "$out/callgrind.out" >"$out/annotated"

total=$(grep -m1 'PROGRAM TOTALS' "$out/annotated" | awk '{gsub(",", "", $1); print $1}')
awk -v t="$total" -v n="$conversions" 'BEGIN {
  printf "%.2f instructions per conversion (FormatGrouped inlined into the sweep loop, loop and barrier included)\n", t / n
}'
