#!/usr/bin/env bash
# The Windows programs run whole under Wine. Arguments: the emulator, a work folder (made
# afresh), quill.exe, hatchway.exe, relaypad.exe, the stand-in installer, the raw starter,
# the Ctrl+C helper, the example script, the host build's quill (optional: when it exists,
# quill.exe's outputs must equal its outputs byte for byte) and the example product tree the
# host build assembles (optional: laid out onto 360K disks with hatchway.exe).
set -uo pipefail
wine=$1 work=$2 quill=$3 hatchway=$4 relaypad=$5 standin=$6 rawstart=$7 quithelper=$8
example=$9 hostquill=${10:-} product=${11:-}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check_eq() { # what expected actual
    if [[ "$2" != "$3" ]]; then fail "$1: expected [$2], got [$3]"; fi
}
same_file() { # what a b
    if ! cmp -s "$2" "$3"; then fail "$1: $2 and $3 differ"; fi
}
# The Windows path of a path here (Wine's Z: drive is the root).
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

# The programs' kinds: the launchers are GUI programs (no console window on a double-click),
# quill a console program; the launchers fit on the disks they start from.
subsystem() { x86_64-w64-mingw32-objdump -p "$1" 2>"$work/discarded.out" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*//p'; }
if command -v x86_64-w64-mingw32-objdump >"$work/discarded.out"; then
    check_eq "hatchway.exe subsystem" "(Windows GUI)" "$(subsystem "$hatchway")"
    check_eq "relaypad.exe subsystem" "(Windows GUI)" "$(subsystem "$relaypad")"
    check_eq "quill.exe subsystem" "(Windows CUI)" "$(subsystem "$quill")"
fi
for program in "$hatchway" "$relaypad"; do
    size=$(stat -c %s "$program")
    ((size < 200 * 1024)) || fail "$(basename "$program") is $size bytes, not under 200 KB"
done

# quill's help the Windows way, and command names in any case.
for help in '/?' '-?' '/help' '/HELP'; do
    out=$(run "$quill" "$help" 2>&1); status=$?
    check_eq "quill $help: status" 0 "$status"
    [[ "$out" == *"quill import"* ]] || fail "quill $help prints the commands: $out"
done
run "$quill" IMPORT example.txt upper.inf && same_file "IMPORT in capitals" example.inf upper.inf ||
    fail "quill IMPORT"
run "$quill" Arcv Info example.inf >"$work/discarded.out" 2>&1 && fail "quill Arcv Info of a script succeeds"
run "$quill" Arcv Info payload.arv >"$work/arcv-info.out" || fail "quill Arcv Info"

# Names outside the code page reach quill whole, in both directions.
cp example.txt 'café 日本.txt'
run "$quill" import 'café 日本.txt' 'café 日本.inf' || fail "quill import of a Unicode name"
same_file "Unicode names" example.inf 'café 日本.inf'
# A path longer than the old limit of 260 characters.
deep=$(printf 'folder-%02d/' $(seq 1 30))
mkdir -p "$deep"
run "$quill" import example.txt "$deep/example.inf" || fail "quill import into a path of ${#PWD}+${#deep} characters"
same_file "a long path" example.inf "$deep/example.inf"

# A disk named by its drive alone goes by its volume label. Wine keeps a drive's label in
# .windows-label at its root; the drive is made in a Wine prefix of this test's own, so that no
# other test sees it.
mkdir -p floppy/samples && cp example.txt floppy/samples/notes.txt
printf 'INKDISK1' > floppy/.windows-label
(
    export WINEPREFIX="$work/label-prefix"
    before=$failures
    run cmd.exe /c echo >"$work/discarded.out" 2>&1 # makes the prefix
    ln -s "$work/floppy" "$WINEPREFIX/dosdevices/q:"
    labelled=no
    for _ in 1 2 3; do # Wine's mount manager may take a moment to see a new drive
        if run cmd.exe /c vol q: 2>"$work/discarded.out" | grep -q INKDISK1; then
            labelled=yes
            break
        fi
        sleep 1
    done
    if [[ $labelled == no ]]; then
        echo "note: this Wine shows no label for drive Q:; the scan by label is not tried"
        exit 0
    fi
    # The drive alone, and the drive with the long-path prefix, give the label.
    for drive in 'Q:' 'q:\' '\\?\Q:\'; do
        run "$quill" scan --disk "$drive" --text -o labelled.txt >"$work/scan.out" 2>&1 ||
            fail "quill scan --disk $drive: $(cat "$work/scan.out")"
        grep -q '^0=INKDISK1' labelled.txt || fail "quill scan --disk $drive takes the volume label: $(cat labelled.txt)"
    done
    # The long-path prefix names the same drive for a disk given with its label, and for verify.
    run "$quill" scan --disk 'DISK1=Q:\' --text -o plain.txt >"$work/discarded.out" 2>&1 || fail "quill scan Q:\\"
    run "$quill" scan --disk 'DISK1=\\?\Q:\' --text -o prefixed.txt >"$work/scan.out" 2>&1 ||
        fail "quill scan --disk DISK1=\\\\?\\Q:\\: $(cat "$work/scan.out")"
    same_file "a scan of \\\\?\\Q:\\ as of Q:\\" plain.txt prefixed.txt
    check_eq "quill verify of \\\\?\\Q:\\ as of Q:\\" "$(run "$quill" verify plain.txt 'Q:\' 2>&1)" \
        "$(run "$quill" verify plain.txt '\\?\Q:\' 2>&1)"
    "$(dirname "$wine")/wineserver" -k 2>"$work/discarded.out" || true
    ((failures == before))
) || fail "the drive label checks"

# Folders named with the long-path prefix scan and verify as the same folders named plainly,
# with or without a separator at the end.
mkdir -p disks/one/sub && cp example.txt disks/one/readme.txt && cp example.txt disks/one/sub/x.txt
run "$quill" scan --disk "ONE=$(winpath disks/one)" --text -o plain-one.txt >"$work/discarded.out" 2>&1 ||
    fail "quill scan of a folder"
verified=$(run "$quill" verify plain-one.txt "$(winpath disks/one)" 2>&1)
for folder in "\\\\?\\$(winpath disks/one)" "\\\\?\\$(winpath disks/one)\\"; do
    run "$quill" scan --disk "ONE=$folder" --text -o prefixed-one.txt >"$work/scan.out" 2>&1 ||
        fail "quill scan --disk ONE=$folder: $(cat "$work/scan.out")"
    same_file "a scan of $folder" plain-one.txt prefixed-one.txt
    check_eq "quill verify of $folder" "$verified" "$(run "$quill" verify plain-one.txt "$folder" 2>&1)"
done

# Messages and printed plans name paths as Windows users write them: backslashes only, whatever
# separator a path was given with.
no_slash() { # what text
    [[ "$2" != *"/"* ]] || fail "$1 names a path with a slash: [$2]"
}
out=$(run "$quill" export sub/dir/missing.inf out.txt 2>&1 | tr -d '\r')
check_eq "a missing file named with slashes" 'quill export: sub\dir\missing.inf: path not found' "$out"
out=$(run "$quill" scan --disk "ONE=Z:$work/disks/none" --text -o bad.txt 2>&1 | tr -d '\r')
[[ "$out" == *"$(winpath disks/none): path not found"* ]] || fail "a missing disk of a scan: $out"
no_slash "a missing disk of a scan" "$out"
rm -f disks/one/sub/x.txt
out=$(run "$quill" verify plain-one.txt "Z:$work/disks/one/" 2>&1 | tr -d '\r')
[[ "$out" == *'sub\x.txt: missing'* ]] || fail "a missing file of verify: $out"
no_slash "verify's problems" "$out"
if [[ -n "$product" && -d "$product" ]]; then
    cp "$example" plan.txt
    out=$(run "$quill" layout --dry-run plan.txt "Z:$product" planned 2>&1 | tr -d '\r')
    [[ "$out" == *'system\inkctl.dl_'* ]] || fail "the plan names files below folders: $out"
    no_slash "the printed plan" "$out"
    out=$(run "$quill" layout plan.txt "Z:$product" "Z:$product/out" 2>&1 | tr -d '\r')
    check_eq "an output inside the source" \
        "quill layout: $(winpath "$product/out"): lies inside the source $(winpath "$product"), so the next layout would pack this one; choose an OUTPUT outside it" \
        "$out"
fi

# arcv pack stores the file's name, whichever separator its path uses.
run "$quill" arcv pack "$(winpath payload.bin)" absolute.arv >"$work/discarded.out" || fail "arcv pack of a full path"
check_eq "arcv pack of a full path stores the name" "name: payload.bin" \
    "$(run "$quill" arcv info absolute.arv | tr -d '\r' | grep '^name:')"
# Hidden and system are read when packing and kept when extracting. Wine keeps a file's DOS
# attributes in the user.DOSATTRIB extended attribute; where it does not write them itself, the
# packed file is given them directly, and the extraction is checked only where Wine keeps them.
cp example.txt hidden.txt
cp example.txt probe.txt
chmod a-w hidden.txt
python3 -c 'import os, sys; os.setxattr(sys.argv[1], "user.DOSATTRIB", b"0x26")' hidden.txt ||
    run cmd.exe /c attrib +h +s "$(winpath hidden.txt)" >"$work/discarded.out" 2>&1
run "$quill" arcv pack hidden.txt hidden.arv >"$work/discarded.out" || fail "arcv pack of a hidden file"
check_eq "attributes of a hidden system read-only file" "attributes: 0x27" \
    "$(run "$quill" arcv info hidden.arv | tr -d '\r' | grep '^attributes:')"
run cmd.exe /c attrib +h "$(winpath probe.txt)" >"$work/discarded.out" 2>&1
probe=$(run cmd.exe /c attrib "$(winpath probe.txt)" | tr -d '\r')
if [[ "${probe%%Z:*}" == *H* ]]; then
    run "$quill" arcv extract hidden.arv hidden.out >"$work/discarded.out" || fail "arcv extract of a hidden file"
    shown=$(run cmd.exe /c attrib "$(winpath hidden.out)" | tr -d '\r')
    [[ "${shown%%Z:*}" == *H* && "${shown%%Z:*}" == *S* && "${shown%%Z:*}" == *R* ]] ||
        fail "extraction keeps hidden, system and read-only: [$shown]"
else
    echo "note: this Wine keeps no hidden attribute of its own; extraction's attributes not checked"
fi
# Wine itself reports names beginning with a dot as hidden unless told to show them.
run reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >"$work/discarded.out" 2>&1
cp example.txt .dotted
run "$quill" arcv pack .dotted dotted.arv >"$work/discarded.out" || fail "arcv pack of a dotted name"
check_eq "a name beginning with a dot is not hidden here" "attributes: 0x20" \
    "$(run "$quill" arcv info dotted.arv | tr -d '\r' | grep '^attributes:')"

# hatchway on a distribution disk.
mkdir -p "disk one" tmp
cp "$hatchway" "disk one/SETUP.EXE"
cp example.inf "disk one/SETUP.INF"
run "$quill" arcv pack --compress "$standin" "disk one/INSTALL.BIN" >"$work/discarded.out" || fail "pack installer"
head -c 3000 /dev/urandom > orv3d.dll
run "$quill" arcv pack orv3d.dll "disk one/ORV3D.BIN" >"$work/discarded.out" || fail "pack library"
wintemp=$(run cmd.exe /c echo %TEMP% | tr -d '\r')
wintemp=${wintemp%\\}
leftovers() { find "$WINEPREFIX/drive_c" -maxdepth 7 -name 'tarnwell-*' 2>"$work/discarded.out" | wc -l; }
before=$(leftovers)
log="$work/standin.log"
setup=$(winpath "disk one/SETUP.EXE")
# The installer's command line, byte for byte: its temporary path, " /I:", the script path as it
# is (a blank in it included), one space, and the launcher's own command-line tail exactly as the
# launcher received it.
installer_line() { # what script-path expected-tail
    local line
    if [[ ! -f "$log" ]]; then
        fail "$1: the stand-in installer did not run"
        return
    fi
    line=$(sed -n 1p "$log" | tr -d '\r')
    rm -f "$log"
    case "$line" in
    "$wintemp\\tarnwell-"??????"\\INS"??????".TMP /I:$2 $3") ;;
    *) fail "$1: installer command line [$line], wanted [$wintemp\\tarnwell-??????\\INS??????.TMP /I:$2 $3]" ;;
    esac
}
script="$(winpath "disk one")\\SETUP.INF"
# Started by Wine with separate arguments: the tail is the line Wine made of them.
QS_STANDIN_LOG=$(winpath "$log") run "disk one/SETUP.EXE" tail1 "tail two"; status=$?
check_eq "hatchway exit status" 0 "$status"
installer_line "arguments from Wine" "$script" 'tail1 "tail two"'
# Started with one line of the caller's own making: every blank and quote passes on as it was.
for tail in '' '/X' 'tail1   "two  blanks"\"q  ' $'a\tb'; do
    if [[ -n "$tail" ]]; then line="\"$setup\" $tail"; else line="\"$setup\""; fi
    QS_STANDIN_LOG=$(winpath "$log") QS_RAW_COMMAND_LINE=$line run "$rawstart"; status=$?
    check_eq "hatchway exit status for tail [$tail]" 0 "$status"
    installer_line "raw tail [$tail]" "$script" "$tail"
