#!/bin/sh
# Prints the instructions per conversion of the library's Write (the loop
# around it included) over each workload, style and output encoding, as
# callgrind counts them (utf8-bounded: the bounded write, std::to_chars'
# convention, into a range as long as the longest text), built with g++ and
# with clang (or with $CXX alone) with the Release flags, -O3 -DNDEBUG.
# Given a second source tree, compiles the same program against that tree's
# headers too and prints both, so that a change to the writers can be
# measured against what it changes.
#
#   grouping/bench/count_library_instructions.sh [OTHER_TREE]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

compilers=${CXX:-g++ clang++}
trees="."
[ $# -gt 0 ] && trees=". $1"
for compiler in $compilers; do
  for tree in $trees; do
    tag=$(echo "$compiler$tree" | tr '/.+' '___')
    "$compiler" -std=c++20 -O3 -DNDEBUG -I "$tree/grouping/include" -I grouping/bench grouping/bench/write_once.cpp \
      -o "$out/write_once$tag"
  done
done

count() {  # binary style workload unit; "-" where that tree cannot make the style
  conversions=$("$1" "$2" "$3" "$4" 2>/dev/null | awk '/conversions/ {print $1}') || true
  if [ -z "$conversions" ]; then
    printf -- -
    return
  fi
  valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --toggle-collect='*Run*Writes*' \
    "$1" "$2" "$3" "$4" >/dev/null 2>"$out/log"
  total=$(callgrind_annotate "$out/callgrind.out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
  awk -v t="$total" -v n="$conversions" 'BEGIN { printf "%.2f", t / n }'
}

printf '%-8s %-9s %-12s' style workload unit
for compiler in $compilers; do
  for tree in $trees; do printf ' %16s' "$compiler $tree"; done
done
echo
for style in en_US fr_FR hi_IN cmn_TW unm_US; do
  for workload in random64 random32 sweep; do
    for unit in utf8 utf16 utf8-bounded; do
      printf '%-8s %-9s %-12s' "$style" "$workload" "$unit"
      for compiler in $compilers; do
        for tree in $trees; do
          tag=$(echo "$compiler$tree" | tr '/.+' '___')
          printf ' %16s' "$(count "$out/write_once$tag" "$style" "$workload" "$unit")"
        done
      done
      echo
    done
  done
done
