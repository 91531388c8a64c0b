#!/usr/bin/env bash
# Runs the Linux build of quill and quill.exe under Wine on the same inputs and compares what
# they give: standard output, standard error, exit status and every file written. Each case is
# counted as "same" (byte for byte), "same but the separators" (the outputs equal once every
# backslash is read as a slash, and a path written in Wine's form as the Linux path: the
# Windows program names paths the way Windows users write them) or "differs" (listed in full).
#
#   bash scripts/compare-windows.sh [HOST-QUILL [QUILL.EXE [WORK]]]
#
# Defaults: build/release/tools/quill, build/windows/tools/quill.exe and a fresh folder under
# build/windows. Needs the release build (for the example disks and product too) and the
# windows build; Wine runs in the windows build's own prefix. Exit status 1 when a case differs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$(realpath "${1:-$root/build/release/tools/quill}")
exe=$(realpath "${2:-$root/build/windows/tools/quill.exe}")
work=$(realpath -m "${3:-$root/build/windows/compare}")
examples=$root/build/release/examples
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$root/build/windows/wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml="
for need in "$host" "$exe" "$examples/product"; do
    [[ -e "$need" ]] || { echo "compare-windows: $need is missing (build release and windows first)" >&2; exit 2; }
done
rm -rf "$work" && mkdir -p "$work/in" || exit 1
cd "$work" || exit 1
: >empty
# One Wine server for the whole run: each start is then quick.
"$(dirname "$wine")/wineserver" -p 60 >server.log 2>&1 || true
# The inputs, the same for both programs: every script and archive of the tests and the
# examples, the fuzzers' seeds, the example disks and their product.
for f in "$root"/tests/data/*/* "$root"/examples/example.txt "$root"/fuzz/corpus/*/*; do
    [[ -f "$f" ]] || continue
    name=$(basename "$(dirname "$f")")-$(basename "$f")
    cp "$f" "in/$name"
done
cp -r "$examples/disk1" "$examples/disk2" "$examples/product" in/
head -c 50000 /dev/urandom >in/random.bin
cat in/*.txt in/*.inf >in/texts.bin
mkdir linux windows && cp -a in linux/ && mv in windows/

same=0 spelled=0 differs=0
differing=()
winpath() { local p=$1; echo "Z:${p//\//\\}"; }

# Compares the results of case NAME in linux/ and windows/: NAME.out, NAME.err, NAME.rc and
# every file or folder named NAME.*.
compare() {
    local name=$1 result=same file
    for file in $(cd linux && find . -path "./$name.*" -o -path "./$name.*/*" | sort); do
        if [[ -d "linux/$file" ]]; then
            [[ -d "windows/$file" ]] || result=differs
            continue
        fi
        if cmp -s "linux/$file" "windows/$file"; then
            continue
        fi
        if [[ -f "windows/$file" ]] &&
            cmp -s <(tr '\\' '/' <"linux/$file" | sed "s#$work/linux#WORK#g; s#\.\./linux/#../HOST/#g") \
                <(tr '\\' '/' <"windows/$file" |
                    sed "s#//?/Z:$work/windows#WORK#g; s#Z:$work/windows#WORK#g; s#\.\./windows/#../HOST/#g"); then
            [[ $result == same ]] && result=spelled
        else
            result=differs
        fi
    done
    # A file only the Windows program wrote differs too.
    for file in $(cd windows && find . -path "./$name.*" -type f | sort); do
        [[ -e "linux/$file" ]] || result=differs
    done
    case $result in
    same) same=$((same + 1)) ;;
    spelled) spelled=$((spelled + 1)) ;;
    differs)
        differs=$((differs + 1))
        differing+=("$name")
        ;;
    esac
}

# run NAME ARG... : both programs with the same arguments, in their own folders.
run() {
    local name=$1
    shift
    (cd linux && "$host" "$@" >"$name.out" 2>"$name.err"; echo $? >"$name.rc")
    (cd windows && "$wine" "$exe" "$@" >"$name.out" 2>"$name.err" <"$work/empty"; echo $? >"$name.rc")
    compare "$name"
}
# paired NAME COUNT LINUX-ARG... WINDOWS-ARG... : the same call, with paths in each host's form.
paired() {
    local name=$1 count=$2
    shift 2
    local linuxArgs=("${@:1:count}") windowsArgs=("${@:count+1}")
    (cd linux && "$host" "${linuxArgs[@]}" >"$name.out" 2>"$name.err"; echo $? >"$name.rc")
    (cd windows && "$wine" "$exe" "${windowsArgs[@]}" >"$name.out" 2>"$name.err" <"$work/empty"
        echo $? >"$name.rc")
    compare "$name"
}

