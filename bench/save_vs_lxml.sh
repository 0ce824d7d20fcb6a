#!/usr/bin/env bash
# The save of an open page with its progress display against Python lxml's
# parse + serialise of the same page (paired, interleaved rounds); prints the
# ratio offscreen and on a display (a virtual X server). Installs python3-lxml
# and xvfb when missing and builds the Release program in build/release.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
python=/usr/bin/python3 # Debian's interpreter, where python3-lxml installs

missing=()
"$python" -c "import lxml" 2>/dev/null || missing+=(python3-lxml)
command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
source "$here/bench/install_packages.sh"
install_packages "${missing[@]}"

build="${VELD_RELEASE_BUILD:-$here/build/release}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELD_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target page_save_roundtrip >/dev/null

cd "$here/bench"
QT_QPA_PLATFORM=offscreen "$python" save_vs_lxml.py "$build/bench/page_save_roundtrip" offscreen
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$python" save_vs_lxml.py "$build/bench/page_save_roundtrip" "on a display (Xvfb)"
