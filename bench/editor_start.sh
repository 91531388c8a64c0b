#!/usr/bin/env bash
# Times the editor from process start to its first window with the example script loaded
# (offscreen, so no display is needed). Usage: bench/editor_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-20}
program="$build/editor/quillset"
[[ -x "$program" ]] || { echo "editor_start: build $program first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen QUILLSET_QUIT_WHEN_SHOWN=1
# A fresh runtime directory per run, so no earlier copy answers the single-instance check.
times=()
for ((i = 0; i < runs; i++)); do
    runtime=$(mktemp -d)
    start=$(date +%s%N)
    XDG_RUNTIME_DIR=$runtime "$program" examples/example.txt 2>/dev/null
    end=$(date +%s%N)
    rm -rf "$runtime"
    times+=($(((end - start) / 1000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
    { t[NR] = $1 }
    END { printf "editor start to first window: median %.1f ms, best %.1f ms over %d runs\n",
          t[int((NR + 1) / 2)] / 1000, t[1] / 1000, runs }'
