#!/bin/sh
# Compiles the locales the end-to-end tests run under into DIR, so that no
# system locale needs installing: LOCPATH=DIR LC_ALL=<name> selects one.
set -eu
dir=$1
sources=$2
mkdir -p "$dir"
for locale in en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 pl_PL.ISO-8859-2 pt_PT.UTF-8; do
  localedef -i "${locale%%.*}" -f "${locale#*.}" "$dir/$locale"
done
localedef -i "$sources/xx_TWO_UNIT" -f UTF-8 "$dir/xx_TWO_UNIT.UTF-8"
