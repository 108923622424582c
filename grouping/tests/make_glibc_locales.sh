#!/bin/bash
# Compiles into DIR the C library locales the library's locale tests use,
# each with its own LC_NUMERIC and LC_MONETARY and the POSIX LC_CTYPE: as
# UTF-8, one locale for each distinct LC_NUMERIC section and for each
# distinct LC_MONETARY section in the system's locale sources, and writes
# DIR/numeric_sections.txt and DIR/monetary_sections.txt, one line per
# source locale: "<locale> <the compiled locale that stands for it>"; a few
# named locales; and the small test locales in TEST_SOURCES.
# Many locales copy another's sections, and compiling all of them takes
# minutes; compiled locales are kept between runs, and builds may share
# DIR. The named ones are those the tests select by name (regroup's among
# them).
set -euo pipefail
dir=$1
testSources=$2
sources=${I18NPATH:-/usr/share/i18n}/locales
mkdir -p "$dir"
# Builds that share DIR take turns.
exec 9>"$dir/.lock"
flock 9

# One awk pass over every source for a category: each locale's section with
# its copy chain followed, the first locale of each distinct section
# standing for the others.
sections() {  # category
  awk -v category="$1" '
  FNR == 1 { locale = FILENAME; sub(/.*\//, "", locale) }
  $0 ~ "^" category { inside = 1; has[locale] = 1; next }
  $0 ~ "^END " category { inside = 0 }
  inside {
    line = $0; sub(/%.*/, "", line); gsub(/[ \t]+/, " ", line)
    if (line ~ /^ *$/) next
    if (match(line, /^ *copy *"[^"]*"/)) { copied = line; sub(/^ *copy *"/, "", copied); sub(/".*/, "", copied); copyOf[locale] = copied }
    else section[locale] = section[locale] line "\n"
  }
  END {
    n = 0
    for (locale in has) names[++n] = locale
    # Alphabetical, so the same locale stands for its section on every run.
    for (i = 2; i <= n; i++) { x = names[i]; for (j = i - 1; j >= 1 && names[j] > x; j--) names[j + 1] = names[j]; names[j + 1] = x }
    for (i = 1; i <= n; i++) {
      locale = names[i]
      if (locale !~ /^[a-z][a-z][a-z]?(_[A-Z][A-Z]|_[0-9][0-9][0-9])?(@[a-z]+)?$/) continue
      source = locale
      for (hops = 0; source in copyOf && hops < 8; hops++) source = copyOf[source]
      key = section[source]
      if (!(key in standsFor)) standsFor[key] = locale
      print locale, standsFor[key] ".UTF-8"
    }
  }' "$sources"/*
}
sections LC_NUMERIC >"$dir/numeric_sections.txt.new"
sections LC_MONETARY >"$dir/monetary_sections.txt.new"

# A system locale is compiled from a source of its own that takes the
# locale's LC_NUMERIC and LC_MONETARY and the plain POSIX LC_CTYPE: the
# codeset comes from the character map either way, and the locale's full
# LC_CTYPE and LC_COLLATE would take four times as long to compile. (Where
# localedef fails on that source, as it does for ja_JP, the locale's own
# full source is compiled instead.) The test locales
# define only those two categories themselves. localedef warns about the
# categories left out; -c writes the locale regardless.
mkdir -p "$dir/sources"
localeSource() {  # locale
  printf 'LC_CTYPE\ncopy "POSIX"\nEND LC_CTYPE\nLC_NUMERIC\ncopy "%s"\nEND LC_NUMERIC\nLC_MONETARY\ncopy "%s"\nEND LC_MONETARY\n' \
    "$1" "$1" >"$dir/sources/$1.new"
  cmp -s "$dir/sources/$1.new" "$dir/sources/$1" && rm "$dir/sources/$1.new" || mv "$dir/sources/$1.new" "$dir/sources/$1"
  echo "$dir/sources/$1"
}
# Made-up character maps: ASCII and U+E000 (the separator of the test locale
# xx_PRIVATE), written as BYTES, under the name of a real CODESET, whose
# converter in the C library then decodes the separator as that codeset's
# text.
charmap() {  # codeset bytes output
  zcat "${I18NPATH:-/usr/share/i18n}/charmaps/ANSI_X3.4-1968.gz" |
    sed -e "s|^<code_set_name>.*|<code_set_name> $1\n<mb_cur_min> 1\n<mb_cur_max> 6|" -e '/^% alias/d' \
        -e "s|^END CHARMAP|<UE000> $2\nEND CHARMAP|" >"$3.new"
  cmp -s "$3.new" "$3" && rm "$3.new" || mv "$3.new" "$3"
}
mkdir -p "$dir/charmaps"
# 88 62: U+00CA U+0304, one byte sequence for two code points.
charmap BIG5-HKSCS /x88/x62 "$dir/charmaps/BIG5-HKSCS-E000"
# F4 90 80 80: U+110000, which the decoder takes though Unicode ends before it.
charmap UTF-8 /xf4/x90/x80/x80 "$dir/charmaps/UTF-8-E000"

# Made-up monetary sections for every placement strfmon knows: the symbol
# before or after (cs_precedes), each sep_by_space and each sign_posn, with
# an empty positive sign and with "+"; listed in monetary_placements.txt.
placementSource() {  # name csPrecedes sepBySpace signPosn positiveSign
  local fields="" prefix
  for prefix in "" int_; do
    fields+="${prefix}p_cs_precedes $2\n${prefix}p_sep_by_space $3\n${prefix}p_sign_posn $4\n"
    fields+="${prefix}n_cs_precedes $2\n${prefix}n_sep_by_space $3\n${prefix}n_sign_posn $4\n"
  done
  printf 'LC_CTYPE\ncopy "POSIX"\nEND LC_CTYPE\nLC_NUMERIC\ncopy "POSIX"\nEND LC_NUMERIC\nLC_MONETARY\nint_curr_symbol "USD "\ncurrency_symbol "$"\nmon_decimal_point "."\nmon_thousands_sep ","\nmon_grouping 3\npositive_sign "%s"\nnegative_sign "-"\nint_frac_digits 2\nfrac_digits 2\n%bEND LC_MONETARY\n' \
    "$5" "$fields" >"$dir/sources/$1.new"
  cmp -s "$dir/sources/$1.new" "$dir/sources/$1" && rm "$dir/sources/$1.new" || mv "$dir/sources/$1.new" "$dir/sources/$1"
  echo "$dir/sources/$1"
}
placements=()
for cs in 0 1; do for sep in 0 1 2; do for posn in 0 1 2 3 4; do for plus in "" +; do
  placements+=("xx_MONEY_C${cs}S${sep}P${posn}${plus:+_PLUS} $cs $sep $posn $plus")
done; done; done; done
printf '%s\n' "${placements[@]}" | cut -d' ' -f1 | sed 's/$/.UTF-8/' >"$dir/monetary_placements.txt"

compile() {  # source codeset-or-charmap output
  [[ -f $3/LC_NUMERIC && ! $1 -nt $3/LC_NUMERIC && ! ( -f $2 && $2 -nt $3/LC_NUMERIC ) ]] && return 0
  rm -rf "$3"
  # In a subshell, whose report of a crash goes where its output goes.
  (localedef -c -i "$1" -f "$2" "$3"; exit $?) >/dev/null 2>&1 || [[ -f $3/LC_NUMERIC ]] && return 0
  rm -rf "$3"
  local own=${1##*/}
  [[ $1 == */sources/* ]] && (localedef -c -i "$own" -f "$2" "$3"; exit $?) >/dev/null 2>&1 || [[ -f $3/LC_NUMERIC ]] ||
    echo "localedef failed for $1" >&2
}
export -f compile
{
  for locale in $(cut -d' ' -f2 "$dir/numeric_sections.txt.new" "$dir/monetary_sections.txt.new" | sort -u) \
                en_US.UTF-8 en_IN.UTF-8 fr_FR.UTF-8 de_CH.UTF-8 de_DE.UTF-8 pt_PT.UTF-8; do
    echo "$(localeSource "${locale%.*}") ${locale#*.} $dir/$locale"
  done
  for path in "$testSources"/*; do echo "$path UTF-8 $dir/${path##*/}.UTF-8"; done
  for placement in "${placements[@]}"; do
    read -r name cs sep posn plus <<<"$placement"
    echo "$(placementSource "$name" "$cs" "$sep" "$posn" "$plus") UTF-8 $dir/$name.UTF-8"
  done
  echo "$testSources/xx_NBSP ISO-8859-1 $dir/xx_NBSP.ISO-8859-1"
  # U+00A0 is byte A0 here, which the C library's decoder holds back for a
  # combining mark that might follow.
  echo "$testSources/xx_NBSP TCVN5712-1 $dir/xx_NBSP.TCVN5712-1"
  echo "$testSources/xx_PRIVATE $dir/charmaps/BIG5-HKSCS-E000 $dir/xx_TWO_POINTS.BIG5-HKSCS"
  echo "$testSources/xx_PRIVATE $dir/charmaps/UTF-8-E000 $dir/xx_BEYOND_UNICODE.UTF-8"
  echo "$testSources/xx_PRIVATE_POINT $dir/charmaps/BIG5-HKSCS-E000 $dir/xx_TWO_POINT_DECIMAL.BIG5-HKSCS"
} | xargs -P "$(nproc)" -L 1 bash -c 'compile "$0" "$1" "$2"'
mv "$dir/numeric_sections.txt.new" "$dir/numeric_sections.txt"
mv "$dir/monetary_sections.txt.new" "$dir/monetary_sections.txt"
