#!/bin/bash
# ARCV packing and extraction, whole program, on one generated file of SIZE_MB (default 50) MB:
# words, repeated lines and noise that compress to about 60%.
#   bash bench/arcv.sh [RELEASE_BUILD_DIR] [SIZE_MB] [RUNS]
# Prints the peak resident memory and wall time of `quill arcv pack` (stored, and compressed
# beside its floor `quill lzhuf encode` of the same bytes, with their ratio), and of
# `quill arcv extract` beside its floor, `quill lzhuf decode` of the same codec stream
# to a file (best of RUNS each, alternating). QUILL=path overrides the quill program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
release=${1:-$here/../build/release}
size_mb=${2:-50}
runs=${3:-3}
quill=${QUILL:-$release/tools/quill}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qs-arcv-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

awk -v bytes=$((size_mb * 1048576)) 'BEGIN {
    srand(7); split("the of and to in is that for it with as was on be by this are from at or", w, " ");
    total = 0;
    while (total < bytes) {
        if (rand() < 0.2) { line = sprintf("%08x %08x %08x\n", rand() * 4294967295, rand() * 4294967295, rand() * 4294967295); }
        else if (rand() < 0.3) { line = "repeated line: the quick brown fox jumps over the lazy dog\n"; }
        else { line = ""; n = int(rand() * 12) + 3; for (i = 0; i < n; i++) line = line w[int(rand() * 20) + 1] " "; line = line "\n"; }
        printf "%s", line; total += length(line);
    }
}' > "$scratch/input.bin"
truncate -s $((size_mb * 1048576)) "$scratch/input.bin"

# "seconds peak_KB" of one run.
measure() {
    /usr/bin/time -f "%e %M" -o "$scratch/time.txt" "$@" > "$scratch/out.txt" 2>&1
    cat "$scratch/time.txt"
}
best() { # best seconds and the peak of that run, over `runs` runs of the command
    local best_s=999999 best_kb=0 s kb
    for ((r = 0; r < runs; ++r)); do
        read -r s kb < <(measure "$@")
        if (($(echo "$s < $best_s" | bc))); then best_s=$s; best_kb=$kb; fi
    done
    echo "$best_s $best_kb"
}

echo "date $(date -u +%F\ %H:%M) on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); input $size_mb MB"
read -r s kb < <(best "$quill" arcv pack "$scratch/input.bin" "$scratch/stored.arv")
echo "pack, stored:      ${s} s, peak $((kb / 1024)) MiB"
# Packing compressed against its floor, encoding the same bytes (`quill lzhuf encode`), in
# alternating runs; the ratio is of the best of each.
pack_s=999999 pack_kb=0 floor_s=999999 floor_kb=0
for ((r = 0; r < runs; ++r)); do
    read -r s kb < <(measure "$quill" arcv pack --compress "$scratch/input.bin" "$scratch/packed.arv")
    if (($(echo "$s < $pack_s" | bc))); then pack_s=$s; pack_kb=$kb; fi
    read -r s kb < <(measure "$quill" lzhuf encode "$scratch/input.bin" "$scratch/stream.lzh")
    if (($(echo "$s < $floor_s" | bc))); then floor_s=$s; floor_kb=$kb; fi
done
echo "pack, compressed:  ${pack_s} s, peak $((pack_kb / 1024)) MiB; floor, lzhuf encode: ${floor_s} s, peak $((floor_kb / 1024)) MiB; ratio $(echo "$pack_s / $floor_s" | bc -l | cut -c1-4)"
echo "compressed to $(stat -c %s "$scratch/stream.lzh") bytes"
for ((r = 0; r < runs; ++r)); do
    read -r s kb < <(measure "$quill" arcv extract "$scratch/packed.arv" "$scratch/extracted.bin")
    read -r fs fkb < <(measure "$quill" lzhuf decode "$scratch/stream.lzh" "$scratch/decoded.bin")
    echo "extract ${s} s (peak $((kb / 1024)) MiB), floor: decode to a file ${fs} s, ratio $(echo "$s / $fs" | bc -l | cut -c1-4)"
done
cmp "$scratch/input.bin" "$scratch/extracted.bin" && echo "extracted file is identical"
