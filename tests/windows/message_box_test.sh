#!/usr/bin/env bash
# The launchers started as a double-click starts them, on a private X display: their messages
# are boxes with the right captions, and answering a box ends the program with its status.
# Arguments: the emulator, a work folder (made afresh), hatchway.exe, relaypad.exe. Needs
# xvfb-run and xdotool; without them the test is skipped (status 77).
set -uo pipefail
wine=$1 work=$2 hatchway=$3 relaypad=$4
if ! command -v xvfb-run >"$work.probe" 2>&1 || ! command -v xdotool >"$work.probe" 2>&1; then
    rm -f "$work.probe"
    echo "skipped: needs xvfb-run and xdotool"
    exit 77
fi
rm -f "$work.probe"
if [[ -z "${QS_ON_PRIVATE_DISPLAY:-}" ]]; then
    QS_ON_PRIVATE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check_eq() { # what expected actual
    if [[ "$2" != "$3" ]]; then fail "$1: expected [$2], got [$3]"; fi
}
rm -rf "$work" && mkdir -p "$work/disk" && cd "$work" || exit 1
# A prefix of its own: the windows of a prefix whose programs started without a display (the
# other tests) would go to that display-less desktop.
export WINEPREFIX="$work/prefix"
wineserver=$(dirname "$wine")/wineserver
[[ -x "$wineserver" ]] || wineserver=wineserver
trap '"$wineserver" -k 2>"$work/wineserver.err"' EXIT
"$wine" cmd.exe /c exit 0 >"$work/prefix.out" 2>&1 || { echo "cannot make a Wine prefix" >&2; exit 1; }
winpath() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

# Starts a program the way Explorer does (no console, no standard streams of ours), waits for
# the box captioned `caption`, answers it with Enter and gives the program's exit status.
answer_box() { # what caption program [arguments...]
    local what=$1 caption=$2 window status
    shift 2
    "$wine" start /wait /unix "$@" >"$work/start.out" 2>"$work/start.err" &
    local started=$!
    window=$(timeout 120 xdotool search --sync --onlyvisible --name "^${caption}\$" | head -1)
    if [[ -z "$window" ]]; then
        fail "$what: no box captioned [$caption] appeared"
        kill "$started" 2>"$work/kill.err"
        wait "$started"
        return
    fi
    xdotool windowfocus --sync "$window" 2>"$work/focus.err" || true
    xdotool key --window "$window" Return
    timeout 60 bash -c "while xdotool search --onlyvisible --name '^${caption}\$' >'$work/search.out'; do sleep 0.2; done"
    wait "$started"
    status=$?
    echo "$what: box [$caption] answered, status $status"
    last_status=$status
}

cp "$hatchway" disk/SETUP.EXE
answer_box "hatchway without INSTALL.BIN" "Tarnwell" "$work/disk/SETUP.EXE"
check_eq "hatchway's status after its error box" 1 "$last_status"
[[ -z "$(find "$WINEPREFIX/drive_c" -maxdepth 7 -name 'tarnwell-*' 2>"$work/find.err")" ]] ||
    fail "hatchway left a temporary folder"

cp "$relaypad" disk/relay.exe
answer_box "relaypad with nothing stored" "Relaypad - Error" "$work/disk/relay.exe"
check_eq "relaypad's status after its error box" 1 "$last_status"
"$wine" "$work/disk/relay.exe" "/S:cmd /c exit 0" || fail "relaypad store"
answer_box "relaypad /S" "Relaypad" "$work/disk/relay.exe" /S
check_eq "relaypad's status after its information box" 0 "$last_status"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all message box checks passed"
