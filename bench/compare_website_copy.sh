#!/usr/bin/env bash
# Times the website folder copy against `cp -r` of the same folder (paired,
# interleaved runs) and prints the ratio. Usage: bench/compare_website_copy.sh [PAGES] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELD_BENCH_BUILD:-$here/build/bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target website_copy_bench >/dev/null
"$build/bench/website_copy_bench" --paired "${1:-1000}" "${2:-5}"
