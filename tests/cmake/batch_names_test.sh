#!/usr/bin/env bash
# The batch check (cmake/batches.cmake) on a fixture: two files that keep the
# same file-local name build apart, and the check fails on them with the
# compiler's redefinition; a library whose names are unique passes it.
#   batch_names_test.sh <repository> <c++ compiler>
set -uo pipefail
repo="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "batch_names_test: $*" >&2; exit 1; }

cmake -S "$repo/tests/cmake/batch_names" -B "$work" -DLDG_SOURCE_DIR="$repo" -DLDG_UNITY=OFF \
  -DCMAKE_CXX_COMPILER="$2" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "the fixture does not configure"; }
cmake --build "$work" --target apart clash >"$work/apart.log" 2>&1 || { cat "$work/apart.log"; fail "the files do not build apart"; }
cmake --build "$work" --target apart_as_one_batch >"$work/unique.log" 2>&1 ||
  { cat "$work/unique.log"; fail "unique names fail the check"; }
if cmake --build "$work" --target clash_as_one_batch >"$work/clash.log" 2>&1; then
  fail "the same name in two files passes the check"
fi
grep -q "redefinition of .*kLimit" "$work/clash.log" || { cat "$work/clash.log"; fail "the check failed for another reason"; }
echo "batch_names_test: the clash is found, the unique names pass"
