#!/bin/sh
# Prints the instructions per value of the batch writer's paths, the
# AVX-512 one among them, as the emulated AVX-512 processor of
# grouping/tests/avx512/run_under_emulator.sh counts them: batch_once built
# statically with g++ at -O3 -DNDEBUG (or $CXX), run in the guest for each
# path, style, workload and unit, its pass timed by the time stamp counter,
# which the emulator advances by one an instruction. Beside
# count_batch_instructions.sh's callgrind counts, its scalar and AVX2
# columns show how closely the two methods agree.
#
#   grouping/bench/count_batch_instructions_under_emulator.sh [WORK]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
work=${1:-${TMPDIR:-/tmp}/grouping-avx512-counts}
mkdir -p "$work"
${CXX:-g++} -std=c++20 -O3 -DNDEBUG -static -I grouping/include -I grouping/bench grouping/bench/batch_once.cpp \
  -o "$work/batch_once"
grouping/tests/avx512/run_under_emulator.sh - "$work/guest" "$work/batch_once"
