#!/usr/bin/env bash
# Times small files sent over FTP to a loopback server against lftp sending the
# same files (paired, interleaved runs) and prints the ratio. Installs lftp when
# it is missing. Usage: bench/compare_ftp_upload.sh [FILES] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/bench/install_packages.sh"
command -v lftp >/dev/null || install_packages lftp
build="${VELD_BENCH_BUILD:-$here/build/bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target ftp_send_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/ftp_send_bench" --paired "${1:-200}" "${2:-5}"
