#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 30) on
# a copy of its checked-in corpus: the expression engine on fuzz/corpus, the figure's tick and view
# arithmetic on fuzz/corpus/ticks, the setup reader on fuzz/corpus/setup. Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"

# The libraries are built with the sanitizers too, so a fault inside them is caught where it happens.
cmake -S "$root" -B "$build" -DZEPHYL_FUZZ=ON -DZEPHYL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DZEPHYL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target expression_fuzz ticks_fuzz setup_fuzz

# Runs a target on a working copy of its seeds (new finds go to the copy), then on the seeds; any
# further arguments go to the fuzzer.
run() {
    local target="$1" seeds="$2" work="$3" max_len="$4"
    shift 4
    mkdir -p "$work"
    find "$seeds" -maxdepth 1 -type f -exec cp -n {} "$work"/ \;
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=5 \
        -rss_limit_mb=2048 -print_final_stats=1 "$@" "$work" "$seeds"
}

run expression_fuzz "$root/fuzz/corpus" "$root/fuzz/corpus-run" 512
run ticks_fuzz "$root/fuzz/corpus/ticks" "$root/fuzz/corpus-run-ticks" 64
run setup_fuzz "$root/fuzz/corpus/setup" "$root/fuzz/corpus-run-setup" 4096 -dict="$root/fuzz/setup.dict"
