#!/bin/bash
# Plain-script loading, whole program: `quill check --text` against its floor (loader_floor:
# read the file, split it into line views, trim them and find their "=") on generated scripts
# of 1,000 to 128,000 FILES lines (256,000 of them pass the 16 MiB a script may have).
# Prints, per size, the best wall time of RUNS alternating runs of each, their ratio, and the
# peak resident memory of each with its growth over a 10-line script, against the file size.
#   bash bench/loader.sh [BENCH_BUILD_DIR] [RELEASE_BUILD_DIR] [RUNS]
# The floor comes from the bench build, quill from the release build (bench builds no tools);
# QUILL=path overrides the quill program, to compare two builds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/bench}
release=${2:-$here/../build/release}
runs=${3:-15}
floor=$bench/bench/loader_floor
quill=${QUILL:-$release/tools/quill}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qs-loader-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A script like a scan writes: APPLICATION, 8 disks, 12 components, 20 directories, n files.
generate() {
    awk -v n="$1" 'BEGIN {
        printf "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Benchmark Suite\r\nTITLE=Benchmark Suite 4.2 Setup\r\nDIRECTORY=c:\\bench\r\n\r\n[DISKS]\r\n";
        for (d = 1; d <= 8; d++) printf "%d=Benchmark Suite Disk %d\r\n", d, d;
        printf "\r\n[COMPONENTS]\r\n"; for (c = 1; c <= 12; c++) printf "%d=Component number %d\r\n", c, c;
        printf "\r\n[DIRECTORIES]\r\n"; for (d = 1; d <= 20; d++) printf "%d=dir%d\r\n", d, d;
        printf "\r\n[FILES]\r\n";
        for (i = 0; i < n; i++)
            printf "module%d.dll=%-12s %8d %8d %s %2d %2d %3d %-2s %s\r\n", i, sprintf("m%d.dl_", i),
                10000 + i * 37, (i % 3 == 0) ? 512 : 0, substr("ASDF", i % 4 + 1, 1), i % 12 + 1,
                i % 8, i % 21, (i % 2 == 0) ? "C" : "N", "A";
    }'
}

# Best wall time in microseconds of one program over `runs` runs (output kept in the scratch).
best_us() {
    local best=999999999 start end
    for ((r = 0; r < runs; ++r)); do
        start=$(date +%s%N)
        "$@" > "$scratch/out.txt"
        end=$(date +%s%N)
        ((end - start < best * 1000)) && best=$(((end - start) / 1000))
    done
    echo "$best"
}

peak_kb() {
    /usr/bin/time -f %M -o "$scratch/time.txt" "$@" > "$scratch/out.txt"
    cat "$scratch/time.txt"
}

generate 10 > "$scratch/s10.txt"
base_quill=$(peak_kb "$quill" check --text "$scratch/s10.txt")
base_floor=$(peak_kb "$floor" "$scratch/s10.txt")
echo "date $(date -u +%F\ %H:%M) on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%8s %10s %10s %10s %6s %12s %12s %10s\n" lines "file KB" "floor us" "quill us" ratio \
    "floor +KB" "quill +KB" "quill/file"
for n in 1000 4000 16000 64000 128000; do
    file=$scratch/s$n.txt
    generate "$n" > "$file"
    kb=$(($(stat -c %s "$file") / 1024))
    f=$(best_us "$floor" "$file")
    q=$(best_us "$quill" check --text "$file")
    fm=$(($(peak_kb "$floor" "$file") - base_floor))
    qm=$(($(peak_kb "$quill" check --text "$file") - base_quill))
    printf "%8d %10d %10d %10d %6.2f %12d %12d %10.2f\n" "$n" "$kb" "$f" "$q" \
        "$(echo "$q / $f" | bc -l)" "$fm" "$qm" "$(echo "$qm / $kb" | bc -l)"
done
