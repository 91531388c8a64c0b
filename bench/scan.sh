#!/bin/bash
# Scanning a disk, whole program: `quill scan` of a generated tree against its floor (scan_floor:
# walk the tree, open each file and read 64 bytes), warm, at 10,000 and 100,000 files in 100 and
# 1,000 directories (two levels), every tenth file a small stored ARCV archive, the others 100 to
# 150 bytes. Prints, per size, the best wall time of RUNS alternating runs of each, their ratio,
# and the peak resident memory of each, with quill's growth over a 10-file tree per file. The
# script is written as plain text (so many entries pass the container's limit).
#   bash bench/scan.sh [BENCH_BUILD_DIR] [RELEASE_BUILD_DIR] [RUNS]
# The floor comes from the bench build, quill from the release build; QUILL=path overrides the
# quill program, to compare two builds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/bench}
release=${2:-$here/../build/release}
runs=${3:-7}
floor=$bench/bench/scan_floor
quill=${QUILL:-$release/tools/quill}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qs-scan-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# tree DIR FILES GROUPS: GROUPS folders of 10 folders each, FILES files spread over them.
tree() {
    head -c 120 /dev/zero | tr '\0' 'a' > "$scratch/plain"
    "$quill" arcv pack "$scratch/plain" "$scratch/archive.ar_" > /dev/null
    python3 - "$1" "$2" "$3" "$scratch/archive.ar_" << 'PY'
import os, sys
root, count, groups, archive = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
packed = open(archive, 'rb').read()
per = max(1, count // (groups * 10))
for g in range(groups):
    for d in range(10):
        folder = os.path.join(root, 'g%d' % g, 'd%d' % d)
        os.makedirs(folder, exist_ok=True)
        for f in range(per):
            if f % 10 == 0:
                data, name = packed, 'f%d.ar_' % f
            else:
                data, name = b'x' * (100 + (f * 7) % 51), 'f%d.txt' % f
            with open(os.path.join(folder, name), 'wb') as out:
                out.write(data)
PY
}

best_us() {
    local best=999999999 start end
    for ((r = 0; r < runs; ++r)); do
        start=$(date +%s%N)
        "$@" > "$scratch/out.txt" 2>&1
        end=$(date +%s%N)
        ((end - start < best * 1000)) && best=$(((end - start) / 1000))
    done
    echo "$best"
}

peak_kb() {
    /usr/bin/time -f %M -o "$scratch/time.txt" "$@" > "$scratch/out.txt" 2>&1
    cat "$scratch/time.txt"
}

tree "$scratch/t10" 10 1
base=$(peak_kb "$quill" scan --disk "DISK1=$scratch/t10" --text -o "$scratch/out.txt")
echo "date $(date -u +%F\ %H:%M) on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%8s %10s %10s %6s %10s %10s %12s\n" files "floor us" "quill us" ratio "floor KB" "quill KB" "quill B/file"
for spec in "10000 10" "100000 100"; do
    read -r count groups <<< "$spec"
    root=$scratch/t$count
    tree "$root" "$count" "$groups"
    scan=("$quill" scan --disk "DISK1=$root" --text -o "$scratch/out.txt")
    "$floor" "$root" > /dev/null && "${scan[@]}" > /dev/null 2>&1 # warm
    f=$(best_us "$floor" "$root")
    q=$(best_us "${scan[@]}")
    fm=$(peak_kb "$floor" "$root")
    qm=$(peak_kb "${scan[@]}")
    printf "%8d %10d %10d %6.2f %10d %10d %12.0f\n" "$count" "$f" "$q" "$(echo "$q / $f" | bc -l)" \
        "$fm" "$qm" "$(echo "($qm - $base) * 1024 / $count" | bc -l)"
    rm -rf "$root"
done
