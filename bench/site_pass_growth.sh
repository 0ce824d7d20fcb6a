#!/usr/bin/env bash
# Processor instructions of each site pass at two website sizes four times
# apart, counted by callgrind over the pass alone (not the making of the
# website), and how they grow (4.00 is linear). Instruction counts do not
# depend on the load of a shared machine. Installs valgrind when missing.
# Usage: bench/site_pass_growth.sh [PASS...]   (default: every pass below)
# VELD_BENCH_PROGRAMS=folder counts the benchmark programs kept in that folder
# instead of building them (to compare with an earlier build).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/bench/install_packages.sh"
command -v valgrind >/dev/null || install_packages valgrind
build="${VELD_BENCH_BUILD:-$here/build/release}"
[ -n "${VELD_BENCH_PROGRAMS:-}" ] ||
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELD_BUILD_TESTS=OFF >/dev/null

# name | benchmark program | benchmark | small size | functions counted (callgrind patterns, ";" between)
passes=(
    "rename|rename_page_bench|BM_RenamePage|250|*planPageRename*;*applyPageRename*"
    "repeated-elements|repeated_elements_bench|BM_ReproduceLogo|100|*SitePass::load*;*SitePass::write*;*Propagate_Image*"
    "menus|menu_propagation_bench|BM_MenuPropagation|250|*Propagate_Menu_Conversion*"
    "group-insertion|group_insertion_bench|BM_InsertPageInGroup|100|*Rinominazione_File_Succ*;*Correzione_Links*;*GroupFilesPlan::commit*"
    "staging-copy|export_bench|BM_StageWholeWebsite|250|*makeStagingCopy*"
    "change-list|export_bench|BM_ChangeListOfUnchangedWebsite|250|*Build_Change_Index*"
    "publish-chain|publish_chain_bench|BM_PublishSmallFilesInOneChain|50|*FtpCommandStack::*;*CurlSession::run*;*FtpTransfer::*"
)
wanted=("$@")
targets=()
for p in "${passes[@]}"; do
    IFS='|' read -r name program _ <<<"$p"
    if [ ${#wanted[@]} -eq 0 ] || printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
        targets+=("$program")
    fi
done
programs="${VELD_BENCH_PROGRAMS:-}"
if [ -z "$programs" ]; then
    cmake --build "$build" -j"${VELD_JOBS:-$(nproc)}" --target $(printf '%s\n' "${targets[@]}" | sort -u) >/dev/null
    programs="$build/bench"
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
instructions() { # program benchmark size patterns
    local toggles=()
    IFS=';' read -ra pats <<<"$4"
    for t in "${pats[@]}"; do toggles+=("--toggle-collect=$t"); done
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no "${toggles[@]}" \
        --callgrind-out-file="$out/cg.$2.$3" "$programs/$1" --benchmark_filter="^$2/$3(/|\$)" \
        --benchmark_min_time=0 >/dev/null 2>"$out/log.$2.$3" || { cat "$out/log.$2.$3" >&2; return 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$out/cg.$2.$3"
}
printf '%-18s %8s %16s %8s %16s %8s\n' pass size instructions size instructions growth
for p in "${passes[@]}"; do
    IFS='|' read -r name program bench small patterns <<<"$p"
    if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
        continue
    fi
    large=$((small * 4))
    a="$(instructions "$program" "$bench" "$small" "$patterns")"
    b="$(instructions "$program" "$bench" "$large" "$patterns")"
    printf '%-18s %8d %16d %8d %16d %8.2f\n' "$name" "$small" "$a" "$large" "$b" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN { print b / a }')"
done