done
# The launcher's folder is its program file's, whatever the starter wrote as its name, and
# whatever another SETUP.EXE on the search path.
mkdir -p decoy && cp "$hatchway" decoy/SETUP.EXE
for first in 'SETUP.EXE' 'C:\windows\notepad.exe' '"Z:\no such folder\SETUP.EXE"'; do
    PATH="$work/decoy:$PATH" QS_STANDIN_LOG=$(winpath "$log") QS_RAW_PROGRAM=$setup \
        QS_RAW_COMMAND_LINE="$first /X" run "$rawstart"; status=$?
    check_eq "hatchway started as [$first]: status" 0 "$status"
    installer_line "started as [$first]" "$script" "/X"
done
# A disk folder whose name the ANSI code page cannot hold.
mkdir -p 'dïsk 日本' && cp "disk one/"* 'dïsk 日本/'
QS_STANDIN_LOG=$(winpath "$log") run 'dïsk 日本/SETUP.EXE' /Y; status=$?
check_eq "hatchway on a Unicode folder: status" 0 "$status"
installer_line "Unicode folder" "$(winpath 'dïsk 日本')\\SETUP.INF" "/Y"
# The installer's own failure is the launcher's.
QS_STANDIN_EXIT=3 QS_STANDIN_LOG=$(winpath "$log") run "disk one/SETUP.EXE"; status=$?
check_eq "hatchway passes on the installer's exit status" 3 "$status"
rm -f "$log"
check_eq "temporary folders left behind" "$before" "$(leftovers)"

