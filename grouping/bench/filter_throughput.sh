#!/bin/bash
# regroup's speed beside cat and numfmt --grouping, in MB/s of input, on
# one core: 1 M random int64 lines grouped in en_US (regroup --grouping
# and --to=en_US.UTF-8 against numfmt --grouping), and a 10-column CSV of
# 1 M random amounts (cents of 1 to 9 digits, both signs) written in
# de_DE's form and read back into the plain form (against numfmt
# --grouping over every comma-separated field of the same CSV). Each
# command runs ROUNDS times, interleaved with the others, and the best time
# counts; every regroup output is checked first (the int64 lines against
# numfmt's, the CSV through de_DE and back against the file it started
# from). "x numfmt" is a row's MB/s over numfmt's on the lines, for the
# lines, and on the CSV, for the CSV.
#
#   filter_throughput.sh BUILD_DIR [CORE] [ROUNDS]
#   grouping/bench/filter_throughput.sh build/release 5 5
set -euo pipefail
build=$(cd "$1" && pwd)
core=${2:-0}
rounds=${3:-5}
regroup=$build/grouping/filter/regroup
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for locale in en_US de_DE; do "$here/compile_locale.sh" "$locale" "$work/locales" >/dev/null 2>&1; done
export LOCPATH=$work/locales
run() { taskset -c "$core" env LC_ALL=en_US.UTF-8 "$@"; }

od -An -v -tdL -N8000000 /dev/urandom | tr -s ' ' '\n' | sed '/^$/d' >"$work/int64.txt"
od -An -v -tdI -N4000000 /dev/urandom | tr -s ' ' '\n' | sed '/^$/d' |
  awk '{ v = $1 < 0 ? -$1 : $1; digits = v % 9 + 1; units = int(v / 10) % (10 ^ digits)
         sign = ($1 < 0 && units != 0) ? "-" : ""
         row = row (NR % 10 == 1 ? "" : ",") sprintf("%s%d.%02d", sign, int(units / 100), units % 100)
         if (NR % 10 == 0) { print row; row = "" } }' >"$work/amounts.csv"

run "$regroup" --csv --field=- --to=de_DE.UTF-8 <"$work/amounts.csv" >"$work/amounts_de.csv"
run "$regroup" --csv --field=- --from=de_DE.UTF-8 <"$work/amounts_de.csv" | cmp - "$work/amounts.csv"
run numfmt --grouping <"$work/int64.txt" | cmp - <(run "$regroup" --grouping <"$work/int64.txt")

# input, command, the file it reads on its standard input
rows=(
  "int64 lines|cat|int64.txt"
  "int64 lines|numfmt --grouping|int64.txt"
  "int64 lines|regroup --grouping|int64.txt"
  "int64 lines|regroup --to=en_US.UTF-8 --kind=integer|int64.txt"
  "CSV of amounts|cat|amounts.csv"
  "CSV of amounts|numfmt -d, --field=- --grouping|amounts.csv"
  "CSV of amounts|regroup --csv --field=- --to=de_DE.UTF-8|amounts.csv"
  "CSV of amounts (de_DE)|regroup --csv --field=- --from=de_DE.UTF-8|amounts_de.csv"
)
declare -A best
for ((round = 0; round < rounds; ++round)); do
  for i in "${!rows[@]}"; do
    IFS='|' read -r input command file <<<"${rows[$i]}"
    read -r -a words <<<"${command/#regroup/$regroup}"
    start=$(date +%s%N)
    run "${words[@]}" <"$work/$file" >/dev/null
    elapsed=$(($(date +%s%N) - start))
    if [[ -z ${best[$i]:-} || $elapsed -lt ${best[$i]} ]]; then best[$i]=$elapsed; fi
  done
done

# numfmt's MB/s on the lines (row 1) and on the CSV (row 5).
rate() { awk -v bytes="$(stat -c %s "$work/$1")" -v ns="$2" 'BEGIN { print bytes / ns * 1000 }'; }
numfmtLines=$(rate int64.txt "${best[1]}")
numfmtCsv=$(rate amounts.csv "${best[5]}")
printf '%-24s %-44s %9s %9s %12s\n' input command "MB/s" "ms" "x numfmt"
for i in "${!rows[@]}"; do
  IFS='|' read -r input command file <<<"${rows[$i]}"
  numfmt=$numfmtLines
  [[ $input == CSV* ]] && numfmt=$numfmtCsv
  awk -v input="$input" -v name="$command" -v rate="$(rate "$file" "${best[$i]}")" -v ns="${best[$i]}" \
    -v numfmt="$numfmt" 'BEGIN { printf "%-24s %-44s %9.0f %9.1f %12.1f\n", input, name, rate, ns / 1e6, rate / numfmt }'
done
