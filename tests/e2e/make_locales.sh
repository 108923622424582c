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
localedef -i "$sources/xx_NBSP" -f TCVN5712-1 "$dir/xx_NBSP.TCVN5712-1"

# Locales that are there but cannot be used: each a copy of de_DE.UTF-8 with
# one category's file missing, empty, cut short, a folder or unreadable.
german="$dir/de_DE.UTF-8"
broken() {
  rm -rf "$dir/$1"
  cp -r "$german" "$dir/$1"
  rm -f "$dir/$1/$2"
}
broken xx_NUMERIC_MISSING.UTF-8 LC_NUMERIC
broken xx_NUMERIC_EMPTY.UTF-8 LC_NUMERIC
: >"$dir/xx_NUMERIC_EMPTY.UTF-8/LC_NUMERIC"
broken xx_NUMERIC_CUT.UTF-8 LC_NUMERIC
head -c 40 "$german/LC_NUMERIC" >"$dir/xx_NUMERIC_CUT.UTF-8/LC_NUMERIC"
broken xx_NUMERIC_FOLDER.UTF-8 LC_NUMERIC
mkdir "$dir/xx_NUMERIC_FOLDER.UTF-8/LC_NUMERIC"
broken xx_NUMERIC_UNREADABLE.UTF-8 LC_NUMERIC
cp "$german/LC_NUMERIC" "$dir/xx_NUMERIC_UNREADABLE.UTF-8/LC_NUMERIC"
chmod 000 "$dir/xx_NUMERIC_UNREADABLE.UTF-8/LC_NUMERIC"
broken xx_CTYPE_CUT.UTF-8 LC_CTYPE
head -c 4096 "$german/LC_CTYPE" >"$dir/xx_CTYPE_CUT.UTF-8/LC_CTYPE"

# German in a codeset the converter does not know: plain ASCII under a name
# of its own (characters outside it are left out of the locale).
zcat /usr/share/i18n/charmaps/ANSI_X3.4-1968.gz |
  sed -e 's/^<code_set_name>.*/<code_set_name> XX-PLAIN-ASCII/' -e '/^% alias/d' >"$dir/XX-PLAIN-ASCII"
localedef -c -i de_DE -f "$dir/XX-PLAIN-ASCII" "$dir/de_DE.XX-PLAIN-ASCII" >/dev/null 2>&1 || test -f "$dir/de_DE.XX-PLAIN-ASCII/LC_NUMERIC"

# A name whose codeset is not the one its data is written in.
rm -rf "$dir/xx_WRONG_CODESET.ISO-8859-1"
cp -r "$german" "$dir/xx_WRONG_CODESET.ISO-8859-1"

# An archive of two locales, laid out as the C library's own.
rm -rf "$dir/archive"
mkdir -p "$dir/archive/usr/lib/locale"
for locale in de_DE.UTF-8 fr_FR.UTF-8; do
  localedef --prefix="$dir/archive" -i "${locale%%.*}" -f "${locale#*.}" "$locale"
done
