#!/usr/bin/env bash
# Times the website folder copy against `cp -r` of the same folder, and the
# release folder against `rsync -a` of the website folder (paired, interleaved
# runs), and prints the ratios. Installs rsync when missing and builds the
# Release programs in build/release.
# Usage: bench/compare_website_copy.sh [PAGES...] (default 1000 4000); ROUNDS=n sets the rounds.
# VELD_BENCH_PROGRAMS=folder times the benchmark programs kept in that folder
# instead of building them (an earlier build, for a before and after comparison).
# VELD_BENCH_ROUNDS=1 prints each round's times (to judge the spread).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/bench/install_packages.sh"
command -v rsync >/dev/null || install_packages rsync
build="${VELD_RELEASE_BUILD:-$here/build/release}"
programs="${VELD_BENCH_PROGRAMS:-}"
if [ -z "$programs" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELD_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target website_copy_bench export_bench >/dev/null
  programs="$build/bench"
fi
pages=("$@")
[ ${#pages[@]} -gt 0 ] || pages=(1000 4000)
for n in "${pages[@]}"; do
  "$programs/website_copy_bench" --paired "$n" "${ROUNDS:-7}"
  "$programs/export_bench" --paired "$n" "${ROUNDS:-7}"
done
