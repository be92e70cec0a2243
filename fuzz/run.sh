#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it for the given number of seconds (default 30) on a
# copy of the checked-in corpus. Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"

# The engine is built with the sanitizers too, so a fault inside it is caught where it happens.
cmake -S "$root" -B "$build" -DZEPHYL_FUZZ=ON -DZEPHYL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DZEPHYL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target expression_fuzz

work="$root/fuzz/corpus-run"
mkdir -p "$work"
cp -n "$root"/fuzz/corpus/* "$work"/ 2>/dev/null || true
"$build/fuzz/expression_fuzz" -max_total_time="$seconds" -max_len=512 -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work" "$root/fuzz/corpus"
