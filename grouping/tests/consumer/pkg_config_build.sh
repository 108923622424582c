#!/bin/sh
# Builds and runs the examples against the installed package with nothing
# but the compiler and pkg-config, as a project without CMake would.
# Usage: pkg_config_build.sh PKGCONFIG_DIR OUTPUT_DIR CXX [CXXFLAGS...]
# (the flags start with the standard, which the package must not lower).
set -eu
pkgconfig=$1
out=$2
cxx=$3
shift 3
export PKG_CONFIG_PATH="$pkgconfig"
mkdir -p "$out"
# {fmt} format strings where the install has them.
packages=grouping-posix
withFmt=""
if pkg-config --exists grouping-fmt; then
  packages="$packages grouping-fmt"
  withFmt=-DEXAMPLES_WITH_FMT
fi
# shellcheck disable=SC2046,SC2086 # pkg-config's output is a list of flags
"$cxx" "$@" $withFmt -Wall -Wextra -Wpedantic -Wconversion -Werror "$(dirname "$0")/examples.cpp" \
  $(pkg-config --cflags --libs $packages) -o "$out/examples"
# shellcheck disable=SC2086
echo "pkg-config: grouping $(pkg-config --modversion grouping), $(pkg-config --cflags --libs $packages)"
"$out/examples"
