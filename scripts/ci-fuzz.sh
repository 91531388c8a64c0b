#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang, ASan + UBSan), replays every target's
# seed corpus (fuzz/corpus/<name>), then fuzzes each target for a short while, several at a
# time. Any crash, sanitizer report, leak or time-out fails the script; the input that found it
# is kept under build/fuzz/artifacts/<name>/, to be added to fuzz/corpus/<name>/ with the fix.
#
#   bash scripts/ci-fuzz.sh                 # 60 s per target
#   FUZZ_SECONDS=10 FUZZ_JOBS=4 bash scripts/ci-fuzz.sh
#
# FUZZ_SECONDS: fuzzing time per target (0 replays the seeds only). FUZZ_JOBS: targets fuzzed at
# once (default: the number of processors, one each). Installs clang when it is missing (root).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${FUZZ_SECONDS:-60}"
cores="$(nproc)"
jobs="${FUZZ_JOBS:-$cores}"

if ! command -v clang++ >/dev/null ||
    ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    echo "ci-fuzz: installing clang"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev llvm
fi
if command -v ccache >/dev/null; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# Only the fuzz targets: the programs and tools are not needed here.
targets=()
for source in fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$cores" --target "${targets[@]}"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quillset-fuzz-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
artifacts="$root/build/fuzz/artifacts"
# Scratch files of the targets go to the private folder, never beside other runs' files.
export TMPDIR="$scratch"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# run NAME MODE: MODE "replay" runs every seed once; "fuzz" runs for $seconds on a copy of the
# seeds, so new inputs never land in the source tree. Output goes to $scratch/NAME.MODE.log.
run() {
    local name="$1" mode="$2"
    local binary="$root/build/fuzz/fuzz/$name" seeds="$root/fuzz/corpus/${name#fuzz_}"
    local log="$scratch/$name.$mode.log"
    mkdir -p "$artifacts/$name" "$scratch/$name"
    local common=(-timeout=25 -rss_limit_mb=2560 -artifact_prefix="$artifacts/$name/")
    if [[ "$mode" == replay ]]; then
        "$binary" "${common[@]}" -runs=0 "$seeds" >"$log" 2>&1
    else
        cp -r "$seeds/." "$scratch/$name/"
        # Short inputs while fuzzing: a long seed would otherwise set the length of every
        # mutation and slow the run down many times; the seeds themselves were replayed whole.
        "$binary" "${common[@]}" -max_len=4096 -max_total_time="$seconds" \
            -print_final_stats=1 "$scratch/$name" >"$log" 2>&1
    fi
}

report() {
    local name="$1" mode="$2" status="$3"
    local log="$scratch/$name.$mode.log"
    if [[ "$status" == 0 ]]; then
        echo "ci-fuzz: $name $mode: ok ($(grep -Eo '^#[0-9]+' "$log" | tail -1 | tr -d '#') runs)"
    else
        echo "ci-fuzz: $name $mode: FAILED (status $status)"
        tail -n 60 "$log"
        echo "ci-fuzz: inputs that failed are in $artifacts/$name/"
    fi
}

failed=0
echo "ci-fuzz: replaying the seed corpora"
for name in "${targets[@]}"; do
    status=0
    run "$name" replay || status=$?
    report "$name" replay "$status"
    ((status == 0)) || failed=1
done

if ((seconds > 0 && failed == 0)); then
    echo "ci-fuzz: fuzzing each target for ${seconds} s, $jobs at a time"
    declare -A pids=()
    for name in "${targets[@]}"; do
        while (($(jobs -rp | wc -l) >= jobs)); do
            wait -n || true
        done
        run "$name" fuzz &
        pids[$name]=$!
    done
    for name in "${targets[@]}"; do
        status=0
        wait "${pids[$name]}" || status=$?
        report "$name" fuzz "$status"
        ((status == 0)) || failed=1
    done
fi

if ((failed)); then
    echo "ci-fuzz: FAILED"
    exit 1
fi
echo "ci-fuzz: all targets passed"
