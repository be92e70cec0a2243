#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
if [ -x "$root/build/app/zephyl" ]; then
    exec "$root/build/app/zephyl" "$@"
fi
echo "zephyl: the window is not built yet; only the expression engine exists so far." >&2
exit 1
