#!/usr/bin/env bash
# How reading and writing a page grows with the page (scripts, comments, one
# long text), in a fresh process and read again in one process; prints the
# growth per four times the page. Builds the Release program in build/release.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

build="${VELD_RELEASE_BUILD:-$here/build/release}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELD_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target surface_roundtrip >/dev/null

export QT_QPA_PLATFORM=offscreen
python3 "$here/bench/reading_growth.py" "$build/bench/surface_roundtrip"
