#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 30) on a
# copy of its checked-in corpus. Usage: fuzz/run.sh [SECONDS]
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

# The setup reader, on its own seeds in fuzz/corpus/setup.
cmake --build "$build" -j"$(nproc)" --target setup_fuzz
setup_work="$root/fuzz/corpus-run-setup"
mkdir -p "$setup_work"
cp -n "$root"/fuzz/corpus/setup/* "$setup_work"/
"$build/fuzz/setup_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
    -dict="$root/fuzz/setup.dict" -print_final_stats=1 "$setup_work" "$root/fuzz/corpus/setup"
