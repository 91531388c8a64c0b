#!/usr/bin/env bash
# Runs editor tests under a real X server with a window manager (Xvfb and openbox), where a
# window that is shown is not always handed the keyboard as it is offscreen. The display
# number is chosen by Xvfb, so several runs can share a machine.
#
#   bash scripts/x11-tests.sh TEST_PROGRAM [ARGS...]
set -euo pipefail
if [[ $# -lt 1 ]]; then
    echo "usage: x11-tests.sh TEST_PROGRAM [ARGS...]" >&2
    exit 2
fi
for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null; then
        echo "x11-tests: $tool is not installed (apt-get install -y xvfb openbox)" >&2
        exit 2
    fi
done

scratch=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [[ -s "$scratch/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$scratch/display" ]]; then
    echo "x11-tests: Xvfb did not start" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$scratch/display")"
# Openbox runs its start-up command once it manages the screen; a window shown before that is
# not always mapped in time on a busy machine.
openbox --sm-disable --startup "touch $scratch/wm-ready" >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 200); do
    [[ -e "$scratch/wm-ready" ]] && break
    sleep 0.1
done
if [[ ! -e "$scratch/wm-ready" ]]; then
    echo "x11-tests: openbox did not start" >&2
    cat "$scratch/openbox.log" >&2
    exit 1
fi

QT_QPA_PLATFORM=xcb "$@"
