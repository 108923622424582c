#!/bin/sh
# Compiles the C library locale LOCALE.UTF-8 into DIR with only what the
# benchmarks read of it: the locale's own LC_NUMERIC (the separators and
# the grouping that printf, scanf and std::numpunct take) and LC_MONETARY
# (what strfmon writes), the POSIX
# LC_CTYPE (the codeset comes from the character map either way) and C's
# code-point LC_COLLATE, without which glibc refuses the whole locale
# (LC_ALL, as setlocale, newlocale and std::locale ask for it). The
# locale's full LC_CTYPE and LC_COLLATE take a hundred times as long to
# compile, and nothing here reads them. localedef warns about the
# categories left out (POSIX's stand in); -c writes the locale regardless.
#
#   compile_locale.sh LOCALE DIR
set -eu
locale=$1
dir=$2
mkdir -p "$dir/sources"
printf 'LC_CTYPE\ncopy "POSIX"\nEND LC_CTYPE\nLC_COLLATE\ncopy "C"\nEND LC_COLLATE\nLC_NUMERIC\ncopy "%s"\nEND LC_NUMERIC\nLC_MONETARY\ncopy "%s"\nEND LC_MONETARY\n' \
  "$locale" "$locale" >"$dir/sources/$locale"
rm -rf "$dir/$locale.UTF-8"
localedef -c -i "$dir/sources/$locale" -f UTF-8 "$dir/$locale.UTF-8" >/dev/null 2>&1 ||
  test -f "$dir/$locale.UTF-8/LC_NUMERIC" || {
  echo "localedef failed for $locale" >&2
  exit 1
}
