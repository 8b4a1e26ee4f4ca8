#!/bin/sh
# compile_alone.sh CXX FLAGS_FILE SOURCE_ROOT
# For every header below the source root (build folders and .git left out), compiles a
# translation unit holding nothing but its #include, and names each header that fails.
set -eu
cxx=$1 flags=$2 root=$3
list=$(mktemp) && trap 'rm -f "$list"' EXIT
(cd "$root" && find . \( -name .git -o -name 'build*' \) -prune -o -name '*.h' -print |
  sed 's#^\./##' | sort) > "$list"
[ -s "$list" ] || { echo "no headers found below $root" >&2; exit 1; }
xargs -P "${HEADER_CHECK_JOBS:-4}" -I{} sh -c '
  if ! out=$(printf "#include \"%s\"\n" "$4" |
             "$1" @"$2" -I"$3" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -x c++ - 2>&1); then
    printf "does not compile alone: %s\n%s\n" "$4" "$out" | head -n 15
    exit 1
  fi' sh "$cxx" "$flags" "$root" {} < "$list" || { echo "some headers do not compile alone" >&2; exit 1; }
echo "$(wc -l < "$list") headers compile alone"