mv "disk one/INSTALL.BIN" saved.bin
message=$(run "disk one/SETUP.EXE" 2>&1); status=$?
check_eq "hatchway without INSTALL.BIN: status" 1 "$status"
check_eq "hatchway without INSTALL.BIN: message" \
    "Tarnwell: Unable to access file \"$(winpath "disk one")\\INSTALL.BIN\"." "$(tr -d '\r' <<<"$message")"
head -c 200 saved.bin > "disk one/INSTALL.BIN"
message=$(run "disk one/SETUP.EXE" 2>&1); status=$?
check_eq "hatchway with a damaged INSTALL.BIN: status" 1 "$status"
[[ "$message" == *"Unable to start installer"* ]] || fail "damaged archive message: $message"
echo "no program" > notaprogram.txt
run "$quill" arcv pack notaprogram.txt "disk one/INSTALL.BIN" >"$work/discarded.out" || fail "pack a text"
message=$(run "disk one/SETUP.EXE" 2>&1); status=$?
check_eq "hatchway with an installer that cannot start: status" 1 "$status"
check_eq "hatchway with an installer that cannot start: message" \
    "Tarnwell: Unable to start installer.  DOS error #11." "$(tr -d '\r' <<<"$message")"
mv saved.bin "disk one/INSTALL.BIN"
check_eq "temporary folders left behind after failures" "$before" "$(leftovers)"

