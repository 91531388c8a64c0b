#!/usr/bin/env bash
# Times `quill layout` of a generated 50 MB product onto 1.44M disks against its floor: packing
# the same files one by one with `quill arcv pack --compress`, in the same run.
# Usage: bench/layout_bench.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
megabytes=${2:-50}
quill="$build/tools/quill"
[[ -x "$quill" ]] || { echo "layout_bench: build $quill first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A product of text (compresses well) and noise (does not), in a few directories.
python3 - "$work/product" "$megabytes" <<'PY'
import os, random, sys
root, total = sys.argv[1], int(sys.argv[2]) * 1024 * 1024
random.seed(1)
words = [b"quill ", b"ink ", b"disk ", b"setup ", b"\r\n", b"notes ", b"file "]
made, n = 0, 0
while made < total:
    folder = os.path.join(root, ["", "data", "data/bin", "help"][n % 4])
    os.makedirs(folder, exist_ok=True)
    size = random.randint(20_000, 900_000)
    if n % 3 == 0:
        body = os.urandom(size)
    else:
        body = b"".join(random.choice(words) for _ in range(size // 4))[:size]
    with open(os.path.join(folder, "f%05d.dat" % n), "wb") as f:
        f.write(body)
    made += size
    n += 1
PY
printf '[APPLICATION]\r\nVERSION=2.8\r\nNAME=Bench\r\n' > "$work/script.txt"

now() { date +%s%N; }
start=$(now)
find "$work/product" -type f | sort | while read -r f; do
    "$quill" arcv pack --compress "$f" "$work/packed.arv" >/dev/null
done
floor=$(( ($(now) - start) / 1000000 ))

start=$(now)
"$quill" layout "$work/script.txt" "$work/product" "$work/out" >/dev/null
layout=$(( ($(now) - start) / 1000000 ))

files=$(find "$work/product" -type f | wc -l)
disks=$(find "$work/out" -maxdepth 1 -name 'disk*' -type d | wc -l)
awk -v f="$floor" -v l="$layout" -v n="$files" -v d="$disks" -v mb="$megabytes" 'BEGIN {
    printf "layout of %d MB (%d files, %d disks): %.2f s; packing the files one by one: %.2f s; ratio %.2f\n",
           mb, n, d, l / 1000, f / 1000, l / f }'
