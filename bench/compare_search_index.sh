#!/usr/bin/env bash
# Times the search index build against Xapian's omindex of the same website
# folder (paired, interleaved runs) and prints the ratio and the number of
# entries. Installs xapian-omega when missing and builds the Release program in
# build/release.
# Usage: bench/compare_search_index.sh [PAGES...] (default 1000 4000); ROUNDS=n sets the rounds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/bench/install_packages.sh"
command -v omindex >/dev/null || install_packages xapian-omega
build="${VELD_RELEASE_BUILD:-$here/build/release}"
programs="${VELD_BENCH_PROGRAMS:-}"
if [ -z "$programs" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELD_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target search_index_bench >/dev/null
  programs="$build/bench"
fi
pages=("$@")
[ ${#pages[@]} -gt 0 ] || pages=(1000 4000)
for n in "${pages[@]}"; do
  "$programs/search_index_bench" --paired "$n" "${ROUNDS:-7}"
done