# relaypad: store a command, show it, start it; a stored program stores again.
cp "$relaypad" relay.exe
run relay.exe '/S:cmd /c echo hello' || fail "relaypad store"
shown=$(run relay.exe /S 2>&1 >"$work/discarded.out" | tr -d '\r')
check_eq "relaypad /S shows" 'Relaypad: Current path = "cmd /c echo hello"' "$shown"
started=$(run relay.exe /SETUP 2>&1 | tr -d '\r')
sleep 1
# The running program cannot be replaced in place: a store sets it aside under a scratch name,
# which the next start removes, even one that only shows the command.
echo old > .relay.exe.qs-old-planted
run relay.exe /S >"$work/discarded.out" 2>&1
[[ -e .relay.exe.qs-old-planted ]] && fail "relaypad's next start left the earlier set-aside copy"
for n in 2 3; do
    run relay.exe "/S:cmd /c echo store $n" || fail "relaypad store $n"
    shown=$(run relay.exe /S 2>&1 >"$work/discarded.out" | tr -d '\r')
    [[ "$shown" == *"\"cmd /c echo store $n\""* ]] || fail "relaypad store $n shows: $shown"
    ls -a | grep -q 'qs-old-' && fail "relaypad store $n: its set-aside copy outlived the next start: $(ls -a | grep qs-old-)"
