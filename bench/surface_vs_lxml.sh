#!/usr/bin/env bash
# Page load + serialise in process, the surface against Python lxml on the
# same pages (paired, interleaved rounds); prints the ratio. Installs
# python3-lxml when missing and builds the Release program in build/release.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
python=/usr/bin/python3 # Debian's interpreter, where python3-lxml installs

source "$here/bench/install_packages.sh"
"$python" -c "import lxml" 2>/dev/null || install_packages python3-lxml

build="${VELD_RELEASE_BUILD:-$here/build/release}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELD_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target surface_roundtrip >/dev/null

export QT_QPA_PLATFORM=offscreen
"$python" "$here/bench/surface_vs_lxml.py" "$build/bench/surface_roundtrip" "$here"
