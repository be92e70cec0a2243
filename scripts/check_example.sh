#!/usr/bin/env bash
# Builds examples/evaluate against an installed engine with find_package(Zephyl), runs it and
# checks what it prints.
# Usage: scripts/check_example.sh --from-build BUILD_DIR [-- CMAKE_OPTION...]
#            installs the engine of BUILD_DIR into a temporary prefix first;
#        scripts/check_example.sh --prefix PREFIX [-- CMAKE_OPTION...]
#            uses the engine installed under PREFIX (for instance an unpacked package's usr/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: $0 --from-build BUILD_DIR | --prefix PREFIX [-- CMAKE_OPTION...]"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

case "$1" in
    --from-build)
        prefix="$work/prefix"
        cmake --install "$2" --prefix "$prefix" --component engine >/dev/null
        ;;
    --prefix) prefix="$(cd "$2" && pwd)" ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
shift 2
if [ "${1:-}" = "--" ]; then shift; fi

cmake -S "$root/examples/evaluate" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
found="$(sed -n 's/^Zephyl_DIR:PATH=//p' "$work/build/CMakeCache.txt")"
case "$found" in
    "$prefix"/*) ;;
    *) echo "find_package(Zephyl) found '$found', not the package under $prefix" >&2; exit 1 ;;
esac
cmake --build "$work/build" >/dev/null

expected="f(-1, 0) = -10
f(-1, 0.5) = -9.5
f(0, 0) = 0
f(0, 0.5) = 0.5
f(1, 0) = 10
f(1, 0.5) = 10.5"
actual="$("$work/build/evaluate" "x * 10 + y")"
if [ "$actual" != "$expected" ]; then
    echo "examples/evaluate printed:" >&2
    echo "$actual" >&2
    echo "instead of:" >&2
    echo "$expected" >&2
    exit 1
fi
echo "examples/evaluate, built against the engine under $prefix, printed the expected values"