done
echo "relaypad /SETUP said: $started"
# Its own line is split by the kit's tokenizer; started by a name in other letters, storing
# keeps the program's own name.
relay=$(winpath relay.exe)
RELAY=${relay%relay.exe}RELAY.EXE
mkdir -p "prog dir" && cp "$standin" "prog dir/inst.exe"
inst=$(winpath "prog dir/inst.exe")
relaypad_line() { # what line expected-shown
    QS_RAW_COMMAND_LINE="$2" run "$rawstart" 2>"$work/relay.err"; status=$?
    check_eq "$1: status" 0 "$status"
    shown=$(run relay.exe /S 2>&1 >"$work/discarded.out" | tr -d '\r')
    check_eq "$1: stored" "Relaypad: Current path = \"$3\"" "$shown"
}
relaypad_line "a quoted store ending in a backslash" \
    "\"$RELAY\" \"/S:C:\\Program Files\\App\\\" /q" 'C:\Program Files\App\'
relaypad_line "an unquoted path with a blank" "\"$RELAY\" \"/S:$inst /N\"" "$inst /N"
check_eq "relaypad keeps its own name" "relay.exe" "$(ls | grep -i '^relay\.exe$')"
ls -a | grep -q 'qs-old-' && fail "relaypad left a set-aside copy: $(ls -a | grep qs-old-)"
QS_STANDIN_LOG=$(winpath "$log") run relay.exe; status=$?
check_eq "relaypad start: status" 0 "$status"
for _ in $(seq 50); do [[ -s "$log" ]] && break; sleep 0.2; done
# Wine puts the program it found between quotes; Windows passes the line on as written.
seen=$(sed -n 1p "$log" | tr -d '\r')
[[ "$seen" == "$inst /N" || "$seen" == "\"$inst\" /N" ]] ||
    fail "relaypad starts its command as the start service did: got [$seen]"
rm -f "$log"
long=$(printf 'x%.0s' $(seq 300))
message=$(run relay.exe "/S:$long" 2>&1); status=$?
check_eq "relaypad refuses a command longer than 255 characters" 1 "$status"
[[ "$message" == *"300 characters long"* ]] || fail "relaypad long command message: $message"

# The example product laid out onto 360K disks with the Windows launcher.
if [[ -n "$product" && -d "$product" ]]; then
    cp "$example" layout.txt
    run "$quill" layout layout.txt "$(winpath "$product")" layout --launcher "$hatchway" \
        --disk-size 360K >"$work/layout.out" 2>&1 || fail "layout onto 360K disks: $(cat "$work/layout.out")"
    launchers=$(find layout/disk1 -maxdepth 1 -type f -exec cmp -s "$hatchway" {} \; -print | wc -l)
    check_eq "hatchway.exe on disk 1 of a 360K layout" 1 "$launchers"
else
    echo "note: no example product at '$product'; the 360K layout is not tried"
fi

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
