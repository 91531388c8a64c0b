#!/usr/bin/env bash
# The Windows programs run whole under Wine. Arguments: the emulator, a work folder (made
# afresh), quill.exe, hatchway.exe, relaypad.exe, the stand-in installer, the raw starter,
# the Ctrl+C helper, the example script, and the host build's quill (optional: when it exists, quill.exe's outputs must equal its
# outputs byte for byte).
set -uo pipefail
wine=$1 work=$2 quill=$3 hatchway=$4 relaypad=$5 standin=$6 rawstart=$7 quithelper=$8
example=$9 hostquill=${10:-}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check_eq() { # what expected actual
    if [[ "$2" != "$3" ]]; then fail "$1: expected [$2], got [$3]"; fi
}
same_file() { # what a b
    if ! cmp -s "$2" "$3"; then fail "$1: $2 and $3 differ"; fi
}
# A Windows path for a path under this folder (Wine's Z: drive is the root).
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
run() { "$wine" "$@"; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# quill: the example script through import and export, an archive through pack and extract.
cp "$example" example.txt
head -c 70000 /dev/urandom > payload.bin
cat example.txt example.txt example.txt >> payload.bin
run "$quill" import example.txt example.inf || fail "quill import"
run "$quill" export example.inf back.txt || fail "quill export"
same_file "import/export round trip" example.txt back.txt
run "$quill" arcv pack --compress payload.bin payload.arv || fail "quill arcv pack"
run "$quill" arcv extract payload.arv payload.out || fail "quill arcv extract"
same_file "pack/extract round trip" payload.bin payload.out
if [[ -n "$hostquill" && -x "$hostquill" ]]; then
    "$hostquill" import example.txt host.inf && same_file "import as the host build" host.inf example.inf
    "$hostquill" arcv pack --compress payload.bin host.arv &&
        same_file "arcv pack as the host build" host.arv payload.arv
    "$hostquill" arcv extract payload.arv host.out && same_file "host extract of the .exe's archive" payload.bin host.out
else
    echo "note: no host build of quill at '$hostquill'; outputs compared by round trip only"
fi
message=$(run "$quill" export missing.inf out.txt 2>&1); status=$?
check_eq "quill export of a missing file: status" 1 "$status"
[[ "$message" == *"missing.inf"* ]] || fail "quill names the missing file: $message"

# hatchway on a distribution disk.
mkdir -p "disk one" tmp
cp "$hatchway" "disk one/SETUP.EXE"
cp example.inf "disk one/SETUP.INF"
run "$quill" arcv pack --compress "$standin" "disk one/INSTALL.BIN" >"$work/discarded.out" || fail "pack installer"
head -c 3000 /dev/urandom > orv3d.dll
run "$quill" arcv pack orv3d.dll "disk one/ORV3D.BIN" >"$work/discarded.out" || fail "pack library"
temp_root=$(dirname "$(run cmd.exe /c echo %TEMP% | tr -d '\r')")
tempdir="$WINEPREFIX/drive_c/${temp_root#C:\\}"
tempdir="${tempdir//\\//}/Temp"
leftovers() { find "$WINEPREFIX/drive_c" -maxdepth 7 -name 'tarnwell-*' 2>"$work/discarded.out" | wc -l; }
before=$(leftovers)
log="$work/standin.log"
setup=$(winpath "disk one/SETUP.EXE")
script="/I:\"$(winpath "disk one")\\SETUP.INF\"" # quoted: the disk's path has a blank
# The installer's command line: its temporary path, /I: and the script path, one space, and
# the launcher's own command-line tail exactly as the launcher received it.
installer_line() { # what expected-tail
    local line
    if [[ ! -f "$log" ]]; then
        fail "$1: the stand-in installer did not run"
        return
    fi
    line=$(sed -n 1p "$log" | tr -d '\r')
    rm -f "$log"
    case "$line" in
    *"tarnwell-"*"INS"*" $script $2") ;;
    *) fail "$1: installer command line [$line], wanted [<temp>\\tarnwell-*\\INS* $script $2]" ;;
    esac
}
# Started by Wine with separate arguments: the tail is the line Wine made of them.
QS_STANDIN_LOG=$(winpath "$log") run "disk one/SETUP.EXE" tail1 "tail two"; status=$?
check_eq "hatchway exit status" 0 "$status"
installer_line "arguments from Wine" 'tail1 "tail two"'
# Started with one line of the caller's own making: every blank and quote passes on as it was.
for tail in '' '/X' 'tail1   "two  blanks"\"q  ' $'a\tb'; do
    if [[ -n "$tail" ]]; then line="\"$setup\" $tail"; else line="\"$setup\""; fi
    QS_STANDIN_LOG=$(winpath "$log") QS_RAW_COMMAND_LINE=$line run "$rawstart"; status=$?
    check_eq "hatchway exit status for tail [$tail]" 0 "$status"
    installer_line "raw tail [$tail]" "$tail"
done
check_eq "temporary folders left behind" "$before" "$(leftovers)"

mv "disk one/INSTALL.BIN" saved.bin
message=$(run "disk one/SETUP.EXE" 2>&1); status=$?
check_eq "hatchway without INSTALL.BIN: status" 1 "$status"
[[ "$message" == *"Unable to access file"*"INSTALL.BIN"* ]] || fail "missing archive message: $message"
head -c 200 saved.bin > "disk one/INSTALL.BIN"
message=$(run "disk one/SETUP.EXE" 2>&1); status=$?
check_eq "hatchway with a damaged INSTALL.BIN: status" 1 "$status"
[[ "$message" == *"Unable to start installer"* ]] || fail "damaged archive message: $message"
check_eq "temporary folders left behind after failures" "$before" "$(leftovers)"

# relaypad: store a command, show it, start it; a stored program stores again.
cp "$relaypad" relay.exe
run relay.exe '/S:cmd /c echo hello' || fail "relaypad store"
shown=$(run relay.exe /S 2>&1 >"$work/discarded.out" | tr -d '\r')
[[ "$shown" == *'"cmd /c echo hello"'* ]] || fail "relaypad /S shows: $shown"
started=$(run relay.exe /SETUP 2>&1 | tr -d '\r')
sleep 1
# A copy an earlier store had to leave aside goes at the next start.
echo old > .relay.exe.qs-old-planted
for n in 2 3; do
    run relay.exe "/S:cmd /c echo store $n" || fail "relaypad store $n"
    shown=$(run relay.exe /S 2>&1 >"$work/discarded.out" | tr -d '\r')
    [[ "$shown" == *"\"cmd /c echo store $n\""* ]] || fail "relaypad store $n shows: $shown"
done
ls -a | grep -q 'qs-old-' && fail "relaypad left a set-aside copy: $(ls -a | grep qs-old-)"
echo "relaypad /SETUP said: $started"

# Ctrl+C while a started program runs ends the wait, and the launcher notes the request. The
# helper sends it in a console of its own.
out=$(run "$quithelper" launcher ignore again | tr -d '\r')
check_eq "Ctrl+C while a program that ignores it runs, then a wait of its own" \
    "run=-1 caught=2 again=0" "$out"
# Which the wait sees first, the child's end or the request, is the system's choice: both end it.
out=$(run "$quithelper" launcher default | tr -d '\r')
[[ "$out" == "run=0 caught=2" || "$out" == "run=-1 caught=2" ]] ||
    fail "Ctrl+C that ends the started program too: expected [run=0 or -1, caught=2], got [$out]"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all Windows program checks passed"