n=0
# Scripts: import, export, inf2 pack and unpack, check of every script.
for f in linux/in/*; do
    [[ -f "$f" ]] || continue
    base=$(basename "$f")
    n=$((n + 1))
    run "script$n-import" import "in/$base" "script$n-import.inf"
    run "script$n-export" export "in/$base" "script$n-export.txt"
    run "script$n-check" check "in/$base"
    run "script$n-inf2" inf2 pack "in/$base" "script$n-inf2.inf"
    run "script$n-unpack" inf2 unpack "in/$base" "script$n-unpack.txt"
done
# Codec streams and archives: every input encoded, decoded, packed, listed and extracted.
for f in linux/in/*; do
    [[ -f "$f" ]] || continue
    base=$(basename "$f")
    n=$((n + 1))
    run "codec$n-encode" lzhuf encode "in/$base" "codec$n-encode.lz"
    run "codec$n-decode" lzhuf decode "in/$base" "codec$n-decode.bin"
    run "archive$n-pack" arcv pack --compress "in/$base" "archive$n-pack.arv"
    run "archive$n-info" arcv info "in/$base"
    run "archive$n-extract" arcv extract "in/$base" "archive$n-extract.bin"
done
run archive-volumes arcv pack --compress --volume-size 20000 in/random.bin archive-volumes.arv
run archive-joined arcv extract --next in/archive-split.arv.2 --next in/archive-split.arv.3 \
    in/archive-split.arv archive-joined.bin
# Scans of the example disks, a layout of the example product, a verify of its disks.
run scan-disks scan --disk DISK1=in/disk1 --disk DISK2=in/disk2 --text -o scan-disks.txt
run scan-from scan --from in/examples-example.txt --disk DISK1=in/disk1 --disk DISK2=in/disk2 \
    -o scan-from.inf
run layout-plan layout --dry-run --disk-size 360K in/examples-example.txt in/product layout-plan.d
run layout-disks layout --disk-size 720K in/examples-example.txt in/product layout-disks.d
run verify-disks verify in/disk1/install.inf in/disk1 in/disk2
# Error messages.
run error-missing export in/none.inf error-missing.txt
run error-usage import
run error-unknown frobnicate
run error-option layout --disk-size 9K a b c
run error-scan-label scan --disk =in/disk1 -o error-scan-label.inf
run error-not-archive arcv info in/examples-example.txt
run error-folder import in error-folder.inf
run error-verify verify in/examples-example.txt in/disk2
run error-layout-inside layout in/examples-example.txt in/product in/product/out
# Path forms: the Linux path against Z:\, Z:/, \\?\Z:\ and ..\ on Windows.
for form in backslash slash long parent; do
    l=$work/linux/in/disk1
    case $form in
    backslash) w=$(winpath "$work/windows/in/disk1") ;;
    slash) w=Z:$work/windows/in/disk1 ;;
    long) w=\\\\?\\$(winpath "$work/windows/in/disk1") ;;
    parent) l=../linux/in/disk1 w=..\\windows\\in\\disk1 ;;
    esac
    paired "form-$form-scan" 6 scan --disk "DISK1=$l" --text -o "form-$form-scan.txt" \
        scan --disk "DISK1=$w" --text -o "form-$form-scan.txt"
    paired "form-$form-verify" 3 verify in/disk1/install.inf "$l" \
        verify in/disk1/install.inf "$w"
    paired "form-$form-import" 3 import "$l/install.inf" "form-$form-import.inf" \
        import "$w\\install.inf" "form-$form-import.inf"
    paired "form-$form-missing" 3 export "$l/none.inf" "form-$form-missing.txt" \
        export "$w\\none.inf" "form-$form-missing.txt"
done

echo "cases: $((same + spelled + differs)); same: $same; same but the separators: $spelled; differs: $differs"
for name in "${differing[@]}"; do
    echo "differs: $name"
    for part in out err rc; do
        if ! cmp -s "linux/$name.$part" "windows/$name.$part"; then
            echo "  $part (Linux, then Windows):"
            sed 's/^/    | /' "linux/$name.$part"
            sed 's/^/    | /' "windows/$name.$part"
        fi
    done
done
((differs == 0))
