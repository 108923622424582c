#!/bin/sh
# Prints the instructions per value of the library's strict and lenient
# parsers and of std::from_chars on the same values' plain digits, over
# parse_bench's workloads in en_US, fr_FR and hi_IN (ASCII digits), as
# callgrind counts them: ten passes over the 65536 texts less the passes
# that only walk them. Built with g++ (or $CXX) -O3 -DNDEBUG. Given a second
# source tree, counts the parsers built from its headers too.
#
#   grouping/bench/count_parse_instructions.sh [OTHER_TREE]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

compiler=${CXX:-g++}
trees="."
[ $# -gt 0 ] && trees=". $1"
for tree in $trees; do
  tag=$(echo "$tree" | tr '/.+' '___')
  # The version header is generated at configure time; the build's, or
  # any tree's, serves.
  "$compiler" -std=c++20 -O3 -DNDEBUG -I "$tree/grouping/include" -I build/release/grouping/include \
    -I grouping/bench grouping/bench/parse_once.cpp -o "$out/parse_once$tag"
done

count() {  # binary workload row style
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 | awk '/Collected/ {print $4}'
}

printf '%-8s %-10s %-8s %10s %10s %12s\n' tree workload style strict lenient from_chars
for tree in $trees; do
  tag=$(echo "$tree" | tr '/.+' '___')
  for style in en_US fr_FR hi_IN; do
    for workload in random64 random32 fixed2 shortest; do
      none=$(count "$out/parse_once$tag" "$workload" none "$style")
      line=""
      for row in strict lenient from_chars; do
        total=$(count "$out/parse_once$tag" "$workload" "$row" "$style")
        line="$line $(( (total - none) / 655360 ))"
      done
      printf '%-8s %-10s %-8s %10s %10s %12s\n' "$tree" "$workload" "$style" $line
    done
  done
done
